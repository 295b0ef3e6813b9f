/*
 * Maps one animation value t to a taken element's scale, draw offset and alpha. The first 0.25 of
 * t drives the swell, and the remaining 0.75 drives the arc towards kTakenTarget. Alpha falls from
 * 255 at fly 0 to 0 at t 1.
 */
#include "game/hog/TakenFlight.h"

#include "util/SaturateInt32.h"
#include "util/SaturatingTrunc.h"

#include <algorithm>
#include <cmath>

namespace Tandry {

TakenFlight PlaceTakenElement(float t, Point picture, Point place, int width, int height)
{
    const float grow = std::min(t, 0.25f) * 4.0f;
    const float fly = std::max(t - 0.25f, 0.0f) / 0.75f;
    TakenFlight flight;
    flight.scale = static_cast<float>(std::sin(grow * 3.14) * 0.2 + 1.0);
    const double towardsX = static_cast<double>(kTakenTarget.x) - place.x - picture.x;
    const double towardsY = static_cast<double>(kTakenTarget.y) - picture.y - place.y;
    // Places come from the level's data: the sums saturate.
    const int dx = SaturatingTrunc(fly * towardsX);
    const int dy = SaturatingTrunc(fly * towardsY - std::sin(fly * 3.14) * 100.0);
    // Half the size change keeps the image centred: width 100 at scale 1.2 gives sx = -10.
    const int sx = SaturatingTrunc(0.5 * width * (1.0 - flight.scale));
    const int sy = SaturatingTrunc(0.5 * height * (1.0 - flight.scale));
    flight.offset = Point(SaturateInt32(int64_t{picture.x} + sx + dx), SaturateInt32(int64_t{picture.y} + sy + dy));
    flight.alpha = static_cast<int>((1.0f - fly) * 255.0f);
    return flight;
}

} // namespace Tandry
