// One running hint on the hidden-object board: the element it points at, the
// "Hint" effect at the element's centre, and the time it has left. The board
// advances and draws the effect itself (frozen and hidden in the global
// effects layer), clipped to the picture, and pulses the element's highlight.
#pragma once

#include <cstdint>

namespace Tandry {

class GlobalParticleRef;
class Graphics;
class TPaintElement;

class HintSpot {
public:
    // Starts the effect at the element's centre on screen (picture position
    // pictureX, pictureY); no effect when "Hint" cannot be made.
    HintSpot(TPaintElement* element, int pictureX, int pictureY, float seconds);
    // Stops the effect's emission and hands it back to the global layer,
    // which lets its particles finish.
    ~HintSpot();
    HintSpot(const HintSpot&) = delete;
    HintSpot& operator=(const HintSpot&) = delete;

    // The effect by dt, the time by dt, the element's highlight from the
    // fraction of the time left; false once the time is below zero (the
    // highlight is then 0).
    bool Advance(float dt);
    void DrawEffect(Graphics* g);
    // The element's highlight back to 0.
    void ClearHighlight();

    TPaintElement* target;
    // Owned; its effect is null once the global layer has ended it.
    GlobalParticleRef* effect = nullptr;
    float timeLeft;
    float totalTime;
};

// The highlight of a spot with that much time left: all four bytes
// (int)(sin(f × 3.1415926) × 254 + 1), f the fraction of the time.
uint32_t HintHighlight(float timeLeft);

} // namespace Tandry
