#include "graphics/context/BoxCells.h"

#include "graphics/context/Graphics.h"
#include "graphics/context/GraphicsTrunc.h"
#include "util/SaturateInt32.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Tandry {

namespace {

// The context's clip in its own unscaled coordinates along one axis: the
// pieces are placed there and the scale (about its origin) moves them.
void ClipSpan(const Graphics& g, bool vertical, double* low, double* high)
{
    const double clipLow = vertical ? g.mClipRect.y : g.mClipRect.x;
    const double clipHigh = clipLow + (vertical ? g.mClipRect.height : g.mClipRect.width);
    const double trans = vertical ? g.mTransY : g.mTransX;
    const double scale = vertical ? g.mScaleY : g.mScaleX;
    const double origin = vertical ? g.mScaleOrigY : g.mScaleOrigX;
    if (scale == 1.0) {
        *low = clipLow - trans;
        *high = clipHigh - trans;
        return;
    }
    double a = (clipLow - origin) / scale + origin - trans;
    double b = (clipHigh - origin) / scale + origin - trans;
    if (a > b)
        std::swap(a, b);
    *low = a;
    *high = b;
}

// The pieces i in [0, count) of size step from start that meet [low, high),
// with one piece to spare on each side against rounding. A context whose
// offset or scale is not a number gives no span to cut by: every piece is
// handed over and the drawer's own clip decides.
void VisiblePieces(int64_t start, int64_t step, int64_t count, double low, double high, int64_t* first,
                   int64_t* last)
{
    const double from = std::floor((low - static_cast<double>(start)) / static_cast<double>(step)) - 1.0;
    const double to = std::ceil((high - static_cast<double>(start)) / static_cast<double>(step)) + 1.0;
    *first = !(from > 0.0) ? 0 : (from >= static_cast<double>(count) ? count : static_cast<int64_t>(from));
    if (std::isnan(to))
        *last = count;
    else
        *last = to <= 0.0 ? 0 : (to >= static_cast<double>(count) ? count : static_cast<int64_t>(to));
}

// A copy of the context clipped to the band (context coordinates), placed in
// double: a float sum would move the edges of a band billions of pixels long.
Graphics Band(const Graphics& g, int64_t x, int64_t y, int64_t width, int64_t height)
{
    Graphics copy(g);
    const double left = static_cast<double>(g.mTransX) + static_cast<double>(x);
    const double top = static_cast<double>(g.mTransY) + static_cast<double>(y);
    const double right = left + static_cast<double>(std::max<int64_t>(width, 0));
    const double bottom = top + static_cast<double>(std::max<int64_t>(height, 0));
    const int32_t l = TruncToInt(left);
    const int32_t t = TruncToInt(top);
    const Rect band(l, t, SaturateInt32(static_cast<int64_t>(TruncToInt(right)) - l),
                    SaturateInt32(static_cast<int64_t>(TruncToInt(bottom)) - t));
    copy.mClipRect = Rect::Intersection(g.mClipRect, band);
    return copy;
}

} // namespace

void PlaceBoxCells(Graphics& g, const Rect& dst, const Rect& src, bool withMiddle, const BoxPieceDrawer& draw)
{
    if (src.width < 1 || src.height < 1)
        return;
    // Corners a third of the source; the middle cell takes the rest, so it is
    // never empty and the tiles always advance.
    const int64_t cw = src.width / 3;
    const int64_t ch = src.height / 3;
    const int64_t mw = src.width - 2 * cw;
    const int64_t mh = src.height - 2 * ch;
    const int64_t left = dst.x;
    const int64_t top = dst.y;
    const int64_t right = left + dst.width - cw;
    const int64_t bottom = top + dst.height - ch;
    const int64_t bandWidth = static_cast<int64_t>(dst.width) - 2 * cw;
    const int64_t bandHeight = static_cast<int64_t>(dst.height) - 2 * ch;
    const int64_t columns = bandWidth > 0 ? (bandWidth + mw - 1) / mw : 0;
    const int64_t rows = bandHeight > 0 ? (bandHeight + mh - 1) / mh : 0;
    const int sx0 = src.x;
    const int sx1 = static_cast<int>(src.x + cw);
    const int sx2 = static_cast<int>(src.x + cw + mw);
    const int sy0 = src.y;
    const int sy1 = static_cast<int>(src.y + ch);
    const int sy2 = static_cast<int>(src.y + ch + mh);
    const int cwi = static_cast<int>(cw);
    const int chi = static_cast<int>(ch);
    const int mwi = static_cast<int>(mw);
    const int mhi = static_cast<int>(mh);

    draw(g, SaturateInt32(left), SaturateInt32(top), Rect(sx0, sy0, cwi, chi));
    draw(g, SaturateInt32(right), SaturateInt32(top), Rect(sx2, sy0, cwi, chi));
    draw(g, SaturateInt32(left), SaturateInt32(bottom), Rect(sx0, sy2, cwi, chi));
    draw(g, SaturateInt32(right), SaturateInt32(bottom), Rect(sx2, sy2, cwi, chi));

    double low = 0.0;
    double high = 0.0;
    int64_t firstColumn = 0;
    int64_t lastColumn = 0;
    ClipSpan(g, false, &low, &high);
    VisiblePieces(left + cw, mw, columns, low, high, &firstColumn, &lastColumn);
    int64_t firstRow = 0;
    int64_t lastRow = 0;
    ClipSpan(g, true, &low, &high);
    VisiblePieces(top + ch, mh, rows, low, high, &firstRow, &lastRow);

    // The last tile of a band is cut where the band ends.
    Graphics edges = Band(g, left + cw, top, bandWidth, dst.height);
    for (int64_t k = firstColumn; k < lastColumn; ++k) {
        const int32_t x = SaturateInt32(left + cw + k * mw);
        draw(edges, x, SaturateInt32(top), Rect(sx1, sy0, mwi, chi));
        draw(edges, x, SaturateInt32(bottom), Rect(sx1, sy2, mwi, chi));
    }
    Graphics sides = Band(g, left, top + ch, dst.width, bandHeight);
    for (int64_t k = firstRow; k < lastRow; ++k) {
        const int32_t y = SaturateInt32(top + ch + k * mh);
        draw(sides, SaturateInt32(left), y, Rect(sx0, sy1, cwi, mhi));
        draw(sides, SaturateInt32(right), y, Rect(sx2, sy1, cwi, mhi));
    }
    if (!withMiddle)
        return;
    Graphics middle = Band(g, left + cw, top + ch, bandWidth, bandHeight);
    for (int64_t k = firstColumn; k < lastColumn; ++k)
        for (int64_t j = firstRow; j < lastRow; ++j)
            draw(middle, SaturateInt32(left + cw + k * mw), SaturateInt32(top + ch + j * mh), Rect(sx1, sy1, mwi, mhi));
}

} // namespace Tandry
