// A picture that rocks gently about the screen centre and bobs up and down
// by the shared layer clock, as a sea or a band of mist does.
#pragma once

#include "game/quest/layers/QstImageLayer.h"
#include "graphics/types/Transform.h"

namespace Tandry {

class QstSeaLayer : public QstImageLayer {
public:
    // Owns the data.
    explicit QstSeaLayer(QstImageLayerData* data);

    QstLayer* Clone() override;
    void DrawLayer(Graphics* g, const Transform& placement, QstDistortion* distortion) override;

protected:
    QstSeaLayer(const QstSeaLayer& other) = default;
};

// The placement turned about the centre of a screen of that size by the
// clock time t, and lowered by its bob.
Transform RockedPlacement(const Transform& placement, float t, float screenWidth, float screenHeight);

} // namespace Tandry
