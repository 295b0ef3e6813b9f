#include "platform/d3d/D3DSpanKernel.h"

#include "platform/d3d/D3DBlendLanes.h"
#include "platform/d3d/D3DConstants.h"
#include "platform/d3d/D3DKernelBlends.h"
#include "platform/d3d/D3DKernelTargets.h"
#include "platform/d3d/D3DPointRowsAvx2.h"
#include "platform/d3d/D3DRepeatedSum.h"
#include "platform/d3d/D3DSampleRun.h"
#include "platform/d3d/D3DTexelIndex.h"
#include "platform/d3d/D3DTexelSource.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Platform {
namespace {

using namespace D3DDetail;

// Every loop evaluates the attributes exactly as the general loop does (the
// same double sums in the same order), so only the per-pixel dispatch goes.

// A run of texels one per pixel, from row `texels`, shaded as texel | `white`
// and written over the target: per pixel, or several at a time where SSE2 can.
template <class Target, class Blender>
void TexelRun(const D3DSpanKernel::Context& context, const uint8_t* texels, uint32_t white, uint8_t* pixel,
              int32_t count)
{
    const D3DRenderTarget& target = context.target;
    const uint32_t bytes = Target::Bytes(target);
    int32_t i = 0;
#if defined(__SSE2__)
    constexpr bool kOver = std::is_same_v<Blender, FixedBlend<D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA>>;
    constexpr bool kAdd = std::is_same_v<Blender, FixedBlend<D3DBLEND_SRCALPHA, D3DBLEND_ONE>>;
    const __m128i whiteMask = _mm_set1_epi32(static_cast<int>(white));
#if defined(__x86_64__)
    if constexpr (std::is_same_v<Target, TargetArgb8888> && kAdd) {
        if (context.avx2) {
            i = BlendRunAvx2<AddBlendAvx2>(texels, white, pixel, count);
            pixel += 4 * i;
        }
    }
#endif
    if constexpr (std::is_same_v<Target, TargetArgb8888> && kOver) {
#if defined(__x86_64__)
        if (context.avx2) {
            i = BlendRunAvx2<OverBlendAvx2>(texels, white, pixel, count);
            pixel += 4 * i;
        }
#endif
        const __m128i zero = _mm_setzero_si128();
        const auto blend = [&](__m128i source, __m128i dest) {
            const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, 0xFF), 0xFF);
            return OverLanes(source, alpha, dest);
        };
        for (; i + 4 <= count; i += 4, pixel += 16) {
            const __m128i source =
                _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + 4 * i)), whiteMask);
            // Four opaque texels blend to themselves: (s 255 + 127) / 255 = s.
            const __m128i opaque = _mm_cmpeq_epi32(_mm_or_si128(source, _mm_set1_epi32(0xFFFFFF)),
                                                   _mm_set1_epi32(-1));
            if (_mm_movemask_epi8(opaque) == 0xFFFF) {
                _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel), _mm_and_si128(source, _mm_set1_epi32(0xFFFFFF)));
                continue;
            }
            const __m128i dest = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel));
            const __m128i low = blend(_mm_unpacklo_epi8(source, zero), _mm_unpacklo_epi8(dest, zero));
            const __m128i high = blend(_mm_unpackhi_epi8(source, zero), _mm_unpackhi_epi8(dest, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel),
                             _mm_and_si128(_mm_packus_epi16(low, high), _mm_set1_epi32(0xFFFFFF)));
        }
    } else if constexpr (std::is_same_v<Target, TargetRgb565> && kOver) {
        // Eight pixels: each channel in its own 16-bit lanes, read by bit
        // replication and written back by its top bits.
        for (; i + 8 <= count; i += 8, pixel += 16) {
            const __m128i first =
                _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + 4 * i)), whiteMask);
            const __m128i second =
                _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + 4 * i + 16)), whiteMask);
            const auto channel = [&](int shift) {
                return _mm_packs_epi32(ChannelLanes(first, shift), ChannelLanes(second, shift));
            };
            const __m128i alpha = channel(24);
            const __m128i dest = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixel));
            const __m128i red = OverLanes(channel(16), alpha, Widen(_mm_srli_epi16(dest, 11), 5));
            const __m128i green =
                OverLanes(channel(8), alpha, Widen(_mm_and_si128(_mm_srli_epi16(dest, 5), _mm_set1_epi16(0x3F)), 6));
            const __m128i blue = OverLanes(channel(0), alpha, Widen(_mm_and_si128(dest, _mm_set1_epi16(0x1F)), 5));
            const __m128i packed =
                _mm_or_si128(_mm_or_si128(_mm_slli_epi16(_mm_srli_epi16(red, 3), 11),
                                          _mm_slli_epi16(_mm_srli_epi16(green, 2), 5)),
                             _mm_srli_epi16(blue, 3));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(pixel), packed);
        }
    }
