// Rectangles made into a few that never overlap and together cover them all:
// the parts of a screen that one frame redraws, each drawn once, so that no
// pixel is drawn over twice and the frame's drawers are walked a few times.
#pragma once

#include "graphics/types/Rect.h"

#include <cstddef>
#include <vector>

namespace Tandry {

// Empty rectangles go; overlapping ones become their union until none
// overlap; past most, the two whose union covers the fewest pixels beyond
// them become one, and so on.
void MakeDisjoint(std::vector<Rect>* rects, std::size_t most);

// The smallest rectangle over the non-empty ones; empty when there are none.
Rect Covering(const std::vector<Rect>& rects);

} // namespace Tandry
