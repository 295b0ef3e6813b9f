// The general rasteriser drawn one pixel at a time: each triangle through
// the production frame with its kind's pixel step alone, none of the span
// routines that draw several pixels at once. The point-sampled routines'
// span paths are compared against it, so that the only difference between
// the two is the span routine.
#pragma once

#include "graphics/rasterizer/RasterColor.h"
#include "graphics/rasterizer/RasterTexture.h"
#include "graphics/rasterizer/RasterVertex.h"
#include "graphics/types/Rect.h"

#include <cstdint>

namespace Tandry::Testing {

// A kind with its span routine left out: the frame walks each span with
// the step.
template <class Kind>
struct StepOnly {
    using Format = typename Kind::Format;
    static constexpr auto kInterpolants = Kind::kInterpolants;
    using Values = typename Kind::Values;
    using State = typename Kind::State;
    static void BeginSpan(Values& q) { Kind::BeginSpan(q); }
    static void Step(uint8_t* at, const Values& q, const State& state) { Kind::Step(at, q, state); }
};

// A polygon set-up callee: textured point-sampled triangles without vertex
// colours, the ones the runs draw, by their kind's step alone (the kind
// the routine table picks for the features and format); every other
// triangle through the routine table.
void DrawPixelByPixel(bool textured, bool alpha, bool vertexColors, bool modulate, const RasterVertex* vertices,
                      void* destination, int32_t pitch, const RasterTexture* texture, const RasterColor* color,
                      int32_t format, bool bilinear, const Rect* clip);

} // namespace Tandry::Testing
