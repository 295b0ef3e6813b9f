/*
 * Draws an image layer through a placement rocked by the shared clock: a small rotation about the
 * screen centre plus a vertical bob.
 */
#include "game/quest/layers/QstSeaLayer.h"

#include "app/TandryAppBase.h"
#include "game/quest/layers/QstLayerClock.h"

#include <cmath>
#include <numbers>

namespace Tandry {

QstSeaLayer::QstSeaLayer(QstImageLayerData* layerData) : QstImageLayer(layerData)
{
}

QstLayer* QstSeaLayer::Clone()
{
    return new QstSeaLayer(*this);
}

void QstSeaLayer::DrawLayer(Graphics* g, const Transform& placement, QstDistortion* distortion)
{
    // Without an application (tools, fuzzing) the screen is taken as empty.
    const float screenWidth = gApplication != nullptr ? static_cast<float>(gApplication->mWidth) : 0.0f;
    const float screenHeight = gApplication != nullptr ? static_cast<float>(gApplication->mHeight) : 0.0f;
    QstImageLayer::DrawLayer(g, RockedPlacement(placement, gQstLayerClock, screenWidth, screenHeight), distortion);
}

Transform RockedPlacement(const Transform& placement, float t, float screenWidth, float screenHeight)
{
    constexpr float kPi = std::numbers::pi_v<float>;
    // The tilt reaches at most about 0.157 degrees and repeats every 13.3 clock units. The bob
    // below reaches 7 pixels with half that period. At t = 0 both are zero, so the placement is
    // unchanged.
    const float degrees = std::sin(t * 0.15f * kPi) * 0.15707963f;
    Transform rocked = placement;
    rocked.Translate(-screenWidth / 2.0f, -screenHeight / 2.0f);
    rocked.Rotate(degrees * kPi / 180.0f);
    rocked.Translate(screenWidth / 2.0f, screenHeight / 2.0f);
    rocked.Translate(0.0f, std::sin(t * 0.3f * kPi) * 7.0f);
    return rocked;
}

} // namespace Tandry
