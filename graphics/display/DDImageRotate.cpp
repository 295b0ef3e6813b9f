// The rotated blit of a surface image straight into its locked surface: the
// geometry and the bilinear sample are those of memory images, the blend is
// in the surface's own pixel format. One loop over the depth and the source
// reader takes a per-pixel policy, chosen once per call: the general normal
// form (white or coloured), the packed white form of 32-bit layouts in
// display order, and the additive form through the display's saturating-add
// tables. 16-bit surfaces blend normally on their widened fields
// (PixelFields16). Every pixel of a span is written.
#include "graphics/display/DDImage.h"

#include "graphics/display/SurfaceSourceFormat.h"
#include "graphics/image/BilinearSample.h"
#include "graphics/image/FixedWeightSample.h"
#include "graphics/image/PixelFields16.h"
#include "graphics/image/RotatedBlitGeometry.h"
#include "graphics/image/SourceWords.h"
#include "graphics/types/ClampedColor.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace Tandry {

using namespace SurfacePixels;
using BilinearSampling::Sample;

namespace {

// A colour field of the surface: mask, shift and the bit count n.
struct FieldOf {
    uint32_t mask;
    uint32_t shift;
    uint32_t bits;
};

// The sums of a sample are the 16-bit sums of channel × weighted alpha; the
// surface formulas take their top n bits, which is the same as shifting the
// channels' place-value sums.
struct GeneralWhite {
    FieldOf r, g, b;

    uint32_t operator()(uint32_t d, const Sample<uint32_t>& s) const
    {
        const uint32_t ia = 256 - s.alpha;
        return ((s.red >> (16 - r.bits) << r.shift) + ((((d & r.mask) * ia) >> 8) & r.mask))
            | ((s.green >> (16 - g.bits) << g.shift) + ((((d & g.mask) * ia) >> 8) & g.mask))
            | ((s.blue >> (16 - b.bits) << b.shift) + ((((d & b.mask) * ia) >> 8) & b.mask));
    }
};

// Blue is cut to its top 8 bits before the colour product, green and red are not.
struct GeneralColoured {
    FieldOf r, g, b;
    uint32_t red, green, blue; // channel + 1

    uint32_t operator()(uint32_t d, const Sample<uint32_t>& s) const
    {
        const uint32_t ia = 256 - s.alpha;
        return ((((s.red * red) >> (24 - r.bits)) << r.shift) + ((((d & r.mask) * ia) >> 8) & r.mask))
            | ((((s.green * green) >> (24 - g.bits)) << g.shift) + ((((d & g.mask) * ia) >> 8) & g.mask))
            | (((((s.blue >> 8) * blue) >> (16 - b.bits)) << b.shift) + ((((d & b.mask) * ia) >> 8) & b.mask));
    }
};

// A normal combine of 8-bit fields at 16, 8 and 0 on the widened pixels of
// a 16-bit surface, narrowed back.
template <class Combine, class Fields>
struct Widened16 {
    Combine combine;
    Fields fields;

    uint32_t operator()(uint32_t d, const Sample<uint32_t>& s) const
    {
        return fields.Narrow(combine(fields.Widen(d), s));
    }
};

constexpr FieldOf kWideRed{0xFF0000u, 16, 8};
constexpr FieldOf kWideGreen{0xFF00u, 8, 8};
constexpr FieldOf kWideBlue{0xFFu, 0, 8};

// White on 8-bit fields at 16, 8 and 0: red with blue, and green, in two
// words; one pixel or eight. Red's and blue's products stay inside their
// halves (at most 255 x 256), so they are taken half by half.
struct PackedWhite32 {
    template <class V>
    TANDRY_LANE_INLINE V operator()(const V& d, const Sample<V>& s) const
    {
        const V ia = 256 - s.alpha;
        const V rb = ((s.red >> 8) << 16 | (s.blue >> 8)) + ((PixelLanes::MulHalves(d & 0xFF00FFu, ia) >> 8) & 0xFF00FFu);
        const V g = (s.green & 0xFF00u) + ((((d & 0xFF00u) * ia) >> 8) & 0xFF00u);
        return rb | g;
    }
};

// Every mode but 0, whatever the colour (white has factors of 255).
struct Additive {
    AddChannels channels;
    FieldOf r, g, b;
    uint32_t kR, kG, kB;