#endif
    for (; i < count; ++i, pixel += bytes) {
        uint32_t colour;
        std::memcpy(&colour, texels + 4 * i, sizeof colour);
        colour |= white;
        if constexpr (Blender::kReadsTarget)
            colour = Blender::Apply(*context.pipeline, colour, Target::Read(target, pixel));
        Target::Write(target, pixel, colour);
    }
}

// A run of whole texels one per pixel from texel (x, y) on, all inside the
// texture, shaded under a flat diffuse colour: decoded and shaded a block at
// a time, then written as a texel run.
// Texels (x, y) to (x + count - 1, y), all inside the texture, as
// 0xAARRGGBB | `white`. R5G6B5 words, the opaque pictures' format, widen by
// repeating their top bits, eight at a time where SSE2 can.
template <class Texture>
void FetchTexels(const TexelSource& source, int64_t x, int64_t y, uint32_t white, uint32_t* colours, int32_t count)
{
    int32_t j = 0;
    if constexpr (std::is_same_v<Texture, TextureRgb16>) {
        if (source.layout->IsRgb565()) {
            const uint8_t* words = source.pixels + y * source.pitch + 2 * x;
#if defined(__SSE2__)
            const __m128i whiteMask = _mm_set1_epi32(static_cast<int>(white));
            for (; j + 8 <= count; j += 8) {
                const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(words + 2 * j));
                const __m128i red = Widen(_mm_srli_epi16(raw, 11), 5);
                const __m128i green = Widen(_mm_and_si128(_mm_srli_epi16(raw, 5), _mm_set1_epi16(0x3F)), 6);
                const __m128i blue = Widen(_mm_and_si128(raw, _mm_set1_epi16(0x1F)), 5);
                const __m128i greenBlue = _mm_or_si128(_mm_slli_epi16(green, 8), blue);
                const __m128i alphaRed = _mm_or_si128(red, _mm_set1_epi16(static_cast<short>(0xFF00)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(colours + j),
                                 _mm_or_si128(_mm_unpacklo_epi16(greenBlue, alphaRed), whiteMask));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(colours + j + 4),
                                 _mm_or_si128(_mm_unpackhi_epi16(greenBlue, alphaRed), whiteMask));
            }
#endif
            for (; j < count; ++j) {
                uint16_t raw;
                std::memcpy(&raw, words + 2 * j, sizeof raw);
                const uint32_t red = raw >> 11;
                const uint32_t green = (raw >> 5) & 0x3F;
                const uint32_t blue = raw & 0x1F;
                colours[j] = 0xFF000000u | (((red << 3) | (red >> 2)) << 16) | (((green << 2) | (green >> 4)) << 8) |
                             ((blue << 3) | (blue >> 2)) | white;
            }
            return;
        }
    }
    for (; j < count; ++j)
        colours[j] = Texture::FetchInside(source, x + j, y) | white;
}

template <class Target, class Texture, class Blender>
void WholeTexelRun(const D3DSpanKernel::Context& context, const TexelSource& texels, int64_t x, int64_t y,
                   uint32_t diffuse, bool textureOnly, uint8_t* pixel, int32_t count)
{
    constexpr int32_t kBlock = 256;
    uint32_t colours[kBlock];
    const TexelSource source = texels; // a local copy: the stores below may alias anything
    const uint32_t textureWhite = context.textureWhite;
    const uint32_t bytes = Target::Bytes(context.target);
    for (int32_t done = 0; done < count;) {
        const int32_t block = std::min(kBlock, count - done);
        FetchTexels<Texture>(source, x, y, textureWhite, colours, block);
        if (!textureOnly)
            ShadeBlock(colours, block, diffuse);
        TexelRun<Target, Blender>(context, reinterpret_cast<const uint8_t*>(colours), 0, pixel, block);
        pixel += int64_t{block} * bytes;
        x += block;
        done += block;
    }
}

// Where a span whose coordinates do not step exactly in fixed point has got
// to: its next pixel, and the runs of sums that hold that pixel's coordinates.
struct TurnedRow {
    D3DRepeatedSum along;
    D3DRepeatedSum across;
    uint8_t* pixel = nullptr;
    int32_t x = 0;
    int32_t right = 0;
};

