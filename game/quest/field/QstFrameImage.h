// The frame a close-up field draws around its content: a picture cut into a
// 3 x 3 grid whose corners are drawn once and whose edges are tiled along the
// sides, the centre left open. The cells are laid out by PlaceBoxCells, as the
// context's own boxes are; the field's pieces go through the free
// DrawImagePartF, which honours the context's scale.
#pragma once

#include "graphics/context/BoxCells.h"
#include "graphics/types/Rect.h"

namespace Tandry {

class Graphics;
class Image;

// The source part of the image with its corner at (x, y), through a transform
// that puts the piece's centre at (x + w/2, y + h/2); a context scale other
// than 1 scales the transform and the clip about the scale origin. Drawn on
// whole pixels, so tiled pieces meet without seams.
void DrawImagePartF(Graphics* g, Image* image, float x, float y, const Rect& src);

// The field's frame: the cells of src laid over dst, without the centre.
void DrawFrameImage(const Rect& src, const Rect& dst, Graphics* g, Image* image);

} // namespace Tandry
