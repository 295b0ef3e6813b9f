// Where a found object is drawn on its way out of the picture: it swells for
// the first quarter of its animation, then flies to the middle of the
// screen's bottom edge on an arc, fading out.
#pragma once

#include "graphics/types/Point.h"

namespace Tandry {

struct TakenFlight {
    // The element's scale a: 1.2 at its height, back to 1 once it flies.
    float scale = 1.0f;
    // Added to the picture's position when the element draws.
    Point offset;
    int alpha = 255;
};

// The flight's screen target: the middle of the bottom edge of 1024 x 768.
constexpr Point kTakenTarget{512, 768};

// t the animation's 0..1 value; picture the picture's position, place the
// element's; width x height its image.
TakenFlight PlaceTakenElement(float t, Point picture, Point place, int width, int height);

} // namespace Tandry
