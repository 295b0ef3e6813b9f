/*
 * Out-of-line Rect operations: Union spans the outer edges of both rectangles, which are computed
 * in 64 bits, and Contains tests a point against half-open edges.
 */
#include "graphics/types/Rect.h"

#include <algorithm>

namespace Tandry {

Rect Rect::Union(const Rect& a, const Rect& b)
{
    return FromEdges(std::min(a.x, b.x), std::min(a.y, b.y), std::max(Right(a), Right(b)),
                     std::max(Bottom(a), Bottom(b)));
}

bool Rect::Contains(int32_t px, int32_t py) const
{
    return px >= x && px < Right(*this) && py >= y && py < Bottom(*this);
}

} // namespace Tandry
