// StretchBlt of MemoryImage and its nearest-pixel path.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "graphics/image/AsMemoryImage.h"
#include "graphics/image/BlitFilteredSameSize.h"
#include "graphics/image/ClipStretchRects.h"
#include "graphics/image/LaneTail.h"
#include "graphics/image/MemoryImage.h"
#include "graphics/image/MemoryImageStretchBatch.h"
#include "graphics/image/PixelBlend.h"
#include "graphics/image/PixelLanes.h"
#include "graphics/image/SourceWords.h"
#include "graphics/image/WhiteLanesAvx2.h"
#include "graphics/types/ClampedColor.h"
#include "graphics/types/Rect.h"

namespace Tandry {

namespace {

using PixelLanes::kLanes;
using PixelLanes::U32x8;

// Unstretched nearest-pixel blits from one source onto one destination array:
// each part is a clipped destination rectangle and the source word at its top
// left. The arrays are looked up once for all the parts.
struct UnstretchedJob {
    uint32_t* bits;
    int pitch;
    // The number of words in the destination and in the source.
    size_t destCount;
    int srcPitch;
    size_t srcCount;
    const MemoryImageStretchBatch::Part* parts;
    size_t partCount;
};

// The white blend of eight pixels without a branch: glyph edges over text
// already drawn mix transparent, translucent and opaque pixels in every
// group, so the shortcuts for groups of one kind would mostly be
// mispredicted. Over an opaque pixel the quotient is the source alpha, over a
// transparent one 255, as the shortcuts give. The alpha product fits 16 bits.
// A transparent source lane needs no select to keep its pixel: its result
// alpha is the pixel's, its share 0, and a mix at share 0 gives each channel
// back whole. Its quotient is 0 / max(da, 1), never 0 / 0.
TANDRY_LANE_INLINE U32x8 WhiteBlend(const U32x8& d, const U32x8& s)
{
    using namespace PixelLanes;
    const U32x8 a = s >> 24;
    const U32x8 da = d >> 24;
    const U32x8 newA = da + PixelBlend::Div255(MulHalves(255 - da, a));
    const U32x8 share = Quotient(a * 255, newA - IsZero(newA));
    return newA << 24 | PixelBlend::MixSplitBlue(d, s, share);
}

// Eight pixels through the white blend; a transparent source pixel leaves
// its pixel alone, so eight of them are skipped. Text is mostly drawn onto an
// opaque frame: over eight opaque pixels the result alpha is 255 and the
// share the source alpha, which spares the division.
TANDRY_LANE_INLINE void WhiteLanes(uint32_t* d, const U32x8& source)
{
    using namespace PixelLanes;
    if (AllZero(source >> 24))
        return;
    const U32x8 below = Load(d);
    Store(d, AllZero(~below & 0xFF000000u) ? PixelBlend::BlitOntoOpaque(below, source) : WhiteBlend(below, source));
}

// Each row eight pixels at a time. The tail of fewer than eight goes through
// the same eight-lane blend with the source lanes past the row made
// transparent, which leaves their pixels as they are: read and written in
// place where eight words are left in both arrays (narrow glyphs are mostly
// tail, and a copy costs a stalled load), else on copies padded with opaque
// black of which only the tail is written back.
template <class Words>
TANDRY_LANE_INLINE void RunUnstretchedPart(const UnstretchedJob& job, const MemoryImageStretchBatch::Part& part,
                                           const Words& words)
{
    // Locals, so that the stores to the pixels need not reload them.
    const Rect c(part.x, part.y, part.width, part.height);
    uint32_t* const bits = job.bits;
    const size_t pitch = static_cast<size_t>(job.pitch);
    const size_t srcPitch = static_cast<size_t>(job.srcPitch);
    const size_t destCount = job.destCount;
    const size_t srcCount = job.srcCount;
    const size_t srcOrigin = part.srcOrigin;
    const int whole = c.width - c.width % kLanes;
    const size_t tail = static_cast<size_t>(c.width - whole);
    const U32x8 inTail = reinterpret_cast<U32x8>(U32x8{0, 1, 2, 3, 4, 5, 6, 7} < static_cast<uint32_t>(tail));
    for (int r = 0; r < c.height; ++r) {
        const size_t at = static_cast<size_t>(c.y + r) * pitch + static_cast<size_t>(c.x);
        uint32_t* d = bits + at;
        const size_t s = srcOrigin + static_cast<size_t>(r) * srcPitch;
        for (int i = 0; i < whole; i += kLanes)
            WhiteLanes(d + i, words.Lanes(s + static_cast<size_t>(i)));
        if (tail == 0)
            continue;
        const size_t sTail = s + static_cast<size_t>(whole);
        uint32_t* dTail = d + whole;
        if (sTail + kLanes <= srcCount && at + static_cast<size_t>(whole) + kLanes <= destCount) {
            WhiteLanes(dTail, words.Lanes(sTail) & inTail);
            continue;
        }
        uint32_t source[kLanes] = {};
        for (size_t k = 0; k < tail; ++k)
            source[k] = words[sTail + k];
        const U32x8 sourceLanes = PixelLanes::Load(source);
        if (PixelLanes::AllZero(sourceLanes >> 24))
            continue;
        uint32_t below[kLanes] = {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u,
                                  0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
        LaneTail::CopyFew(below, dTail, tail);
        PixelLanes::Store(below, PixelBlend::BlitWhite(PixelLanes::Load(below), sourceLanes));
        LaneTail::CopyFew(dTail, below, tail);
    }
}

// The parts in order: where glyphs overlap, the later one blends over the earlier.
template <class Words>
TANDRY_LANE_INLINE void RunUnstretched(const UnstretchedJob& job, const Words& words)
{
    for (size_t i = 0; i < job.partCount; ++i)
        RunUnstretchedPart(job, job.parts[i], words);
}

TANDRY_SOURCE_WORDS_ENTRY(RunUnstretchedOf, UnstretchedJob, RunUnstretched)

#ifdef TANDRY_WHITE_LANES_AVX2
// RunUnstretched on ARGB words with AVX2. Tails of at most four pixels go two
// rows at a time, as the two halves of one group (most glyphs are eight or
// nine pixels wide: a tail of one then costs half a group instead of one).
// Each group is read, blended and written back before the next is read, and
// its lanes outside the part are written back as they were read, so the
// order of the groups within a part does not change any pixel as long as
// the source is another image. The two halves are written first row first:
// on a destination narrower than four pixels the first half may reach
// pixels of the second row, as they were before.
namespace Avx2Run {

using namespace WhiteLanesAvx2;

TANDRY_AVX2_INLINE __m256i Load(const uint32_t* p)
{
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// The eight pixels at d under eight source words.
TANDRY_AVX2_INLINE void Eight(uint32_t* d, __m256i s)
{
    if (AllTransparent(s))
        return;
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), Blend(Load(d), s));
}

// Four pixels at each of d0 and d1 under the two halves of s.
TANDRY_AVX2_INLINE void TwoHalves(uint32_t* d0, uint32_t* d1, __m256i s)
{
    if (AllTransparent(s))
        return;
    const __m256i out =
        Blend(_mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(d1), reinterpret_cast<const __m128i*>(d0)), s);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d0), _mm256_castsi256_si128(out));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d1), _mm256_extracti128_si256(out, 1));
}

