/*
 * Picks the quad-drawing routine for a destination format code: each format instantiates
 * DrawQuadOfKind with a BilinearKind over that format, using ConstantTint when modulate is set and
 * NoTint otherwise.
 */
#include "graphics/rasterizer/BilinearQuadRoutines.h"

#include "graphics/rasterizer/BilinearKind.h"
#include "graphics/rasterizer/PixelFormats.h"
#include "graphics/rasterizer/QuadOfKind.h"

namespace Tandry {

namespace {

template <class F>
QuadRoutine OfFormat(bool modulate)
{
    return modulate ? &DrawQuadOfKind<BilinearKind<F, ConstantTint>> : &DrawQuadOfKind<BilinearKind<F, NoTint>>;
}

} // namespace

QuadRoutine BilinearQuadRoutine(int32_t format, bool modulate)
{
    switch (format) {
    case 0x555: return OfFormat<Format555>(modulate);
    case 0x565: return OfFormat<Format565>(modulate);
    case 0x888: return OfFormat<Format888>(modulate);
    // Any code other than 0x555, 0x565 and 0x888 falls back to the Format8888 routine.
    default: return OfFormat<Format8888>(modulate);
    }
}

} // namespace Tandry
