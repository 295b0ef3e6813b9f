/*
 * Merges a list of rectangles into fewer ones that never overlap and still cover every pixel of
 * the input, and finds the one rectangle spanning them all. MakeDisjoint alternates two steps: it
 * joins overlapping pairs until none is left, and while the list is longer than allowed it joins
 * the pair that wastes the fewest pixels. Empty rectangles are dropped first, since a union would
 * stretch to cover one.
 */
#include "graphics/types/DisjointRects.h"

#include <algorithm>
#include <limits>

namespace Tandry {

namespace {

bool IsEmpty(const Rect& r)
{
    // Zero or negative width or height is empty, so rectangles that only touch do not count as
    // overlapping.
    return r.width <= 0 || r.height <= 0;
}

int64_t Area(const Rect& r)
{
    // Widened before multiplying, so the product of two large 32-bit sides cannot overflow.
    return int64_t{r.width} * r.height;
}

bool Overlap(const Rect& a, const Rect& b)
{
    return !IsEmpty(Rect::Intersection(a, b));
}

// Joins the first overlapping pair; false when none overlaps.
bool JoinAnOverlap(std::vector<Rect>* rects)
{
    for (std::size_t i = 0; i < rects->size(); ++i) {
        for (std::size_t j = i + 1; j < rects->size(); ++j) {
            if (Overlap((*rects)[i], (*rects)[j])) {
                (*rects)[i] = Rect::Union((*rects)[i], (*rects)[j]);
                rects->erase(rects->begin() + static_cast<std::ptrdiff_t>(j));
                // Returns at once because the erase shifts the later indices; the caller calls
                // again to rescan.
                return true;
            }
        }
    }
    return false;
}

void JoinCheapestPair(std::vector<Rect>* rects)
{
    std::size_t bestI = 0;
    std::size_t bestJ = 1;
    int64_t bestCost = std::numeric_limits<int64_t>::max();
    for (std::size_t i = 0; i < rects->size(); ++i) {
        for (std::size_t j = i + 1; j < rects->size(); ++j) {
            const Rect& a = (*rects)[i];
            const Rect& b = (*rects)[j];
            // The cost is the area that only the union covers: (0,0,2,2) and (2,0,2,2) give 8 - 4
            // - 4 = 0.
            const int64_t cost = Area(Rect::Union(a, b)) - Area(a) - Area(b);
            if (cost < bestCost) {
                bestCost = cost;
                bestI = i;
                bestJ = j;
            }
        }
    }
    (*rects)[bestI] = Rect::Union((*rects)[bestI], (*rects)[bestJ]);
    // bestJ is greater than bestI, so erasing it leaves the merged rectangle at bestI in place.
    rects->erase(rects->begin() + static_cast<std::ptrdiff_t>(bestJ));
}

} // namespace

void MakeDisjoint(std::vector<Rect>* rects, std::size_t most)
{
    std::erase_if(*rects, IsEmpty);
    // A limit of zero acts as one, so JoinCheapestPair always sees at least two rectangles.
    most = std::max<std::size_t>(most, 1);
    for (;;) {
        while (JoinAnOverlap(rects)) {
        }
        if (rects->size() <= most)
            return;
        // A union may overlap another part again: the loop goes round.
        JoinCheapestPair(rects);
    }
}

Rect Covering(const std::vector<Rect>& rects)
{
    Rect covering;
    bool any = false;
    for (const Rect& r : rects) {
        if (IsEmpty(r))
            continue;
        // Any empty rectangle is skipped here too; with none left, covering stays the all-zero
        // default.
        covering = any ? Rect::Union(covering, r) : r;
        any = true;
    }
    return covering;
}

} // namespace Tandry