// A tail near the end of either array, on copies padded with transparent
// source words and opaque black pixels, of which only the tail is written back.
TANDRY_AVX2_INLINE void Padded(uint32_t* d, const uint32_t* s, size_t tail)
{
    uint32_t source[kLanes] = {};
    for (size_t k = 0; k < tail; ++k)
        source[k] = s[k];
    uint32_t below[kLanes] = {0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u,
                              0xFF000000u, 0xFF000000u, 0xFF000000u, 0xFF000000u};
    LaneTail::CopyFew(below, d, tail);
    Eight(below, Load(source));
    LaneTail::CopyFew(d, below, tail);
}

__attribute__((target("avx2"))) void RunPart(const UnstretchedJob& job, const MemoryImageStretchBatch::Part& part,
                                             const uint32_t* src)
{
    uint32_t* const bits = job.bits;
    const size_t pitch = static_cast<size_t>(job.pitch);
    const size_t srcPitch = static_cast<size_t>(job.srcPitch);
    const int whole = part.width - part.width % kLanes;
    const int tail = part.width - whole;
    const __m256i inTail = _mm256_cmpgt_epi32(_mm256_set1_epi32(tail), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i inHalves = _mm256_cmpgt_epi32(_mm256_set1_epi32(tail), _mm256_setr_epi32(0, 1, 2, 3, 0, 1, 2, 3));
    bool tailDone = false;
    for (int r = 0; r < part.height; ++r) {
        const size_t at = static_cast<size_t>(part.y + r) * pitch + static_cast<size_t>(part.x);
        const size_t s = part.srcOrigin + static_cast<size_t>(r) * srcPitch;
        for (int i = 0; i < whole; i += kLanes)
            Eight(bits + at + i, Load(src + s + i));
        if (tail == 0)
            continue;
        if (tailDone) {
            tailDone = false;
            continue;
        }
        const size_t dTail = at + static_cast<size_t>(whole);
        const size_t sTail = s + static_cast<size_t>(whole);
        if (tail <= 4 && r + 1 < part.height && dTail + pitch + 4 <= job.destCount
            && sTail + srcPitch + 4 <= job.srcCount) {
            TwoHalves(bits + dTail, bits + dTail + pitch,
                      _mm256_and_si256(_mm256_loadu2_m128i(reinterpret_cast<const __m128i*>(src + sTail + srcPitch),
                                                           reinterpret_cast<const __m128i*>(src + sTail)),
                                       inHalves));
            tailDone = true;
        } else if (dTail + kLanes <= job.destCount && sTail + kLanes <= job.srcCount) {
            Eight(bits + dTail, _mm256_and_si256(Load(src + sTail), inTail));
        } else {
            Padded(bits + dTail, src + sTail, static_cast<size_t>(tail));
        }
    }
}

__attribute__((target("avx2"))) void Run(const UnstretchedJob& job, const uint32_t* src)
{
    for (size_t i = 0; i < job.partCount; ++i)
        RunPart(job, job.parts[i], src);
}

} // namespace Avx2Run
#endif

