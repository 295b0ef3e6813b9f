// An integer rectangle: position and size, right and bottom edges exclusive.
// Clipping in the drawing context and the image routines is built on
// Intersection; a zero width or height is a valid result that keeps its place.
// Edges are summed in 64 bits, so a huge "unbounded" rectangle is safe to use.
#pragma once

#include <cstdint>

namespace Tandry {

struct Rect {
    constexpr Rect() = default;
    constexpr Rect(int32_t left, int32_t top, int32_t w, int32_t h) : x(left), y(top), width(w), height(h) {}

    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;

    // All zero when the two do not meet; rectangles that only touch give a
    // zero-width (or zero-height) rectangle at the touching edge. Defined
    // here, so the clipping of every small image drawn is not a call.
    static Rect Intersection(const Rect& a, const Rect& b)
    {
        const int64_t left = a.x > b.x ? a.x : b.x;
        const int64_t top = a.y > b.y ? a.y : b.y;
        const int64_t right = Right(a) < Right(b) ? Right(a) : Right(b);
        const int64_t bottom = Bottom(a) < Bottom(b) ? Bottom(a) : Bottom(b);
        if (right - left < 0 || bottom - top < 0)
            return Rect();
        return FromEdges(left, top, right, bottom);
    }
    // An empty rectangle is not skipped: it counts as the point at its position.
    static Rect Union(const Rect& a, const Rect& b);

    bool Contains(int32_t px, int32_t py) const;

    bool operator==(const Rect&) const = default;

private:
    static int64_t Right(const Rect& r) { return static_cast<int64_t>(r.x) + r.width; }
    static int64_t Bottom(const Rect& r) { return static_cast<int64_t>(r.y) + r.height; }
    static Rect FromEdges(int64_t left, int64_t top, int64_t right, int64_t bottom)
    {
        return Rect(static_cast<int32_t>(left), static_cast<int32_t>(top), static_cast<int32_t>(right - left),
                    static_cast<int32_t>(bottom - top));
    }
};

} // namespace Tandry
