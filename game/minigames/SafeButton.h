// One digit button of the safe's door: its lit picture, whether its digit
// was accepted in the current attempt, and how strongly it glows.
#pragma once

namespace Tandry {

struct MinigameImage;

struct SafeButton {
    MinigameImage* image = nullptr;
    bool pressed = false;
    float glow = 0.0f;
};

} // namespace Tandry
