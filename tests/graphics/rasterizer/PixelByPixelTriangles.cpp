/*
 * Draws a triangle one pixel at a time, for comparison with the span routines. Untextured,
 * vertex-coloured or bilinear triangles go to RasterizeTriangle unchanged. Point-sampled textured
 * ones are scanned by ScanTriangle with StepOnly of a PointSampledKind, chosen from the format and
 * the alpha and modulate flags. ScanOfFormat picks the kind, and Scan builds its state before
 * scanning.
 */
#include "graphics/rasterizer/PixelByPixelTriangles.h"

#include "graphics/rasterizer/PixelFormats.h"
#include "graphics/rasterizer/PointSampledKind.h"
#include "graphics/rasterizer/RasterizeTriangle.h"
#include "graphics/rasterizer/ScanTriangle.h"

namespace Tandry::Testing {

namespace {

template <class Kind>
void Scan(const RasterVertex* vertices, void* destination, int32_t pitch, const RasterTexture* texture,
          const RasterColor* color, const Rect* clip)
{
    // The state is built once per triangle from texture and colour; clip is dereferenced, so it
    // has to point at a rectangle.
    const typename Kind::State state(texture, color);
    ScanTriangle<StepOnly<Kind>>(vertices, destination, pitch, state, *clip);
}

// Plain is used only in the opaque, unmodulated case, so a format can borrow another format's
// routine there; the other three cases use F.
template <class F, class Plain>
void ScanOfFormat(bool alpha, bool modulate, const RasterVertex* vertices, void* destination, int32_t pitch,
                  const RasterTexture* texture, const RasterColor* color, const Rect* clip)
{
    if (alpha) {
        if (modulate)
            Scan<PointSampledKind<F, true, ConstantTint>>(vertices, destination, pitch, texture, color, clip);
        else
            Scan<PointSampledKind<F, true, NoTint>>(vertices, destination, pitch, texture, color, clip);
    } else if (modulate) {
        Scan<PointSampledKind<F, false, ConstantTint>>(vertices, destination, pitch, texture, color, clip);
    } else {
        Scan<Plain>(vertices, destination, pitch, texture, color, clip);
    }
}

} // namespace

void DrawPixelByPixel(bool textured, bool alpha, bool vertexColors, bool modulate, const RasterVertex* vertices,
                      void* destination, int32_t pitch, const RasterTexture* texture, const RasterColor* color,
                      int32_t format, bool bilinear, const Rect* clip)
{
    // Only point-sampled textured triangles without vertex colours get past this test to the
    // format switch.
    if (!textured || vertexColors || bilinear) {
        RasterizeTriangle(textured, alpha, vertexColors, modulate, vertices, destination, pitch, texture, color,
                          format, bilinear, clip);
        return;
    }
    // The table draws plain opaque 0x888 texels with the 0x8888 routine.
    const auto args = [&](auto scan) { scan(alpha, modulate, vertices, destination, pitch, texture, color, clip); };
    switch (format) {
    case 0x888:
        args(&ScanOfFormat<Format888, PointSampledKind<Format8888, false, NoTint>>);
        break;
    case 0x565:
        args(&ScanOfFormat<Format565, PointSampledKind<Format565, false, NoTint>>);
        break;
    case 0x555:
        args(&ScanOfFormat<Format555, PointSampledKind<Format555, false, NoTint>>);
        break;
    // Any format other than the three above is drawn as 0x8888.
    default:
        args(&ScanOfFormat<Format8888, PointSampledKind<Format8888, false, NoTint>>);
        break;
    }
}

} // namespace Tandry::Testing