    uint32_t operator()(uint32_t d, const Sample<uint32_t>& s) const
    {
        const AddChannel* c = channels.c;
        return static_cast<uint32_t>(c[0].table[(((s.red >> (16 - r.bits)) * kR) >> 8) + ((d & r.mask) >> r.shift)])
            << r.shift
            | static_cast<uint32_t>(c[1].table[((s.green * kG) >> (24 - g.bits)) + ((d & g.mask) >> g.shift)])
            << g.shift
            | static_cast<uint32_t>(c[2].table[((s.blue * kB) >> (24 - b.bits)) + ((d & b.mask) >> b.shift)])
            << b.shift;
    }
};

struct RotateJob {
    const Target* target;
    const RotatedBlitGeometry* geometry;
    uint32_t origin;
    uint32_t srcPitch;
    uint32_t alphaScale;
    bool unturned;
};

// A combine written over PixelLanes, which takes eight pixels at once.
template <class Combine>
constexpr bool kLaneCombine = requires(const Combine& c, PixelLanes::U32x8 d, Sample<PixelLanes::U32x8> s) {
    c(d, s);
};

// The weight of the one tap of a sample at a whole place: the fractions are
// made odd, so (65535 x 65535) / 65536.
constexpr uint32_t kWholePlaceTap = 65534;

// The white blend on 32 bits of eight opaque source pixels at a whole place.
// The tap makes a source alpha of 255 weigh 254, so each channel c keeps
// (254 c) / 256 = c - (c > 0) - (c > 128), and a destination channel d adds
// (2 d) / 256, its top bit; nothing carries out of a byte (253 + 1 at most),
// and the top byte ends 0 as the blend leaves it.
TANDRY_LANE_INLINE PixelLanes::U32x8 OpaqueWhite32AtWholePlace(const PixelLanes::U32x8& s, const PixelLanes::U32x8& d)
{
    using PixelLanes::U32x8;
    using PixelLanes::U8x32;
    const U8x32 c = reinterpret_cast<U8x32>(s);
    const U8x32 kept = c + reinterpret_cast<U8x32>(c > 0) + reinterpret_cast<U8x32>(c > 128);
    return (reinterpret_cast<U32x8>(kept) + ((d >> 7) & 0x01010101u)) & 0x00FFFFFFu;
}

// One row of the unturned blit: the weights are fixed along it and the
// samples, taken eight at a time from consecutive words, are combined eight
// at a time where the combine and the depth allow it, else one by one.
// White on 32 bits at a whole place, the way scenes draw their pictures,
// takes eight opaque source pixels through the short form above, and eight
// clear ones (alpha 0, which weighs nothing) leave the destination as the
// blend does, its top byte cleared. Eight pixels that a frame drawn over the
// last one gives again are not stored: a picture redrawn each frame then
// leaves its memory unwritten where it did not change.
template <bool Right, bool Down, class Pixel, class Words, class Combine>
TANDRY_LANE_INLINE void DrawUnturnedRow(const RotateJob& job, const Words& words, const Combine& combine, Pixel* d,
                                        uint32_t at, int count, const BilinearSampling::RowWeights& w)
{
    using BilinearSampling::FixedSample;
    using PixelLanes::kLanes;
    using PixelLanes::U32x8;
    const auto blendEight = [&](int i) TANDRY_LAMBDA_INLINE {
        const Sample<U32x8> s = FixedSample<Right, Down, U32x8>(words, at + i, job.srcPitch, w, job.alphaScale);
        if constexpr (kLaneCombine<Combine> && sizeof(Pixel) == 4) {
            PixelLanes::Store(d + i, combine(PixelLanes::Load(d + i), s));
        } else {
            for (int k = 0; k < kLanes; ++k)
                d[i + k] = static_cast<Pixel>(
                    combine(uint32_t{d[i + k]}, Sample<uint32_t>{s.alpha[k], s.red[k], s.green[k], s.blue[k]}));
        }
    };
    int i = 0;
    if constexpr (!Right && !Down && std::is_same_v<Combine, PackedWhite32> && sizeof(Pixel) == 4) {
        if (job.alphaScale == 256 && w.topLeft == kWholePlaceTap) {
            for (; i + kLanes <= count; i += kLanes) {
                const U32x8 s = words.Lanes(at + i);
                const U32x8 alpha = s & 0xFF000000u;
                if (PixelLanes::AllSet(PixelLanes::IsEqual(alpha, PixelLanes::Splat(0xFF000000u)))) {
                    PixelLanes::Store(d + i, OpaqueWhite32AtWholePlace(s, PixelLanes::Load(d + i)));
                } else if (PixelLanes::AllZero(alpha)) {
                    const U32x8 under = PixelLanes::Load(d + i);
                    if (!PixelLanes::AllZero(under & 0xFF000000u))
                        PixelLanes::Store(d + i, under & 0x00FFFFFFu);
                } else {
                    blendEight(i);
                }
            }
        }
    }
    for (; i + kLanes <= count; i += kLanes)
        blendEight(i);
    for (; i < count; ++i)
        d[i] = static_cast<Pixel>(combine(uint32_t{d[i]}, FixedSample<Right, Down, uint32_t>(words, at + i, job.srcPitch,
                                                                                             w, job.alphaScale)));
}

template <class Pixel, class Words, class Combine>
TANDRY_LANE_INLINE void DrawUnturned(const RotateJob& job, const Words& words, const Combine& combine)
{
    using namespace BilinearSampling;
    const RotatedBlitGeometry& geometry = *job.geometry;
    RotatedSpan span;
    for (int r = 0; r < geometry.RowCount(); ++r) {
        if (!geometry.Row(r, span))
            continue;
        Pixel* d = job.target->At<Pixel>(span.destX, span.destY);
        ForUnturnedRow(span, job.origin, job.srcPitch,
                       [&]<bool Right, bool Down>(uint32_t at, const RowWeights& w) TANDRY_LAMBDA_INLINE {
                           DrawUnturnedRow<Right, Down>(job, words, combine, d, at, span.count, w);
                       });
    }
}

// The white blit onto 8-bit fields in display order, unturned: the most
// common draw of a 2D frame, compiled for AVX2 and for the baseline.
template <class Words>
TANDRY_LANE_INLINE void PackedWhite32Unturned(const RotateJob& job, const Words& words)
{
    DrawUnturned<uint32_t>(job, words, PackedWhite32());
}

TANDRY_SOURCE_WORDS_ENTRY(RunPackedWhite32Unturned, RotateJob, PackedWhite32Unturned)

// Draws pixels first .. count - 1 of a turned span whose first sample lies at (u, v), one by one.
template <class Pixel, class Words, class Combine>
TANDRY_LANE_INLINE void DrawTurnedPixels(const RotateJob& job, const Words& words, const Combine& combine, Pixel* d,
                                         uint32_t u, uint32_t v, int first, int count)
{
    const RotatedBlitGeometry& geometry = *job.geometry;
    const uint32_t du = static_cast<uint32_t>(geometry.CosStep());
    const uint32_t dv = static_cast<uint32_t>(geometry.SinStep());
    u += static_cast<uint32_t>(first) * du;
    v += static_cast<uint32_t>(first) * dv;
    for (int i = first; i < count; ++i, u += du, v += dv) {
        const Sample<uint32_t> s = BilinearSampling::Bilinear(words, job.origin, job.srcPitch, u, v, job.alphaScale);
        d[i] = static_cast<Pixel>(combine(d[i], s));
    }
}

// Runs span(destination of its first pixel, u, v, count) for every span of a turned blit.
template <class Pixel, class Span>
TANDRY_LANE_INLINE void ForTurnedSpans(const RotateJob& job, const Span& span)
{
    const RotatedBlitGeometry& geometry = *job.geometry;
    RotatedSpan row;
    for (int r = 0; r < geometry.RowCount(); ++r) {
        if (geometry.Row(r, row))
            span(job.target->At<Pixel>(row.destX, row.destY), static_cast<uint32_t>(row.u),
                 static_cast<uint32_t>(row.v), row.count);
    }
}

template <class Pixel, class Words, class Combine>
void DrawRotated(const RotateJob& job, const Words& words, const Combine& combine)
{
    if (job.unturned) {
        DrawUnturned<Pixel>(job, words, combine);
        return;
    }
    ForTurnedSpans<Pixel>(job, [&](Pixel* d, uint32_t u, uint32_t v, int count) {
        DrawTurnedPixels(job, words, combine, d, u, v, 0, count);
    });
}

// The white blit onto 8-bit fields in display order, turned: eight samples
// at a time, lane k at the step's k-th multiple from the group's first (the
// same sums as one after another, the steps adding up modulo 2^32 alike),
// and the span's last pixels one by one.
template <class Words>
TANDRY_LANE_INLINE void PackedWhite32Turned(const RotateJob& job, const Words& words)
{
    using PixelLanes::kLanes;
    using PixelLanes::U32x8;
    const uint32_t du = static_cast<uint32_t>(job.geometry->CosStep());
    const uint32_t dv = static_cast<uint32_t>(job.geometry->SinStep());
    const U32x8 lane{0, 1, 2, 3, 4, 5, 6, 7};
    ForTurnedSpans<uint32_t>(job, [&](uint32_t* d, uint32_t u, uint32_t v, int count) TANDRY_LAMBDA_INLINE {
        U32x8 lu = u + lane * du;
        U32x8 lv = v + lane * dv;
        int i = 0;
        for (; i + kLanes <= count; i += kLanes, lu += du * kLanes, lv += dv * kLanes) {
            const Sample<U32x8> s = BilinearSampling::Bilinear(words, job.origin, job.srcPitch, lu, lv, job.alphaScale);
            PixelLanes::Store(d + i, PackedWhite32()(PixelLanes::Load(d + i), s));
        }
        DrawTurnedPixels(job, words, PackedWhite32(), d, u, v, i, count);
    });
}

TANDRY_SOURCE_WORDS_ENTRY(RunPackedWhite32Turned, RotateJob, PackedWhite32Turned)

template <class Words, class Combine>
void DrawDepth(const RotateJob& job, const Words& words, const Combine& combine)
{
    if (job.target->bitsPerPixel == 32)
        DrawRotated<uint32_t>(job, words, combine);
    else
        DrawRotated<uint16_t>(job, words, combine);
}

FieldOf Field(uint32_t mask, int32_t shift, int32_t bits)
{
    return FieldOf{mask, static_cast<uint32_t>(shift), static_cast<uint32_t>(bits)};
}

} // namespace

