// The destination pixels that an opaque picture drawn through a matrix by
// the software rasteriser is sure to replace, whatever lay under them: the
// hidden-object board fills its black only around the picture that covers
// it, since the fill would be overwritten there before anything reads it.
#pragma once

#include "graphics/types/Rect.h"

namespace Tandry {

class Color;
class Graphics;
class Matrix3x3;
class MemoryImage;

// Of the source rectangle of image drawn through the matrix at (x, y), as
// MemoryImage::BltMatrix and the 2D surfaces draw it under g's clip: the
// destination pixels (absolute, not translated) the draw writes from
// texels without reading them. Kept one pixel inside the picture's edges
// and the clip's, so no rounding of a corner or a clipped edge can leave
// one of them out. Empty unless the image has neither transparent nor
// partly transparent pixels, g draws in software, and the matrix neither
// turns nor shears nor mirrors, with opaque white as the colour and point
// sampling (linear false).
Rect OpaqueMatrixCover(const Graphics& g, MemoryImage* image, const Rect& source, const Matrix3x3& matrix, float x,
                       float y, const Color& color, bool linear);

} // namespace Tandry
