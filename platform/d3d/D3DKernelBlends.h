// The blends the span kernel folds into its loops: none, a fixed pair of
// factors (the usual alpha pair in two channels at once), or any pair
// through the pipeline. Used by D3DSpanKernel and D3DBlendLanes.
#pragma once

#include "platform/d3d/D3DConstants.h"
#include "platform/d3d/D3DPixelPipeline.h"

#include <cstdint>

namespace Platform::D3DDetail {
// Internal linkage: only the span kernel's files include this, and their
// loops rely on the inlining the compiler gives to functions local to one file.
namespace {

// Blending: off, a fixed pair of factors that folds into the loop, or any pair.
struct NoBlend {
    static constexpr bool kReadsTarget = false;
    static uint32_t Apply(const D3DPixelPipeline&, uint32_t source, uint32_t) { return source; }
};

template <uint32_t SourceFactor, uint32_t DestFactor>
struct FixedBlend {
    static constexpr bool kReadsTarget = true;
    static uint32_t Apply(const D3DPixelPipeline&, uint32_t source, uint32_t dest)
    {
        return D3DBlendColours(source, dest, SourceFactor, DestFactor);
    }
};

// The usual pair in two channels at once: s a + d (255 - a) + 127 stays below
// 2^16 in each 16-bit half, where x / 255 = (x + 1 + (x >> 8)) >> 8.
template <>
struct FixedBlend<D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA> {
    static constexpr bool kReadsTarget = true;
    static uint32_t Apply(const D3DPixelPipeline&, uint32_t source, uint32_t dest) { return Over(source, dest); }
    static uint32_t Over(uint32_t source, uint32_t dest)
    {
        const uint32_t alpha = source >> 24;
        const uint32_t redBlue = (source & 0xFF00FFu) * alpha + (dest & 0xFF00FFu) * (255 - alpha) + 0x7F007Fu;
        const uint32_t green = ((source >> 8) & 0xFF) * alpha + ((dest >> 8) & 0xFF) * (255 - alpha) + 0x7F;
        const uint32_t redBlueQuotient = ((redBlue + 0x10001u + ((redBlue >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
        const uint32_t greenQuotient = (green + 1 + (green >> 8)) >> 8;
        return (source & 0xFF000000u) | redBlueQuotient | (greenQuotient << 8);
    }
};

struct AnyBlend {
    static constexpr bool kReadsTarget = true;
    static uint32_t Apply(const D3DPixelPipeline& pipeline, uint32_t source, uint32_t dest)
    {
        return pipeline.Blend(source, dest);
    }
};

} // namespace
} // namespace Platform::D3DDetail