// Whole pixel positions that advance by exactly one read the source
// rectangle as it is, with no column table and no clamping.
bool IsUnstretched(const Rect& clipped, const DoubleRect& srcF, int srcWidth, int srcHeight)
{
    return srcF.width / clipped.width == 1.0 && srcF.height / clipped.height == 1.0 && srcF.x >= 0
        && srcF.y >= 0 && srcF.x == std::floor(srcF.x) && srcF.y == std::floor(srcF.y)
        && srcF.x + clipped.width <= srcWidth && srcF.y + clipped.height <= srcHeight;
}

// The parts, each inside the destination and the source, then the
// destination marked changed once.
void BlitUnstretched(MemoryImage& dest, MemoryImage& source, const MemoryImageStretchBatch::Part* parts,
                     size_t count)
{
    const UnstretchedJob job{dest.GetBits(),
                             dest.mWidth,
                             static_cast<size_t>(dest.mWidth) * static_cast<size_t>(dest.mHeight),
                             source.mWidth,
                             static_cast<size_t>(source.mWidth) * static_cast<size_t>(source.mHeight),
                             parts,
                             count};
    VisitSourceWords(source, [&](const auto& words) {
#ifdef TANDRY_WHITE_LANES_AVX2
        static const bool avx2 = __builtin_cpu_supports("avx2");
        if constexpr (std::is_same_v<std::decay_t<decltype(words)>, ArgbWords>) {
            if (avx2 && &source != &dest) {
                Avx2Run::Run(job, words.bits);
                return;
            }
        }
#endif
        RunUnstretchedOf(job, words);
    });
    dest.MarkBitsChanged();
}

// The clipped rectangle from source position (x, y), inside the source.
void BlitUnstretched(MemoryImage& dest, MemoryImage& source, const Rect& clipped, int x, int y)
{
    const MemoryImageStretchBatch::Part part{clipped.x, clipped.y, clipped.width, clipped.height,
                                             static_cast<size_t>(y) * source.mWidth + static_cast<size_t>(x)};
    BlitUnstretched(dest, source, &part, 1);
}

// The part of a same-size rectangle left by clipping, when it lies inside
// source (else the general path must handle it).
bool SameSizePart(const MemoryImage& source, const Rect& destRect, const Rect& srcRect, const Rect& clipped,
                  MemoryImageStretchBatch::Part& part)
{
    const int64_t x = int64_t{srcRect.x} + clipped.x - destRect.x;
    const int64_t y = int64_t{srcRect.y} + clipped.y - destRect.y;
    if (x < 0 || y < 0 || x + clipped.width > source.mWidth || y + clipped.height > source.mHeight)
        return false;
    part = {clipped.x, clipped.y, clipped.width, clipped.height,
            static_cast<size_t>(y) * static_cast<size_t>(source.mWidth) + static_cast<size_t>(x)};
    return true;
}

// A rectangle drawn at its own size (the glyphs of bitmap fonts) steps by
// exactly one pixel, so its clipped part maps onto whole source positions
// without the proportional arithmetic; false for the cases the general path
// must handle (another kind of source, a colour, a part outside the source).
bool BlitSameSize(MemoryImage& dest, Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                  const Color& color)
{
    const Rect clipped = Rect::Intersection(destRect, clipRect);
    if (clipped.width <= 0 || clipped.height <= 0)
        return true;
    MemoryImage* source = AsMemoryImage(src);
    if (!source || !ClampedColor(color).IsWhite())
        return false;
    MemoryImageStretchBatch::Part part{};
    if (!SameSizePart(*source, destRect, srcRect, clipped, part))
        return false;
    BlitUnstretched(dest, *source, &part, 1);
    return true;
}

} // namespace

