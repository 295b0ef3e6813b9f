// The shaded colours of one run of a span: texels sampled at the run's
// indices and combined with the diffuse colour by one select or modulate
// stage. Used by D3DSpanKernel's run loops.
#pragma once

#include "platform/d3d/D3DBilinearAvx2.h"
#include "platform/d3d/D3DPixelPipeline.h"
#include "platform/d3d/D3DTexelIndex.h"
#include "platform/d3d/D3DTexelSource.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Platform::D3DDetail {
// Internal linkage: only the span kernel includes this, and its loops rely
// on the inlining the compiler gives to functions local to one file.
namespace {

// One stage of select or modulate: a channel forced to 255 on one side makes
// the modulation give the other side's channel, since (x * 255 + 127) / 255 = x.
inline uint32_t Shade(uint32_t texture, uint32_t diffuse)
{
    if (diffuse == 0xFFFFFFFFu)
        return texture;
    if (texture == 0xFFFFFFFFu)
        return diffuse;
    uint32_t result = 0;
    for (int i = 0; i < 4; ++i)
        result |= D3DModulate(D3DChannelOf(texture, i), D3DChannelOf(diffuse, i)) << (8 * i);
    return result;
}

// Shade of `count` colours in place under one diffuse colour: each channel
// (t d + 127) / 255, as Shade's modulation, with the special cases falling
// out of the formula ((x 255 + 127) / 255 = x). Four pixels at a time in
// 16-bit lanes, where t d + 127 <= 65152 and x / 255 = (x * 0x8081) >> 23
// for every such x.
inline void ShadeBlock(uint32_t* colours, int64_t count, uint32_t diffuse)
{
    if (diffuse == 0xFFFFFFFFu)
        return;
    int64_t j = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i tint = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(diffuse)), zero);
    const __m128i rounding = _mm_set1_epi16(127);
    const __m128i divisor = _mm_set1_epi16(static_cast<short>(0x8081));
    const auto modulate = [&](__m128i channels) {
        const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(channels, tint), rounding);
        return _mm_srli_epi16(_mm_mulhi_epu16(sum, divisor), 7);
    };
    for (; j + 4 <= count; j += 4) {
        const __m128i texels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(colours + j));
        const __m128i low = modulate(_mm_unpacklo_epi8(texels, zero));
        const __m128i high = modulate(_mm_unpackhi_epi8(texels, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(colours + j), _mm_packus_epi16(low, high));
    }
#endif
    for (; j < count; ++j)
        colours[j] = Shade(colours[j], diffuse);
}

// Shaded colours of `count` pixels of one run into `colours`.
template <class Texture, bool kLinear, bool kInside, class Along, class Across>
void SampleRun(const TexelSource& texels, Along along, Across across, uint32_t textureWhite, uint32_t diffuse,
               bool textureOnly, uint32_t* colours, int64_t count)
{
    const TexelSource source = texels; // a local copy: the stores below may alias anything
    int64_t first = 0;
#if defined(__x86_64__)
    constexpr bool kPalette = std::is_same_v<Texture, TexturePalette8>;
    if constexpr (kLinear && kInside && (std::is_same_v<Texture, TextureArgb8888> || kPalette)) {
        if (source.wideBilinear) {
            first = BilinearInsideAvx2<kPalette>(source, along, across, colours, count);
            along.Skip(first);
            across.Skip(first);
            for (int64_t j = 0; j < first; ++j)
                colours[j] |= textureWhite;
        }
    }
#endif
    for (int64_t j = first; j < count; ++j) {
        const int64_t x = along.template Next<kInside>();
        colours[j] = SampleAt<Texture, kLinear, kInside>(source, x, across.template Next<kInside>()) | textureWhite;
    }
    if (!textureOnly)
        ShadeBlock(colours, count, diffuse);
}

// Bilinear runs up to this long over a clamped texture are filtered with
// every index clamped; longer ones keep the cheaper reads of their middle.
constexpr int64_t kClampedRun = 64;