// The next `count` pixels of a long bilinear span under a flat diffuse
// colour: their coordinates come run by run from the repeated sums, with no
// chain of additions, their colours gather in a block, and the block is
// written as a texel run.
template <class Target, class Texture, bool kLinear, class Blender>
void TurnedPixels(const D3DSpanKernel::Context& context, const TexelSource& texels, TurnedRow& row, double du,
                  double dv, uint32_t diffuse, bool textureOnly, int32_t count)
{
    constexpr int64_t kBlock = 256;
    uint32_t colours[kBlock];
    const uint32_t bytes = Target::Bytes(context.target);
    const double width = double(texels.width);
    const double height = double(texels.height);
    D3DRepeatedSum& along = row.along;
    D3DRepeatedSum& across = row.across;
    // On to the sum `run` steps on: still inside the run, or one addition past its end.
    const auto advance = [](D3DRepeatedSum& sum, int64_t run, double step) {
        if (run <= sum.steps) {
            sum.bits += static_cast<uint64_t>(run * sum.increment);
            sum.steps -= run;
        } else {
            sum = D3DRepeatedSumOf(std::bit_cast<double>(sum.bits + static_cast<uint64_t>(sum.steps * sum.increment)) +
                                       step,
                                   step);
        }
    };
    int64_t done = 0;
    while (done < count) {
        const int64_t block = std::min<int64_t>(kBlock, count - done);
        int64_t filled = 0;
        while (filled < block) {
            const int64_t steps = std::min(along.steps, across.steps);
            const int64_t run = std::min(steps + 1, block - filled);
            uint32_t* out = colours + filled;
            SampleRunChecked<Texture, kLinear>(texels, DoubleIndex<kLinear>{{along.bits, along.increment}, width},
                                               DoubleIndex<kLinear>{{across.bits, across.increment}, height},
                                               context.textureWhite, diffuse, textureOnly, out, run);
            filled += run;
            advance(along, run, du);
            advance(across, run, dv);
        }
        TexelRun<Target, Blender>(context, reinterpret_cast<const uint8_t*>(colours), 0, row.pixel, int32_t(block));
        row.pixel += block * bytes;
        done += block;
    }
    row.x += count;
}

// A short turned span under a flat diffuse colour: its coordinates are the
// general loop's chain of additions, written out first so that the texel
// reads that follow do not wait on them; then the colours are written as a
// texel run. Cheaper than planning runs of sums when the span crosses the
// small binades near 0 in a few pixels, as a small sprite's spans do.
template <class Target, class Texture, bool kLinear, class Blender>
void ChainedPixels(const D3DSpanKernel::Context& context, const TexelSource& texels, double u, double v, double du,
                   double dv, uint32_t diffuse, bool textureOnly, uint8_t* pixel, int32_t count)
{
    constexpr int64_t kBlock = 128; // a multiple of four
    double us[kBlock];
    double vs[kBlock];
    uint32_t colours[kBlock];
    const uint32_t bytes = Target::Bytes(context.target);
    const double width = double(texels.width);
    const double height = double(texels.height);
    [[maybe_unused]] const double spanU = u;
    [[maybe_unused]] const double spanV = v;
    bool direct = std::is_same_v<Texture, TextureArgb8888> && !kLinear && context.avx2 && textureOnly &&
                  texels.pitch > 0 && texels.pitch % 4 == 0 &&
                  texels.height * uint64_t(texels.pitch) / 4 < (uint64_t{1} << 31);
    int64_t chained = 0; // how many pixels the chain u, v has stepped over
    for (int64_t done = 0; done < count;) {
        int64_t block = std::min<int64_t>(kBlock, count - done);
#if defined(__x86_64__)
        if (direct) {
            const int64_t run = DirectPointAvx2(texels, spanU, spanV, du, dv, done, block,
                                                context.textureWhite | texels.fill, colours);
            TexelRun<Target, Blender>(context, reinterpret_cast<const uint8_t*>(colours), 0, pixel, int32_t(run));
            pixel += run * bytes;
            done += run;
            if (run == block)
                continue;
            direct = false; // the chain decides the rest
            block = std::min<int64_t>(kBlock, count - done);
        }
#endif
        for (; chained < done; ++chained) {
            u += du;
            v += dv;
        }
        chained += block;
        for (int64_t j = 0; j < block; ++j) {
            us[j] = u;
            vs[j] = v;
            u += du;
            v += dv;
        }
        const ChainIndex<kLinear> along{us, block, width};
        const ChainIndex<kLinear> across{vs, block, height};
        bool gathered = false;
#if defined(__x86_64__)
        if constexpr (std::is_same_v<Texture, TextureArgb8888> && !kLinear) {
            // The sums move one way, so the ends bound every texel.
            const auto inside = [](const ChainIndex<kLinear>& index, uint64_t size) {
                const int64_t first = index.At(0);
                const int64_t last = index.At(index.count - 1);
                return index.Finite() && std::min(first, last) >= 0 &&
                       static_cast<uint64_t>(std::max(first, last)) < size;
            };
            if (context.avx2 && textureOnly && texels.pitch > 0 && texels.pitch % 4 == 0 &&
                texels.height * uint64_t(texels.pitch) / 4 < (uint64_t{1} << 31) && inside(along, texels.width) &&
                inside(across, texels.height)) {
                GatherPointAvx2(texels, us, vs, block, context.textureWhite | texels.fill, colours);
                gathered = true;
            }
        }
#endif
        if (!gathered)
            SampleRunChecked<Texture, kLinear>(texels, along, across, context.textureWhite, diffuse, textureOnly,
                                               colours, block);
        TexelRun<Target, Blender>(context, reinterpret_cast<const uint8_t*>(colours), 0, pixel, int32_t(block));
        pixel += block * bytes;
        done += block;
    }
}