void DDImage::SurfaceBltRotated(Image* src, float x, float y, const Rect& srcRect, const Rect& clipRect,
                                const Color& color, int drawMode, double angle, float centerX, float centerY)
{
    src->mDrawn = true;
    if (mNoDraw)
        return;
    // Angles and places come from scene data; what is not a number draws nothing.
    if (!std::isfinite(angle) || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(centerX)
        || !std::isfinite(centerY))
        return;
    const DoubleRect box = RotatedBounds(x, y, srcRect, clipRect, angle, centerX, centerY);
    if (!(box.width > 0 && box.height > 0))
        return;
    auto* source = dynamic_cast<MemoryImage*>(src);
    if (source == nullptr) {
        if (mSurface != nullptr)
            FreeMemoryCopies();
        return;
    }
    // The samples stay inside the source rectangle, which must lie inside the source.
    if (srcRect.x < 0 || srcRect.y < 0 || srcRect.width > source->mWidth - srcRect.x
        || srcRect.height > source->mHeight - srcRect.y)
        return;
    // The saturating-add tables and the channel layout are the display's.
    if (mDDInterface == nullptr)
        return;
    source->ScanAlpha();
    const RotatedBlitGeometry geometry(x, y, srcRect, angle, centerX, centerY, box);

    Target t;
    if (!LockForDrawing(t))
        return;
    if (t.Drawable()) {
        const DDInterface& display = *mDDInterface;
        const ClampedColor c(color);
        const bool white = c.IsWhite();
        const bool additive = drawMode != 0;
        const RotateJob job{&t, &geometry,
                            static_cast<uint32_t>(srcRect.y) * static_cast<uint32_t>(source->mWidth)
                                + static_cast<uint32_t>(srcRect.x),
                            static_cast<uint32_t>(source->mWidth), !additive && !white ? c.alpha : 256u,
                            geometry.Unturned() && UnturnedBlitFastPath().load(std::memory_order_relaxed)};
        const FieldOf r = Field(t.red, display.mRedShift, display.mRedBits);
        const FieldOf g = Field(t.green, display.mGreenShift, display.mGreenBits);
        const FieldOf b = Field(t.blue, display.mBlueShift, display.mBlueBits);
        const bool ordered = gDisplayRGBOrdered.load(std::memory_order_relaxed);
        VisitSourceWords(*source, [&](const auto& words) {
            if (additive) {
                const ColourFactors k(c);
                DrawDepth(job, words, Additive{SaturatingChannels(t, display), r, g, b, k.red, k.green, k.blue});
            } else if (t.bitsPerPixel == 16) {
                const GeneralColoured coloured{kWideRed, kWideGreen, kWideBlue, c.red + 1u, c.green + 1u, c.blue + 1u};
                WithFields16(t.red, t.green, t.blue, [&](auto fields) {
                    using Fields = decltype(fields);
                    if (white)
                        DrawRotated<uint16_t>(
                            job, words, Widened16<GeneralWhite, Fields>{{kWideRed, kWideGreen, kWideBlue}, fields});
                    else
                        DrawRotated<uint16_t>(job, words, Widened16<GeneralColoured, Fields>{coloured, fields});
                });
            } else if (!white) {
                DrawDepth(job, words, GeneralColoured{r, g, b, c.red + 1u, c.green + 1u, c.blue + 1u});
            } else if (ordered) {
                if (job.unturned)
                    RunPackedWhite32Unturned(job, words);
                else
                    RunPackedWhite32Turned(job, words);
            } else {
                DrawDepth(job, words, GeneralWhite{r, g, b});
            }
        });
    }
    UnlockSurface();
}

} // namespace Tandry
