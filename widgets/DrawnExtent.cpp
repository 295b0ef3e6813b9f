/*
 * Measures where a drawing lands by running it into a DrawBoundsImage through a Graphics clipped
 * only at ±2^24. ChangedBetween then joins the extents of two draws into the one area that needs
 * redrawing.
 */
#include "widgets/DrawnExtent.h"

#include "graphics/context/Graphics.h"
#include "graphics/image/DrawBoundsImage.h"

namespace Tandry {

namespace {

// Past every place a widget can draw on a screen.
constexpr int kUnclipped = 1 << 24;

} // namespace

DrawnExtent MeasureDrawing(int width, int height, const std::function<void(Graphics*)>& draw)
{
    DrawBoundsImage where(width, height);
    Graphics g(&where);
    // Replaces the default clip so that nothing the drawing does is cut off before it is measured.
    g.mClipRect = Rect(-kUnclipped, -kUnclipped, 2 * kUnclipped, 2 * kUnclipped);
    draw(&g);
    DrawnExtent extent;
    extent.bounded = !where.Unbounded();
    extent.any = !where.Empty();
    if (extent.any && extent.bounded)
        extent.bounds = where.Bounds();
    return extent;
}

bool ChangedBetween(const DrawnExtent& last, const DrawnExtent& now, Rect* area)
{
    // An unbounded extent gives no area. When neither draw touched anything the result is an empty
    // Rect, but still true.
    if (!last.bounded || !now.bounded)
        return false;
    if (last.any && now.any)
        *area = Rect::Union(last.bounds, now.bounds);
    else if (last.any)
        *area = last.bounds;
    else if (now.any)
        *area = now.bounds;
    else
        *area = Rect();
    return true;
}

} // namespace Tandry