// SampleRun over texels known to lie inside the texture where the run's ends
// say so, else with every texel addressed. A run whose first or last few
// pixels reach over the texture's edge, as every row of a whole filtered
// sprite does, addresses those alone: the indices move one way along the
// run, so the pixels inside form one stretch, bounded by its ends.
template <class Texture, bool kLinear, class Along, class Across>
void SampleRunChecked(const TexelSource& texels, Along along, Across across, uint32_t textureWhite, uint32_t diffuse,
                      bool textureOnly, uint32_t* colours, int64_t count)
{
    const auto inside = [](int64_t first, int64_t last, uint64_t size) {
        if constexpr (kLinear) { // the texel and its neighbour after it
            first >>= 8;
            last >>= 8;
        }
        const int64_t reach = kLinear ? 1 : 0;
        return std::min(first, last) >= 0 && static_cast<uint64_t>(std::max(first, last) + reach) < size;
    };
    const auto insideAt = [&](int64_t j) {
        return inside(along.At(j), along.At(j), texels.width) && inside(across.At(j), across.At(j), texels.height);
    };
    if (!Texture::kDirect || !along.Finite() || !across.Finite()) {
        SampleRun<Texture, kLinear, false>(texels, along, across, textureWhite, diffuse, textureOnly, colours, count);
        return;
    }
    if (inside(along.At(0), along.At(count - 1), texels.width) &&
        inside(across.At(0), across.At(count - 1), texels.height)) {
        SampleRun<Texture, kLinear, true>(texels, along, across, textureWhite, diffuse, textureOnly, colours, count);
        return;
    }
#if defined(__x86_64__)
    // A short bilinear run over a clamped 32-bit texture that reaches over
    // its edges, as every row of a small turned sprite does, goes four pixels
    // at a time with its indices clamped, edges and all: there the edges are
    // most of the run.
    if constexpr (kLinear && std::is_same_v<Texture, TextureArgb8888>) {
        constexpr int64_t kReach = int64_t{1} << 30; // fixed positions that fit the lanes
        const auto fits = [](int64_t first, int64_t last) {
            return std::min(first, last) > -kReach && std::max(first, last) < kReach;
        };
        if (count <= kClampedRun && texels.wideBilinear && texels.clampBoth && fits(along.At(0), along.At(count - 1)) &&
            fits(across.At(0), across.At(count - 1))) {
            const int64_t first = BilinearInsideAvx2<false, Along, Across, true>(texels, along, across, colours, count);
            for (int64_t j = 0; j < first; ++j)
                colours[j] |= textureWhite;
            if (!textureOnly)
                ShadeBlock(colours, first, diffuse);
            along.Skip(first);
            across.Skip(first);
            SampleRun<Texture, kLinear, false>(texels, along, across, textureWhite, diffuse, textureOnly,
                                               colours + first, count - first);
            return;
        }
    }
#endif
    // At most this many pixels at each end are looked at one by one.
    constexpr int64_t kEdge = 16;
    int64_t head = 0;
    while (head < std::min(count, kEdge) && !insideAt(head))
        ++head;
    int64_t end = count;
    while (end > head && count - end < kEdge && !insideAt(end - 1))
        --end;
    if (head == count || !insideAt(head) || !insideAt(end - 1)) {
        SampleRun<Texture, kLinear, false>(texels, along, across, textureWhite, diffuse, textureOnly, colours, count);
        return;
    }
    SampleRun<Texture, kLinear, false>(texels, along, across, textureWhite, diffuse, textureOnly, colours, head);
    along.Skip(head);
    across.Skip(head);
    SampleRun<Texture, kLinear, true>(texels, along, across, textureWhite, diffuse, textureOnly, colours + head,
                                      end - head);
    along.Skip(end - head);
    across.Skip(end - head);
    SampleRun<Texture, kLinear, false>(texels, along, across, textureWhite, diffuse, textureOnly, colours + end,
                                       count - end);
}

} // namespace
} // namespace Platform::D3DDetail
