/*
 * Turns a destination format code and the texel-alpha and tint flags into a pointer to a
 * DrawQuadOfKind instantiation over PointSampledKind. The switch fixes the format, PointSampledOf
 * the texel alpha and PointSampledOfTint the tint, so each runtime choice becomes a template
 * argument in turn.
 */
#include "graphics/rasterizer/PointSampledQuadRoutines.h"

#include "graphics/rasterizer/PixelFormats.h"
#include "graphics/rasterizer/PointSampledKind.h"
#include "graphics/rasterizer/QuadOfKind.h"

namespace Tandry {

namespace {

template <class F, bool kTexelAlpha>
QuadRoutine PointSampledOfTint(bool modulate)
{
    // modulate selects the constant tint; without it the texels are drawn untinted.
    return modulate ? &DrawQuadOfKind<PointSampledKind<F, kTexelAlpha, ConstantTint>>
                    : &DrawQuadOfKind<PointSampledKind<F, kTexelAlpha, NoTint>>;
}

template <class F>
QuadRoutine PointSampledOf(bool alpha, bool modulate)
{
    return alpha ? PointSampledOfTint<F, true>(modulate) : PointSampledOfTint<F, false>(modulate);
}

} // namespace

QuadRoutine PointSampledQuadRoutine(int32_t format, bool alpha, bool modulate)
{
    switch (format) {
    case 0x555: return PointSampledOf<Format555>(alpha, modulate);
    case 0x565: return PointSampledOf<Format565>(alpha, modulate);
    // Plain opaque texels on 0x888 take the 0x8888 routine, as the triangle
    // table has it.
    case 0x888:
        return alpha || modulate ? PointSampledOf<Format888>(alpha, modulate) : PointSampledOf<Format8888>(false, false);
    default: return PointSampledOf<Format8888>(alpha, modulate);
    }
}

} // namespace Tandry