// Turned spans of neighbouring rows, advanced together a few columns at a
// time: their texels lie close together in the texture, so a band reuses the
// texture's cache lines and pages that one long span after another would
// have lost. Each span's pixels and sums stay its own, so the order changes
// no pixel.
template <class Target, class Texture, bool kLinear, class Blender>
class TurnedBand {
public:
    TurnedBand(const D3DSpanKernel::Context& context, const TexelSource& texels, double du, double dv,
               uint32_t diffuse, bool textureOnly)
        : mContext(context), mTexels(texels), mDu(du), mDv(dv), mDiffuse(diffuse), mTextureOnly(textureOnly)
    {
    }
    void Add(const TurnedRow& row)
    {
        mRows[mCount++] = row;
        if (mCount == kRows)
            Flush();
    }
    void Flush()
    {
        int32_t left = INT32_MAX;
        int32_t right = INT32_MIN;
        for (int r = 0; r < mCount; ++r) {
            left = std::min(left, mRows[r].x);
            right = std::max(right, mRows[r].right);
        }
        for (int64_t window = int64_t{left} + kColumns; window - kColumns < right; window += kColumns)
            for (int r = 0; r < mCount; ++r) {
                TurnedRow& row = mRows[r];
                const auto count = static_cast<int32_t>(std::min<int64_t>(row.right, window) - row.x);
                if (count > 0)
                    TurnedPixels<Target, Texture, kLinear, Blender>(mContext, mTexels, row, mDu, mDv, mDiffuse,
                                                                    mTextureOnly, count);
            }
        mCount = 0;
    }

private:
    static constexpr int kRows = 8;
    static constexpr int64_t kColumns = 64;
    const D3DSpanKernel::Context& mContext;
    const TexelSource& mTexels;
    double mDu;
    double mDv;
    uint32_t mDiffuse;
    bool mTextureOnly;
    TurnedRow mRows[kRows];
    int mCount = 0;
};

