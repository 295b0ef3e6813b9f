// Texel reads of the span kernel: the texture's numbers copied for the loops,
// the texture formats read straight from memory or through the sampler, and
// the point or bilinear colour at a texel index. Used by D3DSpanKernel.
#pragma once

#include "platform/d3d/D3DTextureSampler.h"

#include <cstdint>
#include <cstring>

namespace Platform::D3DDetail {

// Texel reads after the coordinates became texel indices. The texture's
// numbers sit in a local copy, so that the stores into the target, which may
// alias anything, do not reload them every pixel.
struct TexelSource {
    const D3DTextureSampler* sampler = nullptr;
    const D3DPixelLayout* layout = nullptr;
    const uint32_t* palette = nullptr;
    const uint8_t* pixels = nullptr;
    int64_t pitch = 0;
    uint64_t width = 0;
    uint64_t height = 0;
    uint32_t fill = 0; // the alpha of a texture without an alpha field
    // Whether AVX2 may filter four pixels at once: 32-bit or palette texels
    // whose byte offsets and fixed positions all fit 32-bit lanes.
    bool wideBilinear = false;
    // Whether every texel index is clamped to the texture in both directions.
    bool clampBoth = false;

    TexelSource(const D3DTextureSampler* from, bool avx2)
    {
        if (from == nullptr)
            return;
        sampler = from;
        layout = &from->Layout();
        palette = from->Palette().data();
        pixels = from->Row(0);
        pitch = from->Pitch();
        width = from->Width();
        height = from->Height();
        fill = from->HasAlpha() ? 0u : 0xFF000000u;
        clampBoth = from->ClampsBoth();
        constexpr uint64_t kLanes = uint64_t{1} << 31;
        wideBilinear = avx2 && (from->IsArgb8888() || from->IsPalettised()) && pitch > 0 && height * uint64_t(pitch) < kLanes &&
                       width * 256 < kLanes && height * 256 < kLanes;
    }
};

// Internal linkage: only the span kernel includes this, and its loops rely
// on the inlining the compiler gives to functions local to one file.
namespace {

struct NoTexture {
    static constexpr bool kSamples = false;
};

// Texels outside the texture, addressed; off the loops' hot path.
[[gnu::cold, gnu::noinline]] inline uint32_t AddressedTexel(const D3DTextureSampler& sampler, int64_t x, int64_t y)
{
    return sampler.Texel(x, y);
}

struct TextureArgb8888 {
    static constexpr bool kSamples = true;
    static constexpr bool kDirect = true; // texels inside are read straight from memory
    // A texel known to lie inside the texture.
    [[gnu::always_inline]] static uint32_t FetchInside(const TexelSource& source, int64_t x, int64_t y)
    {
        uint32_t raw;
        std::memcpy(&raw, source.pixels + y * source.pitch + 4 * x, sizeof raw);
        return raw | source.fill;
    }
    [[gnu::always_inline]] static uint32_t Fetch(const TexelSource& source, int64_t x, int64_t y)
    {
        if (static_cast<uint64_t>(x) < source.width && static_cast<uint64_t>(y) < source.height) {
            uint32_t raw;
            std::memcpy(&raw, source.pixels + y * source.pitch + 4 * x, sizeof raw);
            return raw | source.fill;
        }
        return AddressedTexel(*source.sampler, x, y);
    }
};

// Texels read straight from memory by `Read`, for formats the sampler decodes
// the same way; those outside go through the sampler's addressing.
template <class Read>
struct TextureDirect {
    static constexpr bool kSamples = true;
    static constexpr bool kDirect = true;
    [[gnu::always_inline]] static uint32_t FetchInside(const TexelSource& source, int64_t x, int64_t y)
    {
        return Read::At(source, x, y);
    }
    [[gnu::always_inline]] static uint32_t Fetch(const TexelSource& source, int64_t x, int64_t y)
    {
        if (static_cast<uint64_t>(x) < source.width && static_cast<uint64_t>(y) < source.height)
            return Read::At(source, x, y);
        return AddressedTexel(*source.sampler, x, y);
    }
};

// 16-bit RGB words decoded by the layout's widening tables.
struct Rgb16Texel {
    [[gnu::always_inline]] static uint32_t At(const TexelSource& source, int64_t x, int64_t y)
    {
        uint16_t raw;
        std::memcpy(&raw, source.pixels + y * source.pitch + 2 * x, sizeof raw);
        return source.layout->Decode(raw);
    }
};
using TextureRgb16 = TextureDirect<Rgb16Texel>;

// 8-bit indices looked up in the palette.
struct Palette8Texel {
    [[gnu::always_inline]] static uint32_t At(const TexelSource& source, int64_t x, int64_t y)
    {
        return source.palette[source.pixels[y * source.pitch + x]];
    }
};
using TexturePalette8 = TextureDirect<Palette8Texel>;

struct TextureAny {
    static constexpr bool kSamples = true;
    static constexpr bool kDirect = false;
    static uint32_t Fetch(const TexelSource& source, int64_t x, int64_t y) { return source.sampler->Texel(x, y); }
    static uint32_t FetchInside(const TexelSource& source, int64_t x, int64_t y) { return Fetch(source, x, y); }
};

// The colour of the texture at texel index (x, y) (point) or at (fx, fy) in
// 1/256 texels (linear).
template <class Texture, bool kLinear, bool kInside = false>
[[gnu::always_inline]] inline uint32_t SampleAt(const TexelSource& sampler, int64_t fx, int64_t fy)
{
    const auto fetch = [&](int64_t x, int64_t y) {
        if constexpr (kInside)
            return Texture::FetchInside(sampler, x, y);
        else
            return Texture::Fetch(sampler, x, y);
    };
    if constexpr (!kLinear) {
        return fetch(fx, fy);
    } else {
        const int64_t x = fx >> 8;
        const int64_t y = fy >> 8;
        const uint32_t texels[4] = {fetch(x, y), fetch(x + 1, y), fetch(x, y + 1), fetch(x + 1, y + 1)};
        return D3DBilinearPairs(texels, static_cast<uint32_t>(fx & 255), static_cast<uint32_t>(fy & 255));
    }
}

} // namespace
} // namespace Platform::D3DDetail
