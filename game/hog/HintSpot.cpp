/*
 * Runs one hint. The constructor spawns a frozen, hidden global "Hint" effect at the element's
 * centre. Advance steps that effect and counts down while pulsing the element's highlight, and the
 * spot deletes its effect reference when it is destroyed.
 */
#include "game/hog/HintSpot.h"

#include "game/hog/Sprite.h"
#include "game/hog/TPaintElement.h"
#include "particles/GlobalParticleRef.h"
#include "particles/ParticlesCommon.h"
#include "particles/cGlobalParticles.h"
#include "util/SaturateInt32.h"

#include <cmath>

namespace Tandry {

HintSpot::HintSpot(TPaintElement* element, int pictureX, int pictureY, float seconds)
    : target(element)
    , timeLeft(seconds)
    , totalTime(seconds)
{
    effect = cGlobalParticles::Instance().Spawn("Hint", false);
    if (effect == nullptr)
        return;
    // The board advances and draws it: the layer would run it at double
    // speed and outside the picture.
    effect->frozen = true;
    effect->hidden = true;
    const Point place = element->GetPosition();
    // Sums in 64 bits and saturates, so a large picture offset plus element position cannot
    // overflow int before it becomes a float.
    int64_t x = int64_t{pictureX} + place.x;
    int64_t y = int64_t{pictureY} + place.y;
    if (element->current != nullptr) {
        x += element->current->sourceRect.width / 2;
        y += element->current->sourceRect.height / 2;
    }
    const float position[2] = {static_cast<float>(SaturateInt32(x)), static_cast<float>(SaturateInt32(y))};
    effect->SetPosition(position);
}

HintSpot::~HintSpot()
{
    delete effect;
}

bool HintSpot::Advance(float dt)
{
    if (effect != nullptr && effect->effect != nullptr)
        effect->effect->Update(dt);
    // A spot with exactly zero time left still gets one more pulse; it ends only once the time
    // goes below zero.
    timeLeft -= dt;
    if (timeLeft < 0.0f) {
        ClearHighlight();
        return false;
    }
    target->highlight = HintHighlight(timeLeft);
    return true;
}

void HintSpot::DrawEffect(Graphics* g)
{
    if (effect != nullptr && effect->effect != nullptr)
        effect->effect->Draw(g);
}

void HintSpot::ClearHighlight()
{
    target->highlight = 0;
}

uint32_t HintHighlight(float timeLeft)
{
    // With a whole number of seconds left the fraction is 0 and v is 1 (highlight 0x01010101).
    // Because 3.1415926 is below pi, the sine stays at or above 0 for any fraction, so v stays at
    // 1 or more while the spot runs.
    const float fraction = timeLeft - static_cast<float>(static_cast<int>(timeLeft));
    const auto v = static_cast<uint32_t>(static_cast<int>(std::sin(fraction * 3.1415926) * 254.0 + 1.0)) & 0xFFu;
    return v * 0x01010101u;
}

} // namespace Tandry