// Short point-sampled spans of 32-bit texels under a flat colour that leaves
// the texture as it is, gathered four at a time for ChainedRowsAvx2 (eight
// for ChainedOverPairsAvx512): four chains of additions side by side cost
// one's latency. A row whose texels may leave the texture goes through
// ChainedPixels alone. The rows' pixels are their own, so the order changes
// no pixel.
template <class Target, class Texture, class Blender>
class PointRows {
public:
    PointRows(const D3DSpanKernel::Context& context, const TexelSource& texels, double du, double dv,
              uint32_t diffuse)
        : mContext(context), mTexels(texels), mDu(du), mDv(dv), mDiffuse(diffuse),
          mTerms(texels, du, dv, kPointRowPixels), mPaired(kOver && context.avx2 && HasAvx512()),
          mRows(mPaired ? kRows : kRows / 2)
    {
    }
    // Whether the rows can take the texture and the draw at all.
    static bool Fits(const D3DSpanKernel::Context& context, const TexelSource& texels, bool textureOnly)
    {
        return std::is_same_v<Texture, TextureArgb8888> && context.avx2 && textureOnly && texels.pitch > 0 &&
               texels.pitch % 4 == 0 && texels.height * uint64_t(texels.pitch) / 4 < (uint64_t{1} << 31);
    }
    void Add(double u, double v, uint8_t* pixel, int32_t count)
    {
        // Paired, rows 4 to 7 take slots 7 to 4: lane r holds rows r and 7 - r.
        const int slot = mPaired && mCount >= 4 ? 11 - mCount : mCount;
        mU[slot] = u;
        mV[slot] = v;
        mPixels[slot] = pixel;
        mCounts[slot] = count;
        if (++mCount == mRows)
            Flush();
    }
    void Flush()
    {
        if (mCount == 0)
            return;
#if defined(__x86_64__)
        if (mPaired) {
            FlushPairs();
            return;
        }
#endif
        int32_t longest = 0;
        for (int r = mCount; r < mRows; ++r) {
            mU[r] = mV[r] = 0.0;
            mCounts[r] = 0;
            mPixels[r] = nullptr;
        }
        for (int r = 0; r < mCount; ++r)
            longest = std::max(longest, mCounts[r]);
        int good = 0;
        const uint32_t white = mContext.textureWhite | mTexels.fill;
#if defined(__x86_64__)
        if constexpr (kOver) {
            good = ChainedOverRowsAvx2(mTerms, mU, mV, mCounts, longest, white, mPixels, mColours);
            for (int r = 0; r < mCount; ++r)
                if ((good & (1 << r)) == 0)
                    ChainedPixels<Target, Texture, false, Blender>(mContext, mTexels, mU[r], mV[r], mDu, mDv,
                                                                   mDiffuse, true, mPixels[r], mCounts[r]);
            mCount = 0;
            return;
        }
        good = ChainedRowsAvx2(mTerms, mU, mV, mCounts, longest, mColours);
#endif
        for (int r = 0; r < mCount; ++r) {
            if (good & (1 << r))
                TexelRun<Target, Blender>(mContext, reinterpret_cast<const uint8_t*>(mColours[r]), white, mPixels[r],
                                          mCounts[r]);
            else
                ChainedPixels<Target, Texture, false, Blender>(mContext, mTexels, mU[r], mV[r], mDu, mDv, mDiffuse,
                                                               true, mPixels[r], mCounts[r]);
        }
        mCount = 0;
    }

private:
#if defined(__x86_64__)
    // Along a triangle's edge the rows' lengths change steadily, so rows r
    // and 7 - r come out nearly even. The slots no row took since the last
    // flush hold 0 pixels.
    void FlushPairs()
    {
        const int good = ChainedOverPairsAvx512(mTerms, mU, mV, mCounts, mContext.textureWhite | mTexels.fill,
                                                mPixels, mPairColours);
        for (int slot = 0; slot < kRows; ++slot) {
            if (mCounts[slot] > 0 && (good & (1 << slot)) == 0)
                ChainedPixels<Target, Texture, false, Blender>(mContext, mTexels, mU[slot], mV[slot], mDu, mDv,
                                                               mDiffuse, true, mPixels[slot], mCounts[slot]);
            mCounts[slot] = 0;
        }
        mCount = 0;
    }
#endif

    static constexpr int kRows = 8;
    // The usual blend into a 32-bit target runs in the same AVX2 call as the chains.
    static constexpr bool kOver = std::is_same_v<Target, TargetArgb8888> &&
                                  std::is_same_v<Blender, FixedBlend<D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA>>;
    const D3DSpanKernel::Context& mContext;
    const TexelSource& mTexels;
    double mDu;
    double mDv;
    uint32_t mDiffuse;
    D3DPointChainTerms mTerms;
    // Eight rows to a call in pairs where the processor runs AVX-512, else four side by side.
    bool mPaired;
    int mRows;
    double mU[kRows] = {};
    double mV[kRows] = {};
    uint8_t* mPixels[kRows] = {};
    int32_t mCounts[kRows] = {};
    int mCount = 0;
    uint32_t mColours[4][kPointRowPixels];
    uint32_t mPairColours[4][kPairedPixels];
};

// Point-sampled turned spans take the chain of additions; linear ones up to
// this many pixels too, longer ones the runs of sums, which pay off there.
constexpr int32_t kChainedSpan = 64;

// Pixels of one colour an untextured flat span blends per texel run.
constexpr int32_t kFlatBlock = 64;

