// A still picture of a close-up field: drawn centred on its placement,
// hit where its picture is not fully transparent.
#pragma once

#include "game/quest/layers/QstLayer.h"

namespace Tandry {

class QstImageLayerData;

class QstImageLayer : public QstLayer {
public:
    // Owns the data.
    explicit QstImageLayer(QstImageLayerData* data);

    QstLayer* Clone() override;
    // The base rows, named "Image layer".
    void BuildProperties(PropertyBase* panel, std::wstring& caption) override;
    void DrawLayer(Graphics* g, const Transform& placement, QstDistortion* distortion) override;
    bool HitTest(int x, int y) override;

    QstImageLayerData* imageData = nullptr;

protected:
    QstImageLayer(const QstImageLayer& other) = default;
};

} // namespace Tandry
