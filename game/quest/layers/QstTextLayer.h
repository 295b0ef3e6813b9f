// A text of a close-up field: word-wrapped in its background picture's box
// centred on its placement, hit where that picture is not transparent.
#pragma once

#include "game/quest/layers/QstLayer.h"

namespace Tandry {

class QstTextLayerData;

class QstTextLayer : public QstLayer {
public:
    // Owns the data.
    explicit QstTextLayer(QstTextLayerData* data);

    QstLayer* Clone() override;
    // The base rows, named "Text layer".
    void BuildProperties(PropertyBase* panel, std::wstring& caption) override;
    // The placement's rotation and scale are not used, nor the distortion.
    void DrawLayer(Graphics* g, const Transform& placement, QstDistortion* distortion) override;
    bool HitTest(int x, int y) override;

    QstTextLayerData* textData = nullptr;

protected:
    QstTextLayer(const QstTextLayer& other) = default;
};

} // namespace Tandry
