// The cells of a picture box: a source cut into a 3 x 3 grid whose corners
// are drawn once and whose edges (and middle, when wanted) are tiled over the
// destination. One layout for every box drawn, each piece handed to a drawer.
#pragma once

#include "graphics/types/Rect.h"

#include <functional>

namespace Tandry {

class Graphics;

// One piece of a box: the source cell, its place (context coordinates) and
// the context to draw it with (a copy clipped to its band for tiled pieces).
using BoxPieceDrawer = std::function<void(Graphics& g, int x, int y, const Rect& src)>;

// Lays the source out over dst: corners a third of the source, edges tiled
// in bands clipped to them, the middle tiled too when withMiddle. Only the
// pieces that meet the context's clip are handed over, so a box of any size
// costs no more than its visible part. Nothing for an empty source.
void PlaceBoxCells(Graphics& g, const Rect& dst, const Rect& src, bool withMiddle, const BoxPieceDrawer& draw);

} // namespace Tandry
