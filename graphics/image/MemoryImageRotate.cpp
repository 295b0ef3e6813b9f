// BltRotated of MemoryImage: bilinear sampling in 16.16 along each row of the
// rotated box, combined normally or additively, white or coloured, from ARGB
// or palettised sources. The eight variants share the geometry and the
// sampling and differ only in the combining step and the source reader. The
// per-pixel steps are templates over PixelLanes, run eight pixels at a time.
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "graphics/image/BilinearSample.h"
#include "graphics/image/ClearSampleBox.h"
#include "graphics/image/FixedWeightSample.h"
#include "graphics/image/MemoryImage.h"
#include "graphics/image/PixelBlend.h"
#include "graphics/image/PixelLanes.h"
#include "graphics/image/RotatedBlitGeometry.h"
#include "graphics/image/SaturationTable.h"
#include "graphics/image/SourceWords.h"
#include "graphics/types/ClampedColor.h"

namespace Tandry {

namespace {

using PixelLanes::kLanes;
using PixelLanes::U32x8;
using namespace BilinearSampling;

template <class V>
TANDRY_LANE_INLINE V BlendChannel(const V& d, const V& m, const V& da, const V& rest, const V& n, int shift)
{
    return PixelLanes::Quotient(m * 256 + ((((d >> shift) & 255) * da) >> 8) * rest, n) << shift;
}

// Lays colour (r, g, b) at alpha a (1..255) over d. Nearly opaque samples
// replace the pixel outright.
template <class V>
TANDRY_LANE_INLINE V NormalCombine(const V& d, const V& a, const V& r, const V& g, const V& b)
{
    using namespace PixelLanes;
    const V opaque = 0xFF000000u | r << 16 | g << 8 | b;
    const auto nearlyOpaque = IsAbove(a, 250);
    // The division below is needed only where some sample blends.
    if (AllSet(nearlyOpaque))
        return opaque;
    const V da = d >> 24;
    const V rest = 256 - a;
    V n = 256 - (((256 - da) * rest) >> 8);
    // Lanes of alpha 0, which are not written, must not divide by 0.
    n |= IsZero(n) & 1;
    const V blended = (n - 1) << 24 | BlendChannel(d, r, da, rest, n, 16) | BlendChannel(d, g, da, rest, n, 8)
        | BlendChannel(d, b, da, rest, n, 0);
    return Select(nearlyOpaque, opaque, blended);
}

struct NormalWhite {
    template <class V>
    TANDRY_LANE_INLINE V operator()(const V& d, const Sample<V>& s) const
    {
        return NormalCombine(d, s.alpha, s.red >> 8, s.green >> 8, s.blue >> 8);
    }
};

// Red is scaled from the full sum, green and blue from the rounded-down mean.
struct NormalColoured {
    explicit NormalColoured(const ClampedColor& c) : red(c.red + 1), green(c.green + 1), blue(c.blue + 1) {}
    template <class V>
    TANDRY_LANE_INLINE V operator()(const V& d, const Sample<V>& s) const
    {
        return NormalCombine(d, s.alpha, (s.red * red) >> 16, ((s.green >> 8) * green) >> 8,
                             ((s.blue >> 8) * blue) >> 8);
    }
    uint32_t red, green, blue;
};

struct AdditiveWhite {
    template <class V>
    TANDRY_LANE_INLINE V operator()(const V& d, const Sample<V>& s) const
    {
        return PixelBlend::AddSaturated(d, s.red >> 8, s.green >> 8, s.blue >> 8, saturation);
    }
    Saturation saturation;
};

struct AdditiveColoured {
    AdditiveColoured(const ClampedColor& c, const Saturation& s)
        : saturation(s), red(c.alpha * c.red / 255), green(c.alpha * c.green / 255), blue(c.alpha * c.blue / 255)
    {
    }
    template <class V>
    TANDRY_LANE_INLINE V operator()(const V& d, const Sample<V>& s) const
    {
        return PixelBlend::AddSaturated(d, ((s.red >> 8) * red) >> 8, (s.green * green) >> 16,
                                        (s.blue * blue) >> 16, saturation);
    }
    Saturation saturation;
    uint32_t red, green, blue;
};

enum class RotateKind { NormalWhite, NormalColoured, AdditiveWhite, AdditiveColoured };

struct RotateJob {
    uint32_t* bits;
    int pitch;
    uint32_t origin;
    uint32_t srcPitch;
    const RotatedBlitGeometry* geometry;
    RotateKind kind;
    ClampedColor color;
    Saturation saturation;
    bool unturned;
    // The source's alpha run table when clear stretches may be skipped, else null.
    const uint8_t* runs;
};

// With a colour other than white the normal variant scales the weighted
// alphas by the colour alpha.
uint32_t AlphaScale(const RotateJob& job)
{
    return job.kind == RotateKind::NormalColoured ? job.color.alpha : 256;
}

// Eight opaque texels weighed by 65534 / 65536 and written opaque: each
// channel (c * 254) >> 8 under alpha 255.
TANDRY_LANE_INLINE U32x8 OpaqueAtWholePlace(const U32x8& texels)
{
    using PixelLanes::MulHalves;
    const U32x8 weight = PixelLanes::Splat(254);
    const U32x8 redBlue = PixelLanes::HighBytes(MulHalves(texels & 0x00FF00FFu, weight));
    const U32x8 green = MulHalves((texels >> 8) & 255u, weight) & 0xFF00u;
    return 0xFF000000u | redBlue | green;
}

// One row of the unturned blit: the weights are fixed along it and the
// samples read consecutive words. Eight pixels that all take nothing are left
// as they are, as the general loop leaves each of them.
template <bool Right, bool Down, class Words, class Combine>
TANDRY_LANE_INLINE void DrawUnturnedRow(const Words& words, const Combine& combine, uint32_t* d, uint32_t at,
                                        uint32_t srcPitch, int count, const RowWeights& w, uint32_t alphaScale)
{
    // At a whole place the one tap weighs its texel by 65534 / 65536: an
    // opaque texel leaves alpha 254 and every channel (c * 254) >> 8, which
    // the white blit writes opaque without reading the pixel. Eight opaque
    // texels in a row, the bulk of a backdrop, are written straight.
    [[maybe_unused]] const bool wholeWhite =
        std::is_same_v<Combine, NormalWhite> && w.topLeft == 65534 && alphaScale == 256;
    int i = 0;
    for (; i + kLanes <= count; i += kLanes) {
        if constexpr (!Right && !Down) {
            if (wholeWhite) {
                const U32x8 texels = WordsFrom(words, at + i, U32x8{});
                if (PixelLanes::AllSet(PixelLanes::IsAbove(texels, 0xFEFFFFFFu))) {
                    PixelLanes::Store(d + i, OpaqueAtWholePlace(texels));
                    continue;
                }
            }
        }
        const Sample<U32x8> s = FixedSample<Right, Down, U32x8>(words, at + i, srcPitch, w, alphaScale);
        if (PixelLanes::AllZero(s.alpha))
            continue;
        const U32x8 dest = PixelLanes::Load(d + i);
        PixelLanes::Store(d + i, PixelLanes::Select(PixelLanes::IsZero(s.alpha), dest, combine(dest, s)));
    }
    for (; i < count; ++i) {
        const Sample<uint32_t> s = FixedSample<Right, Down, uint32_t>(words, at + i, srcPitch, w, alphaScale);
        if (s.alpha != 0)
            d[i] = combine(d[i], s);
    }
}

template <class Words, class Combine>
TANDRY_LANE_INLINE void DrawUnturned(const RotateJob& job, const Words& words, const Combine& combine)
{
    const uint32_t alphaScale = AlphaScale(job);
    const RotatedBlitGeometry& geometry = *job.geometry;
    RotatedSpan span;
    for (int r = 0; r < geometry.RowCount(); ++r) {
        if (!geometry.Row(r, span))
            continue;
        uint32_t* d = job.bits + static_cast<ptrdiff_t>(span.destY) * job.pitch + span.destX;
        ForUnturnedRow(span, job.origin, job.srcPitch,
                       [&]<bool Right, bool Down>(uint32_t at, const RowWeights& w) TANDRY_LAMBDA_INLINE {
                           DrawUnturnedRow<Right, Down>(words, combine, d, at, job.srcPitch, span.count, w, alphaScale);
                       });
    }
}

template <class Words, class Combine>
TANDRY_LANE_INLINE void DrawRotated(const RotateJob& job, const Words& words, const Combine& combine)
{
    const RotatedBlitGeometry& geometry = *job.geometry;
    if (job.unturned) {
        DrawUnturned(job, words, combine);
        return;
    }
    const uint32_t alphaScale = AlphaScale(job);
    const uint32_t du = static_cast<uint32_t>(geometry.CosStep());
    const uint32_t dv = static_cast<uint32_t>(geometry.SinStep());
    const U32x8 steps{0, 1, 2, 3, 4, 5, 6, 7};
    RotatedSpan span;
    for (int r = 0; r < geometry.RowCount(); ++r) {
        if (!geometry.Row(r, span))
            continue;
        uint32_t* d = job.bits + static_cast<ptrdiff_t>(span.destY) * job.pitch + span.destX;
        uint32_t u = static_cast<uint32_t>(span.u);
        uint32_t v = static_cast<uint32_t>(span.v);
        int i = 0;
        for (; i + kLanes <= span.count; i += kLanes, u += kLanes * du, v += kLanes * dv) {
            if (job.runs != nullptr
                && ClearSampleBox(words, job.runs, job.origin, job.srcPitch, u, v, u + (kLanes - 1) * du,
                                  v + (kLanes - 1) * dv))
                continue;
            const U32x8 dest = PixelLanes::Load(d + i);
            const Sample<U32x8> s = Bilinear(words, job.origin, job.srcPitch, u + steps * du, v + steps * dv,
                                             alphaScale);
            PixelLanes::Store(d + i, PixelLanes::Select(PixelLanes::IsZero(s.alpha), dest, combine(dest, s)));
        }
        if (i == span.count)
            continue;
        const uint32_t last = static_cast<uint32_t>(span.count - 1 - i);
        if (job.runs != nullptr
            && ClearSampleBox(words, job.runs, job.origin, job.srcPitch, u, v, u + last * du, v + last * dv))
            continue;
        for (; i < span.count; ++i, u += du, v += dv) {
            const Sample<uint32_t> s = Bilinear(words, job.origin, job.srcPitch, u, v, alphaScale);
            if (s.alpha != 0)
                d[i] = combine(d[i], s);
        }
    }
}

template <class Words>
TANDRY_LANE_INLINE void RunRotate(const RotateJob& job, const Words& words)
{
    switch (job.kind) {
    case RotateKind::NormalWhite:
        DrawRotated(job, words, NormalWhite());
        break;
    case RotateKind::NormalColoured:
        DrawRotated(job, words, NormalColoured(job.color));
        break;
    case RotateKind::AdditiveWhite:
        DrawRotated(job, words, AdditiveWhite{job.saturation});
        break;
    case RotateKind::AdditiveColoured:
        DrawRotated(job, words, AdditiveColoured(job.color, job.saturation));
        break;
    }
}

// Every loop of the rotated blit, compiled for AVX2 and for the baseline.
TANDRY_SOURCE_WORDS_ENTRY(RunRotateOf, RotateJob, RunRotate)

// The run table tells clear stretches only while it matches the words the
// blit reads: not when the blit writes into its own source, and not when
// getting it would rescan stale alpha flags (as the blits' run paths). A
// source without a transparent pixel has no clear stretch to find, and one
// whose pixels cannot be read has no table to build.
const uint8_t* ClearRunsOf(MemoryImage& source, const MemoryImage& destination)
{
    if (&source == &destination || !ClearSampleSkip().load(std::memory_order_relaxed) || !source.mHasTrans
        || (source.mAlphaDirty && !source.mForced))
        return nullptr;
    if (!(source.mColorIndices && source.mColorTable) && source.GetBits() == nullptr)
        return nullptr;
    return source.GetAlphaRunTable();
}

} // namespace

std::atomic<bool>& ClearSampleSkip()
{
    static std::atomic<bool> on{true};
    return on;
}

// Draw mode 0 draws normally, every other mode additively.
void MemoryImage::BltRotated(Image* src, float x, float y, const Rect& srcRect, const Rect& clipRect,
                             const Color& color, int drawMode, double angle, float centerX, float centerY)
{
    src->mDrawn = true;
    const DoubleRect box = RotatedBounds(x, y, srcRect, clipRect, angle, centerX, centerY);
    if (!(box.width > 0 && box.height > 0))
        return;
    auto* source = dynamic_cast<MemoryImage*>(src);
    if (!source)
        return;

    const RotatedBlitGeometry geometry(x, y, srcRect, angle, centerX, centerY, box);
    const bool unturned = geometry.Unturned() && UnturnedBlitFastPath().load(std::memory_order_relaxed);
    const ClampedColor c(color);
    const RotateKind kind = drawMode == 0 ? (c.IsWhite() ? RotateKind::NormalWhite : RotateKind::NormalColoured)
                                          : (c.IsWhite() ? RotateKind::AdditiveWhite : RotateKind::AdditiveColoured);
    const RotateJob job{GetBits(),
                        mWidth,
                        static_cast<uint32_t>(srcRect.y) * static_cast<uint32_t>(source->mWidth)
                            + static_cast<uint32_t>(srcRect.x),
                        static_cast<uint32_t>(source->mWidth),
                        &geometry,
                        kind,
                        c,
                        SaturationOf(mApp),
                        unturned,
                        unturned ? nullptr : ClearRunsOf(*source, *this)};
    VisitSourceWords(*source, [&job](const auto& words) { RunRotateOf(job, words); });
    MarkBitsChanged();
}

} // namespace Tandry
