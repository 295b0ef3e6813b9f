#include "game/controls/ImageSectorFan.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tandry {

namespace {

constexpr double kSectorTwoPi = 2.0 * std::numbers::pi;
constexpr double kSectorOctant = std::numbers::pi / 4.0;

// Where the octant boundaries meet the edge of a rectangle of half size
// (1, 1) about its centre, in octant order, screen y downwards.
constexpr double kSectorBoundary[9][2] = {{0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1},
                                    {1, 1},  {1, 0},   {1, -1}, {0, -1}};

struct SectorEdgePoint {
    double x;
    double y;
};

// The point of the rectangle's edge (in half sizes) at angle, which lies in
// octant k (any integer) at t = angle - k·π/4 in [0, π/4].
SectorEdgePoint SectorPointOnEdge(long long k, double t)
{
    const int octant = static_cast<int>(((k % 8) + 8) % 8);
    const double* from = kSectorBoundary[octant];
    const double* to = kSectorBoundary[octant + 1];
    // Even octants run from an edge's middle to a corner, odd ones from a
    // corner to a middle: the tangent is measured from the middle.
    if (octant % 2 == 0) {
        const double s = std::tan(t);
        return {from[0] + (to[0] - from[0]) * s, from[1] + (to[1] - from[1]) * s};
    }
    const double s = std::tan(kSectorOctant - t);
    return {to[0] + (from[0] - to[0]) * s, to[1] + (from[1] - to[1]) * s};
}

} // namespace

ImageSectorFan::ImageSectorFan(int imageWidth, int imageHeight, double fromAngle, double toAngle,
                               double rotation, const Rect& sourceRect, const Rect& destRect)
{
    if (!std::isfinite(fromAngle) || !std::isfinite(toAngle) || !std::isfinite(rotation))
        return;
    if (imageWidth <= 0 || imageHeight <= 0 || sourceRect.width <= 0 || sourceRect.height <= 0)
        return;
    double from = fromAngle - rotation;
    double to = toAngle - rotation;
    const double length = to - from;
    if (!(length > 0.0))
        return;
    if (length >= kSectorTwoPi) {
        from = 0.0;
        to = kSectorTwoPi;
    } else {
        // A remainder, not a loop of shifts: a huge angle reduces at once.
        from = std::fmod(from, kSectorTwoPi);
        if (from < 0.0)
            from += kSectorTwoPi;
        to = from + length;
    }

    const double halfW = destRect.width * 0.5;
    const double halfH = destRect.height * 0.5;
    const double centreX = destRect.x + halfW;
    const double centreY = destRect.y + halfH;
    const double cosR = std::cos(rotation);
    const double sinR = std::sin(rotation);
    auto vertex = [&](const SectorEdgePoint& p) {
        TriVertex v;
        const double dx = p.x * halfW;
        const double dy = p.y * halfH;
        v.x = static_cast<float>(centreX + dx * cosR + dy * sinR);
        v.y = static_cast<float>(centreY + dy * cosR - dx * sinR);
        v.u = static_cast<float>((sourceRect.x + (p.x + 1.0) * 0.5 * sourceRect.width) / imageWidth);
        v.v = static_cast<float>((sourceRect.y + (p.y + 1.0) * 0.5 * sourceRect.height) / imageHeight);
        return v;
    };
    const TriVertex centre = vertex({0.0, 0.0});

    const long long first = static_cast<long long>(std::floor(from / kSectorOctant));
    for (long long k = first; count < kMaxTriangles; ++k) {
        const double start = std::max(from, static_cast<double>(k) * kSectorOctant);
        const double end = std::min(to, static_cast<double>(k + 1) * kSectorOctant);
        if (start >= to)
            break;
        if (end <= start)
            continue;
        const double base = static_cast<double>(k) * kSectorOctant;
        triangles[count][0] = centre;
        triangles[count][1] = vertex(SectorPointOnEdge(k, start - base));
        triangles[count][2] = vertex(SectorPointOnEdge(k, std::min(end - base, kSectorOctant)));
        ++count;
    }
}

} // namespace Tandry
