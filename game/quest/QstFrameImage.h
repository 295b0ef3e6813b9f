// The frame a close-up field draws around its content: a picture cut into a
// 3 x 3 grid whose corners are drawn once and whose edges are tiled along the
// sides, the centre left open. The cells are laid out by PlaceBoxCells, which
// hands every piece to a drawer; the field's pieces go through the free
// DrawImagePartF, which honours the context's scale.
#pragma once

#include "graphics/types/Rect.h"

#include <functional>

namespace Tandry {

class Graphics;
class Image;

// One piece of a box: the source cell, its place (context coordinates) and
// the context to draw it with (a copy clipped to its band for tiled pieces).
using BoxPieceDrawer = std::function<void(Graphics& g, int x, int y, const Rect& src)>;

// Lays the source out over dst: corners a third of the source, edges tiled
// in bands clipped to them, the middle tiled too when withMiddle. Only the
// pieces that meet the context's clip are handed over, so a box of any size
// costs no more than its visible part. Nothing for an empty source.
void PlaceBoxCells(Graphics& g, const Rect& dst, const Rect& src, bool withMiddle, const BoxPieceDrawer& draw);

// The source part of the image with its corner at (x, y), through a transform
// that puts the piece's centre at (x + w/2, y + h/2); a context scale other
// than 1 scales the transform and the clip about the scale origin. Drawn on
// whole pixels, so tiled pieces meet without seams.
void DrawImagePartF(Graphics* g, Image* image, float x, float y, const Rect& src);

// The field's frame: the cells of src laid over dst, without the centre.
void DrawFrameImage(const Rect& src, const Rect& dst, Graphics* g, Image* image);

} // namespace Tandry