template <class Target, class Texture, bool kLinear, class Blender>
void RunSpans(const D3DSpanKernel::Context& context, const std::vector<D3DSpan>& spans,
              const D3DAttributePlane& plane)
{
    const D3DRenderTarget& target = context.target;
    const uint32_t bytes = Target::Bytes(target);
    // A diffuse colour with no slope is the same in every pixel: base + 0 * d stays base.
    bool flat = true;
    for (int k = 0; k < 4; ++k)
        flat = flat && plane.dx[k] == 0.0 && plane.dy[k] == 0.0;
    const uint32_t flatDiffuse = flat ? D3DColourOf(plane.base, 0) : 0u;
    const uint32_t textureWhite = context.textureWhite;
    const uint32_t diffuseWhite = context.diffuseWhite;
    const bool textureOnly = flat && (flatDiffuse | diffuseWhite) == 0xFFFFFFFFu;
    const TexelSource texels(context.sampler, context.avx2);
    const double du = plane.dx[kD3DTexU];
    const double dv = plane.dx[kD3DTexV];
    int duExponent = 0;
    int dvExponent = 0;
    const double width = Texture::kSamples ? context.sampler->Width() : 0.0;
    const double height = Texture::kSamples ? context.sampler->Height() : 0.0;
    // A step that fails from 0 over one pixel fails from every start over
    // every count, as the start and the count only raise the bounds: a
    // turned triangle learns so once, not on every span.
    ExactSteps probe;
    const bool exactSteps = Texture::kSamples && FixedExponent(du, duExponent) && FixedExponent(dv, dvExponent) &&
                            MakeExact<kLinear>(0.0, du, duExponent, 1, width, probe) &&
                            MakeExact<kLinear>(0.0, dv, dvExponent, 1, height, probe);
    // Only long bilinear spans band together: a point draw makes no band, whose rows cost a triangle's set-up.
    std::optional<TurnedBand<Target, Texture, kLinear, Blender>> band;
    if constexpr (kLinear)
        band.emplace(context, texels, du, dv, flatDiffuse | diffuseWhite, textureOnly);
    PointRows<Target, Texture, Blender> rows(context, texels, du, dv, flatDiffuse | diffuseWhite);
    const bool pointRows = !kLinear && flat && PointRows<Target, Texture, Blender>::Fits(context, texels, textureOnly);
    // An untextured draw of a flat colour shades every pixel alike.
    std::array<uint32_t, kFlatBlock> flatRow{};
    if constexpr (!Texture::kSamples)
        if (flat)
            flatRow.fill(Shade(0xFFFFFFFFu | textureWhite, flatDiffuse | diffuseWhite));
    // Nothing the loops write moves the spans: their count and place are read once.
    const D3DSpan* const spanAt = spans.data();
    const size_t spanCount = spans.size();
    size_t index = 0;
    if constexpr (Texture::kSamples && !kLinear) {
        if (pointRows && !exactSteps) {
            // Each short span of a turned triangle goes to the point rows, which
            // a tight loop feeds with no further choice; a long span leaves the
            // rest to the loop below.
            // u and v side by side: each lane sums base + dx * x + dy * y in
            // the general loop's order, so it rounds as that loop does.
            typedef double Pair __attribute__((vector_size(16)));
            const Pair base = {plane.base[kD3DTexU], plane.base[kD3DTexV]};
            const Pair across = {plane.dx[kD3DTexU], plane.dx[kD3DTexV]};
            const Pair down = {plane.dy[kD3DTexU], plane.dy[kD3DTexV]};
            const double originX = plane.originX;
            const double originY = plane.originY;
            uint8_t* const pixels = target.pixels;
            const int64_t pitch = target.pitch;
            for (; index < spanCount && spanAt[index].right - spanAt[index].left <= kPointRowPixels; ++index) {
                const D3DSpan& span = spanAt[index];
                const double dy = double(span.y) - originY;
                const double dx = double(span.left) - originX;
                const Pair uv = base + across * dx + down * dy;
                rows.Add(uv[0], uv[1], pixels + int64_t{span.y} * pitch + int64_t{span.left} * bytes,
                         span.right - span.left);
            }
        }
    }
    for (; index < spanCount; ++index) {
        const D3DSpan& span = spanAt[index];
        const double dy = double(span.y) - plane.originY;
        const double dx = double(span.left) - plane.originX;
        std::array<double, 4> diffuse{};
        if (!flat)
            for (int k = 0; k < 4; ++k)
                diffuse[size_t(k)] = plane.base[size_t(k)] + plane.dx[size_t(k)] * dx + plane.dy[size_t(k)] * dy;
        double u = plane.base[kD3DTexU] + plane.dx[kD3DTexU] * dx + plane.dy[kD3DTexU] * dy;
        double v = plane.base[kD3DTexV] + plane.dx[kD3DTexV] * dx + plane.dy[kD3DTexV] * dy;
        uint8_t* pixel = target.pixels + int64_t{span.y} * target.pitch + int64_t{span.left} * bytes;
        const int32_t count = span.right - span.left;
        const auto shadeAndWrite = [&](uint32_t texel) {
            uint32_t colour = flatDiffuse;
            if (!flat) {
                colour = D3DToChannel(diffuse[0]) | (D3DToChannel(diffuse[1]) << 8) |
                         (D3DToChannel(diffuse[2]) << 16) | (D3DToChannel(diffuse[3]) << 24);
                for (int k = 0; k < 4; ++k)
                    diffuse[size_t(k)] += plane.dx[size_t(k)];
            }
            colour = Shade(texel | textureWhite, colour | diffuseWhite);
            if constexpr (Blender::kReadsTarget)
                colour = Blender::Apply(*context.pipeline, colour, Target::Read(target, pixel));
            Target::Write(target, pixel, colour);
            pixel += bytes;
        };
        if constexpr (Texture::kSamples) {
            const D3DTextureSampler& sampler = *context.sampler;
            ExactSteps along;
            ExactSteps across;
            if (exactSteps && MakeExact<kLinear>(u, du, duExponent, count, width, along) &&
                MakeExact<kLinear>(v, dv, dvExponent, count, height, across)) {
                // One whole texel per pixel along one row of the texture: the
                // point position is the texel; a linear one whose fractions are
                // all 0 weighs that texel alone, (t * 65536 + 32768) >> 16 = t.
                constexpr int64_t kUnit = kLinear ? 256 : 1;
                const int64_t first = along.value >> along.shift;
                const int64_t last = (along.value + (count - 1) * along.step) >> along.shift;
                const int64_t row = across.value >> across.shift;
                if (Texture::kDirect && flat && across.step == 0 && along.step == (kUnit << along.shift) &&
                    first % kUnit == 0 && row % kUnit == 0 && first >= 0 && last / kUnit < sampler.Width() &&
                    row >= 0 && row / kUnit < sampler.Height()) {
                    if (std::is_same_v<Texture, TextureArgb8888> && textureOnly)
                        TexelRun<Target, Blender>(context, sampler.Row(row / kUnit) + 4 * (first / kUnit),
                                                  textureWhite | texels.fill, pixel, count);
                    else
                        WholeTexelRun<Target, Texture, Blender>(context, texels, first / kUnit, row / kUnit,
                                                                flatDiffuse | diffuseWhite, textureOnly, pixel,
                                                                count);
                    continue;
                }
                for (int32_t i = 0; i < count; ++i) {
                    shadeAndWrite(SampleAt<Texture, kLinear>(texels, along.value >> along.shift,
                                                             across.value >> across.shift));
                    along.value += along.step;
                    across.value += across.step;
                }
                continue;
            }
            if (pointRows && count <= kPointRowPixels) {
                rows.Add(u, v, pixel, count);
                continue;
            }
            if (flat) {
                if constexpr (kLinear) {
                    if (count > kChainedSpan) {
                        band->Add(
                            TurnedRow{D3DRepeatedSumOf(u, du), D3DRepeatedSumOf(v, dv), pixel, span.left, span.right});
                        continue;
                    }
                }
                ChainedPixels<Target, Texture, kLinear, Blender>(context, texels, u, v, du, dv,
                                                                 flatDiffuse | diffuseWhite, textureOnly, pixel, count);
                continue;
            }
            for (int32_t i = 0; i < count; ++i) {
                shadeAndWrite(
                    SampleAt<Texture, kLinear>(texels, Position<kLinear>(u, width), Position<kLinear>(v, height)));
                u += du;
                v += dv;
            }
        } else {
            if (flat) {
                // One colour over the whole span: the texel run's blend of a
                // row of that colour, a block at a time.
                for (int32_t done = 0; done < count; done += kFlatBlock) {
                    const int32_t block = std::min(kFlatBlock, count - done);
                    TexelRun<Target, Blender>(context, reinterpret_cast<const uint8_t*>(flatRow.data()), 0, pixel,
                                              block);
                    pixel += int64_t{block} * bytes;
                }
                continue;
            }
            for (int32_t i = 0; i < count; ++i)
                shadeAndWrite(0xFFFFFFFFu);
        }
    }
    if constexpr (Texture::kSamples) {
        if (band)
            band->Flush();
        rows.Flush();
    }
}

