// Where a widget's moving parts land on the screen, found by running their
// drawing onto a destination that only measures. A widget that keeps the
// extent of its last draw can tell the manager which part of it changed:
// the union of where its moving parts were and where they are now.
#pragma once

#include "graphics/types/Rect.h"

#include <functional>

namespace Tandry {

class Graphics;

struct DrawnExtent {
    // False until measured, and when the drawing could not be bounded.
    bool bounded = false;
    // Whether anything was drawn; bounds holds it when so.
    bool any = false;
    Rect bounds;
};

// The drawing runs on an unclipped context without translation, so the
// extent is in the caller's own coordinates and holds every pixel the
// drawing could touch, whatever clip it sets for itself.
DrawnExtent MeasureDrawing(int width, int height, const std::function<void(Graphics*)>& draw);

// The union of the two extents in *area (empty when neither drew); false
// when either is not bounded.
bool ChangedBetween(const DrawnExtent& last, const DrawnExtent& now, Rect* area);

} // namespace Tandry
