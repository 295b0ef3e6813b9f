// The filtered StretchBlt of a part drawn at its own size from whole source
// positions (the glyphs of bitmap fonts): there the filter's weights leave
// every source pixel alone in its cell, so the pixels are written straight
// from the source words. Defined in MemoryImageStretchFiltered.cpp.
#pragma once

#include "graphics/image/MemoryImage.h"
#include "graphics/types/DoubleRect.h"
#include "graphics/types/Rect.h"

namespace Tandry {

// What StretchBltFiltered(src, clipped, srcF) on dest gives, pixel for pixel,
// when srcF is clipped's size at whole positions and src is a memory image
// other than dest; false, having done nothing, for any other case.
bool BlitFilteredSameSize(MemoryImage& dest, Image* src, const Rect& clipped, const DoubleRect& srcF);

} // namespace Tandry