// The draw mode is not used; the filtered path ignores the colour as well.
void MemoryImage::StretchBlt(Image* src, const Rect& destRect, const Rect& srcRect, const Rect& clipRect,
                             const Color& color, int, bool fastStretch)
{
    src->mDrawn = true;
    if (fastStretch && destRect.width == srcRect.width && destRect.height == srcRect.height
        && BlitSameSize(*this, src, destRect, srcRect, clipRect, color))
        return;
    Rect clipped;
    DoubleRect srcF;
    if (!ClipStretchRects(destRect, srcRect, clipRect, clipped, srcF))
        return;
    if (fastStretch)
        StretchBltFast(src, clipped, srcF, color);
    else if (!BlitFilteredSameSize(*this, src, clipped, srcF))
        StretchBltFiltered(src, clipped, srcF);
}

// Only a white colour draws; the destination is marked changed in any case.
void MemoryImage::StretchBltFast(Image* src, const Rect& clipped, const DoubleRect& srcF, const Color& color)
{
    MemoryImage* source = AsMemoryImage(src);
    if (source && ClampedColor(color).IsWhite() && clipped.width > 0 && clipped.height > 0 && source->mWidth > 0
        && source->mHeight > 0) {
        if (IsUnstretched(clipped, srcF, source->mWidth, source->mHeight)) {
            BlitUnstretched(*this, *source, clipped, static_cast<int>(srcF.x), static_cast<int>(srcF.y));
            return;
        }
        uint32_t* bits = GetBits();
        // Positions advance by repeated addition of the step; every row reads
        // the same columns, so they are worked out once, into a table kept
        // per thread. The source part lies inside the source; the limits only
        // guard against rounding.
        const double stepX = srcF.width / clipped.width;
        const double stepY = srcF.height / clipped.height;
        thread_local std::vector<int> columns;
        columns.resize(static_cast<size_t>(clipped.width));
        double sx = srcF.x;
        for (int& column : columns) {
            column = std::clamp(static_cast<int>(sx), 0, source->mWidth - 1);
            sx += stepX;
        }
        VisitSourceWords(*source, [&](const auto& words) {
            double sy = srcF.y;
            for (int r = 0; r < clipped.height; ++r) {
                const int row = std::clamp(static_cast<int>(sy), 0, source->mHeight - 1);
                sy += stepY;
                const size_t base = static_cast<size_t>(row) * source->mWidth;
                uint32_t* d = bits + static_cast<ptrdiff_t>(clipped.y + r) * mWidth + clipped.x;
                for (int j = 0; j < clipped.width; ++j)
                    d[j] = PixelBlend::BlitWhite(d[j], words[base + columns[j]]);
            }
        });
    }
    MarkBitsChanged();
}

MemoryImageStretchBatch::MemoryImageStretchBatch(Image& dest, const Rect& clipRect, const Color& color, int drawMode,
                                                 bool fastStretch)
    : mDest(dest),
      mMemoryDest(typeid(dest) == typeid(MemoryImage) ? static_cast<MemoryImage*>(&dest) : nullptr),
      mClip(clipRect),
      mColor(color),
      mDrawMode(drawMode),
      mFastStretch(fastStretch),
      mGathers(mMemoryDest != nullptr && fastStretch && ClampedColor(color).IsWhite())
{
}

// Each step as MemoryImage::StretchBlt and BlitSameSize take it, with the
// source's class asked once per source instead of once per rectangle.
void MemoryImageStretchBatch::StretchBlt(Image* src, const Rect& destRect, const Rect& srcRect)
{
    if (mGathers && destRect.width == srcRect.width && destRect.height == srcRect.height && src != &mDest) {
        src->mDrawn = true;
        const Rect clipped = Rect::Intersection(destRect, mClip);
        if (clipped.width <= 0 || clipped.height <= 0)
            return;
        if (src != mSource) {
            Flush();
            mSource = src;
            mMemorySource = AsMemoryImage(src);
        }
        if (mMemorySource != nullptr && SameSizePart(*mMemorySource, destRect, srcRect, clipped, mParts[mCount])) {
            if (++mCount == kMaxParts)
                Flush();
            return;
        }
    }
    // The general path may change either image's forms, so the source is
    // looked at afresh after it.
    Flush();
    mSource = nullptr;
    mMemorySource = nullptr;
    mDest.StretchBlt(src, destRect, srcRect, mClip, mColor, mDrawMode, mFastStretch);
}

void MemoryImageStretchBatch::Flush()
{
    if (mCount == 0)
        return;
    const size_t count = mCount;
    mCount = 0;
    BlitUnstretched(*mMemoryDest, *mMemorySource, mParts.data(), count);
}

} // namespace Tandry
