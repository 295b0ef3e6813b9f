// Turns a kind into a whole-quad routine: the state built once per call,
// then both triangles' rows through ScanQuad.
#pragma once

#include "graphics/rasterizer/RasterColor.h"
#include "graphics/rasterizer/RasterTexture.h"
#include "graphics/rasterizer/RasterVertex.h"
#include "graphics/rasterizer/ScanQuad.h"
#include "graphics/types/Rect.h"

#include <cstdint>

namespace Tandry {

template <class Kind>
void DrawQuadOfKind(const RasterVertex* first, const RasterVertex* second, void* destination, int32_t pitch,
                    const RasterTexture* texture, const RasterColor* color, const Rect* clip)
{
    const typename Kind::State state(texture, color);
    ScanQuad<Kind>(first, second, destination, pitch, state, *clip);
}

} // namespace Tandry
