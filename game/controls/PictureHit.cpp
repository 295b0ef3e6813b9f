/*
 * Tests a picture's alpha at a point.
 */
#include "game/controls/PictureHit.h"

#include "graphics/image/MemoryImage.h"

namespace Tandry {

bool PictureHitAt(MemoryImage* picture, int64_t x, int64_t y)
{
    // A minimum of 1 means any non-zero alpha hits.
    return PictureAlphaAt(picture, x, y, 1);
}

bool PictureAlphaAt(MemoryImage* picture, int64_t x, int64_t y, uint32_t minAlpha)
{
    // Bounds are checked in 64 bits, so the narrowing cast below is in range.
    if (x < 0 || y < 0 || x >= picture->mWidth || y >= picture->mHeight)
        return false;
    return (picture->GetPixel(static_cast<int>(x), static_cast<int>(y)) >> 24) >= minAlpha;
}

} // namespace Tandry