// What a stage's operation takes from the texture and the diffuse colour.
enum class Role { Texture, Diffuse, Modulate, Other };

Role ArgumentRole(uint32_t argument)
{
    if (argument == D3DTA_TEXTURE)
        return Role::Texture;
    if (argument == D3DTA_DIFFUSE || argument == D3DTA_CURRENT) // the current colour of stage 0 is the diffuse
        return Role::Diffuse;
    return Role::Other;
}

Role OperationRole(uint32_t op, uint32_t arg1, uint32_t arg2)
{
    switch (op) {
    case D3DTOP_SELECTARG1: return ArgumentRole(arg1);
    case D3DTOP_SELECTARG2: return ArgumentRole(arg2);
    case D3DTOP_MODULATE: {
        const Role first = ArgumentRole(arg1);
        const Role second = ArgumentRole(arg2);
        const bool pair = (first == Role::Texture && second == Role::Diffuse) ||
                          (first == Role::Diffuse && second == Role::Texture);
        return pair ? Role::Modulate : Role::Other;
    }
    default: return Role::Other;
    }
}

template <class Target, class Texture, class Blender>
void PickLoops(D3DSpanKernel::Loop& point, D3DSpanKernel::Loop& linear)
{
    point = &RunSpans<Target, Texture, false, Blender>;
    if constexpr (Texture::kSamples)
        linear = &RunSpans<Target, Texture, true, Blender>;
    else
        linear = point;
}

