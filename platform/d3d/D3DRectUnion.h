// The changed-pixel rectangles of the Direct3D stand-in, [left, right) by
// [top, bottom): the device's scene, the drawer's draw and a triangle's rows
// grow theirs the same way.
#pragma once

#include "platform/ddraw/DDrawTypes.h"

#include <algorithm>

namespace Platform {

inline bool D3DRectIsEmpty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// The smallest rectangle holding both; an empty one adds nothing.
inline RECT D3DRectUnion(const RECT& a, const RECT& b)
{
    if (D3DRectIsEmpty(a))
        return b;
    if (D3DRectIsEmpty(b))
        return a;
    return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                std::max(a.bottom, b.bottom)};
}

} // namespace Platform