template <class Target, class Texture>
void PickBlend(const D3DPixelPipeline& pipeline, D3DSpanKernel::Loop& point, D3DSpanKernel::Loop& linear)
{
    const uint32_t source = pipeline.SourceBlend();
    const uint32_t dest = pipeline.DestBlend();
    if (!pipeline.Blends())
        PickLoops<Target, Texture, NoBlend>(point, linear);
    else if (source == D3DBLEND_SRCALPHA && dest == D3DBLEND_INVSRCALPHA)
        PickLoops<Target, Texture, FixedBlend<D3DBLEND_SRCALPHA, D3DBLEND_INVSRCALPHA>>(point, linear);
    else if (source == D3DBLEND_SRCALPHA && dest == D3DBLEND_ONE)
        PickLoops<Target, Texture, FixedBlend<D3DBLEND_SRCALPHA, D3DBLEND_ONE>>(point, linear);
    else if (source == D3DBLEND_ONE && dest == D3DBLEND_ONE)
        PickLoops<Target, Texture, FixedBlend<D3DBLEND_ONE, D3DBLEND_ONE>>(point, linear);
    else if (source == D3DBLEND_ONE && dest == D3DBLEND_INVSRCALPHA)
        PickLoops<Target, Texture, FixedBlend<D3DBLEND_ONE, D3DBLEND_INVSRCALPHA>>(point, linear);
    else
        PickLoops<Target, Texture, AnyBlend>(point, linear);
}

template <class Target>
void PickTexture(const D3DSpanKernel::Context& context, D3DSpanKernel::Loop& point, D3DSpanKernel::Loop& linear)
{
    if (context.sampler == nullptr)
        PickBlend<Target, NoTexture>(*context.pipeline, point, linear);
    else if (context.sampler->IsArgb8888())
        PickBlend<Target, TextureArgb8888>(*context.pipeline, point, linear);
    else if (context.sampler->IsPalettised())
        PickBlend<Target, TexturePalette8>(*context.pipeline, point, linear);
    else if (context.sampler->IsRgb16())
        PickBlend<Target, TextureRgb16>(*context.pipeline, point, linear);
    else
        PickBlend<Target, TextureAny>(*context.pipeline, point, linear);
}

} // namespace

std::optional<D3DSpanKernel> D3DSpanKernel::Choose(const D3DRenderTarget& target, const D3DPixelPipeline& pipeline,
                                                   const std::vector<std::optional<D3DTextureSampler>>& samplers,
                                                   bool wideLanes)
{
    if (pipeline.UsesSpecular() || pipeline.StageCount() > 1 || samplers.size() != size_t(pipeline.StageCount()))
        return std::nullopt;
    D3DSpanKernel kernel;
    Context& context = kernel.mContext;
    context.target = target;
    context.pipeline = &pipeline;
    context.avx2 = wideLanes && HasAvx2();
    if (pipeline.StageCount() == 0) {
        context.textureWhite = 0xFFFFFFFFu; // no stage: the diffuse colour throughout
    } else {
        const D3DStageOps& stage = pipeline.Stage(0);
        const Role colour = OperationRole(stage.colourOp, stage.colourArg1, stage.colourArg2);
        // Without an alpha operation the alpha stays the current one, the diffuse's.
        const Role alpha = stage.alphaOp == D3DTOP_DISABLE
                               ? Role::Diffuse
                               : OperationRole(stage.alphaOp, stage.alphaArg1, stage.alphaArg2);
        if (colour == Role::Other || alpha == Role::Other)
            return std::nullopt;
        for (const auto& [role, mask] : {std::pair{colour, 0x00FFFFFFu}, std::pair{alpha, 0xFF000000u}}) {
            if (role == Role::Texture)
                context.diffuseWhite |= mask;
            else if (role == Role::Diffuse)
                context.textureWhite |= mask;
        }
        if (samplers[0])
            context.sampler = &*samplers[0];
    }
    if (target.layout.IsArgb8888())
        PickTexture<TargetArgb8888>(context, kernel.mPoint, kernel.mLinear);
    else if (target.layout.IsRgb565())
        PickTexture<TargetRgb565>(context, kernel.mPoint, kernel.mLinear);
    else
        PickTexture<TargetAny>(context, kernel.mPoint, kernel.mLinear);
    return kernel;
}

} // namespace Platform
