/*
 * Computes, from a Layout's channel masks, the surface words the display's stretch blit, rotated
 * bilinear blit, anti-aliased line and coverage fill should produce. Each public function walks
 * the destination pixels and calls a per-pixel helper that reads the stored word, blends in a
 * source or colour, and writes back through Keep, which trims 16-bit layouts to their low half.
 * Normal blends on 16-bit surfaces go through Blended, Widened and Reduced to work on the 32-bit
 * pixels those words stand for; additive modes work in the surface's own fields and saturate
 * through Table, which throws once an index leaves the display's table range.
 */
#include "graphics/display/DrawnSurfaceReference.h"

#include "graphics/image/RotatedBlitGeometry.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace SurfaceReference {

namespace {

using Tandry::Color;
using Tandry::Rect;

// One colour channel of a layout, red, green or blue.
struct Field {
    uint32_t m;  // mask
    uint32_t s;  // shift
    uint32_t n;  // bit count
    int channel; // 0 red, 1 green, 2 blue
};

// Shift is the mask's trailing-zero count and n its set-bit count: a 565 green mask 0x07E0 gives
// shift 5, 6 bits; masks are taken to be contiguous.
std::vector<Field> FieldsOf(const Layout& l)
{
    const uint32_t masks[3] = {l.red, l.green, l.blue};
    std::vector<Field> fields;
    for (int i = 0; i < 3; ++i) {
        fields.push_back(Field{masks[i], static_cast<uint32_t>(std::countr_zero(masks[i])),
                               static_cast<uint32_t>(std::popcount(masks[i])), i});
    }
    return fields;
}

uint32_t Clamp255(int v)
{
    return static_cast<uint32_t>(std::clamp(v, 0, 255));
}

// The colour as (r, g, b, a), each in 0..255.
struct Col {
    uint32_t v[4];
    // Clamping every component keeps later products within 255 per channel, whatever range the
    // Color holds.
    explicit Col(const Color& c) : v{Clamp255(c.red), Clamp255(c.green), Clamp255(c.blue), Clamp255(c.alpha)} {}
    bool White() const { return v[0] == 255 && v[1] == 255 && v[2] == 255 && v[3] == 255; }
    uint32_t a() const { return v[3]; }
};

// The display's saturating-add table: entry i is min(i, 2^n - 1).
uint32_t Table(const Field& f, uint32_t index)
{
    // For n = 5, max is 31 and valid indexes run 0 to 62; 40 gives 31, and 63 throws, as the
    // display's table has 2 * max + 1 entries.
    const uint32_t max = (1u << f.n) - 1;
    if (index > 2 * max)
        throw std::out_of_range("saturating-add index");
    return std::min(index, max);
}

uint32_t Keep(const Layout& l, uint32_t v)
{
    return l.bits == 16 ? (v & 0xFFFFu) : v;
}

// --- the stretch ---

uint32_t StretchPixel(const Layout& l, uint32_t d, uint32_t s, const Col& c, bool additive, bool& write)
{
    // write goes false for pixels that must be left untouched, so the caller skips the store.
    const std::vector<Field> fields = FieldsOf(l);
    write = true;
    if (!additive) {
        // The source's alpha sits in its top byte.
        const uint32_t sa = s >> 24;
        if (c.White()) {
            if (sa == 0) {
                write = false;
                return d;
            }
            // A white colour adds the source as stored and keeps 256 - sa parts of the
            // destination: at sa = 255 only 1/256 of each field remains.
            const uint32_t ia = 256 - sa;
            uint32_t out = s;
            for (const Field& f : fields)
                out += (((d & f.m) * ia) >> 8) & f.m;
            return out;
        }
        // A tint scales the alpha by the colour's alpha, and each source field by its channel
        // times that alpha over 255.
        const uint32_t a2 = sa * c.a() / 255;
        if (a2 == 0) {
            write = false;
            return d;
        }
        const uint32_t ia = 256 - a2;
        uint32_t out = 0;
        for (const Field& f : fields) {
            const uint32_t k = c.v[f.channel] * c.a() / 255;
            out += (((d & f.m) * ia + (s & f.m) * k) >> 8) & f.m;
        }
        return out;
    }
    // In additive mode a zero source word adds nothing and is skipped.
    if (s == 0) {
        write = false;
        return d;
    }
    uint32_t out = 0;
    for (const Field& f : fields) {
        uint32_t index;
        if (c.White()) {
            // White adds field to field: in 565 red, 20 + 20 gives index 40, which Table saturates
            // to 31.
            index = ((s & f.m) + (d & f.m)) >> f.s;
        } else {
            const uint32_t k = c.v[f.channel] * c.a() / 255;
            index = ((s & f.m) >> f.s) * k / 256 + ((d & f.m) >> f.s);
        }
        out |= Table(f, index) << f.s;
    }
    return out;
}

// --- the rotated blit ---

struct Sums {
    uint32_t A = 0;
    uint32_t Sr = 0;
    uint32_t Sg = 0;
    uint32_t Sb = 0;
};

Sums Sample(const Source& src, const Rect& srcRect, uint32_t u, uint32_t v, bool scaleByAlpha, uint32_t alpha)
{
    const size_t w = static_cast<size_t>(src.width);
    // u and v are 16.16 offsets into srcRect; the integer parts pick the top-left of the 2x2
    // texels, and at() throws if a neighbour lies past the data.
    const size_t at = (static_cast<size_t>(srcRect.y) + (v >> 16)) * w + static_cast<size_t>(srcRect.x) + (u >> 16);
    const uint32_t texel[4] = {src.argb.at(at), src.argb.at(at + 1), src.argb.at(at + w), src.argb.at(at + w + 1)};
    // Forcing the fraction odd keeps it in 1..65535, so neither weight factor is ever zero or
    // 65536.
    const uint32_t fu = (u & 0xFFFE) + 1;
    const uint32_t fv = (v & 0xFFFE) + 1;
    const uint32_t weight[4] = {((65536 - fu) * (65536 - fv)) >> 16, (fu * (65536 - fv)) >> 16,
                                ((65536 - fu) * fv) >> 16, (fu * fv) >> 16};
    Sums s;
    for (int i = 0; i < 4; ++i) {
        // Each texel's alpha is weighted by its share, then scaled by the colour alpha for tinted
        // blends; the channel sums keep each channel at its own byte position, times that alpha.
        uint32_t ai = (weight[i] * (texel[i] >> 24)) >> 16;
        if (scaleByAlpha)
            ai = (ai * alpha) >> 8;
        s.A += ai;
        s.Sb += (texel[i] & 0xFF) * ai;
        s.Sg += (texel[i] & 0xFF00) * ai;
        s.Sr += (texel[i] & 0xFF0000) * ai;
    }
    return s;
}

uint32_t RotatedPixel(const Layout& l, uint32_t d, const Sums& s, const Col& c, bool additive, bool rgbOrdered)
{
    const std::vector<Field> fields = FieldsOf(l);
    const Field& R = fields[0];
    const Field& G = fields[1];
    const Field& B = fields[2];
    if (additive) {
        const uint32_t kR = c.v[0] * c.a() / 255, kG = c.v[1] * c.a() / 255, kB = c.v[2] * c.a() / 255;
        // Red's sum already reaches the top byte, so it is shifted to field width before the
        // multiply by kR to stay within 32 bits; green's and blue's products still fit and are
        // shifted after.
        const uint32_t red = Table(R, (((s.Sr >> (32 - R.n)) * kR) >> 8) + ((d & R.m) >> R.s)) << R.s;
        const uint32_t green = Table(G, ((s.Sg * kG) >> (32 - G.n)) + ((d & G.m) >> G.s)) << G.s;
        const uint32_t blue = Table(B, ((s.Sb * kB) >> (24 - B.n)) + ((d & B.m) >> B.s)) << B.s;
        return red | green | blue;
    }
    // 16-bit surfaces blend the 32-bit pixels they stand for.
    if (l.bits == 16) {
        // Non-additive 16-bit blending runs this function again on the wide layout, always as an
        // RGB-ordered white or tinted blend.
        return Blended(l, d, [&](const Layout& wide, uint32_t w) { return RotatedPixel(wide, w, s, c, false, true); });
    }
    // The destination keeps 256 - A parts, A being the summed sample alpha.
    const uint32_t ia = 256 - s.A;
    if (c.White() && rgbOrdered) {
        // For ordered white pixels each channel is a byte: the weighted sum divided by 256 plus
        // the scaled destination byte.
        const uint32_t SR = s.Sr >> 16, SG = s.Sg >> 8, SB = s.Sb;
        const uint32_t red = SR / 256 + ((d >> 16) & 255) * ia / 256;
        const uint32_t green = SG / 256 + ((d >> 8) & 255) * ia / 256;
        const uint32_t blue = SB / 256 + (d & 255) * ia / 256;
        return red << 16 | green << 8 | blue;
    }
    uint32_t red, green, blue;
    if (c.White()) {
        blue = (s.Sb >> (16 - B.n)) << B.s;
        green = (s.Sg >> (24 - G.n)) << G.s;
        red = (s.Sr >> (32 - R.n)) << R.s;
    } else {
        // A tint drops 8 bits first and multiplies by channel + 1, so a 255 channel multiplies by
        // 256.
        blue = (((s.Sb >> 8) * (c.v[2] + 1)) >> (16 - B.n)) << B.s;
        green = (((s.Sg >> 8) * (c.v[1] + 1)) >> (24 - G.n)) << G.s;
        red = (((s.Sr >> 8) * (c.v[0] + 1)) >> (32 - R.n)) << R.s;
    }
    return (red + ((((d & R.m) * ia) >> 8) & R.m)) | (green + ((((d & G.m) * ia) >> 8) & G.m))
        | (blue + ((((d & B.m) * ia) >> 8) & B.m));
}

// --- the anti-aliased line and the coverage fill ---

uint32_t ColourValue(const Layout& l, const Col& c)
{
    uint32_t col = 0;
    for (const Field& f : FieldsOf(l))
        col |= ((c.v[f.channel] * f.m) >> 8) & f.m;
    return col;
}

uint32_t BlendByMask(const Layout& l, uint32_t d, uint32_t col, uint32_t w)
{
    uint32_t out = 0;
    for (const Field& f : FieldsOf(l))
        out |= ((((d & f.m) * (256 - w) + (col & f.m) * w) >> 8) & f.m);
    return out;
}

uint32_t LineBlend(uint32_t d, uint32_t col, uint32_t w)
{
    // Red and blue share one lane product because each 8-bit field times at most 256 stays within
    // the 16 bits up to the next field.
    const uint32_t rb = (((d & 0xFF00FF) * (256 - w) + (col & 0xFF00FF) * w) >> 8) & 0xFF00FF;
    const uint32_t g = (((d & 0xFF00) * (256 - w) + (col & 0xFF00) * w) >> 8) & 0xFF00;
    return rb | g;
}

// The soft-edged blends: 16-bit surfaces blend the 32-bit pixels they stand
// for with the colour of 8-bit fields, the line's on 32 bits in lanes.
uint32_t SoftBlend(const Layout& l, uint32_t d, const Col& c, uint32_t w, bool line)
{
    // The colour word is built in the layout Blended passes in, so the fields match the widened
    // destination word.
    return Blended(l, d, [&](const Layout& blended, uint32_t wide) {
        const uint32_t col = ColourValue(blended, c);
        return line ? LineBlend(wide, col, w) : BlendByMask(blended, wide, col, w);
    });
}

} // namespace

void Stretch(Surface& dest, const Source& src, const Rect& clipped, const Tandry::DoubleRect& srcF,
             const Color& color, int drawMode, bool mirrored)
{
    const Col c(color);
    const bool additive = drawMode != 0;
    // 16-bit surfaces blend the 32-bit pixels they stand for; they add in their own fields.
    const Layout& blended = dest.layout.bits == 16 && !additive ? kWideLayout : dest.layout;
    const int32_t x0 = static_cast<int32_t>(srcF.x * 65536), y0 = static_cast<int32_t>(srcF.y * 65536);
    // 16.16 source steps: 64 source columns over 128 destination ones give 32768, one new column
    // every second pixel.
    const int32_t stepX = static_cast<int32_t>(srcF.width * 65536 / clipped.width);
    const int32_t stepY = static_cast<int32_t>(srcF.height * 65536 / clipped.height);
    for (int j = 0; j < clipped.height; ++j) {
        const int row = (y0 + j * stepY) >> 16;
        for (int i = 0; i < clipped.width; ++i) {
            const int column = (x0 + i * stepX) >> 16;
            const uint32_t s = DisplayWord(blended, src.argb.at(static_cast<size_t>(row) * src.width + column));
            // Mirroring writes the row right to left while reading the source left to right.
            const int dx = mirrored ? clipped.x + clipped.width - 1 - i : clipped.x + i;
            uint32_t& d = dest.At(dx, clipped.y + j);
            bool write = false;
            uint32_t out = 0;
            if (&blended == &dest.layout) {
                out = StretchPixel(dest.layout, d, s, c, additive, write);
            } else {
                out = Reduced(dest.layout, StretchPixel(blended, Widened(dest.layout, d), s, c, false, write));
            }
            if (write)
                d = Keep(dest.layout, out);
        }
    }
}

void Rotated(Surface& dest, const Source& src, float x, float y, const Rect& srcRect, const Rect& clipRect,
             const Color& color, int drawMode, double angle, float centerX, float centerY, bool rgbOrdered)
{
    const Tandry::DoubleRect box = Tandry::RotatedBounds(x, y, srcRect, clipRect, angle, centerX, centerY);
    // An empty or negative clipped box leaves the surface unchanged.
    if (!(box.width > 0 && box.height > 0))
        return;
    const Tandry::RotatedBlitGeometry geometry(x, y, srcRect, angle, centerX, centerY, box);
    const Col c(color);
    const bool additive = drawMode != 0;
    // Sample alphas are scaled by the colour alpha only for a tinted, non-additive blit.
    const bool scale = !additive && !c.White();
    Tandry::RotatedSpan span;
    for (int r = 0; r < geometry.RowCount(); ++r) {
        if (!geometry.Row(r, span))
            continue;
        for (int i = 0; i < span.count; ++i) {
            // u and v advance by the 16.16 cosine and sine steps along the span, wrapping as
            // unsigned values.
            const uint32_t u = static_cast<uint32_t>(span.u) + static_cast<uint32_t>(i) * geometry.CosStep();
            const uint32_t v = static_cast<uint32_t>(span.v) + static_cast<uint32_t>(i) * geometry.SinStep();
            const Sums s = Sample(src, srcRect, u, v, scale, c.a());
            uint32_t& d = dest.At(span.destX + i, span.destY);
            d = Keep(dest.layout, RotatedPixel(dest.layout, d, s, c, additive, rgbOrdered));
        }
    }
}

void LineAA(Surface& dest, double x1, double y1, double x2, double y2, const Color& color, int rowLength)
{
    const Col c(color);
    const auto blend = [&](int px, int py, uint32_t w) {
        // Points off the surface are ignored, so the line may run past its edges.
        if (px < 0 || py < 0 || px >= dest.width || py >= dest.height)
            return;
        // A translucent colour scales the weight by (alpha + 1) / 256.
        if (c.a() < 255)
            w = (w * (c.a() + 1)) >> 8;
        uint32_t& d = dest.At(px, py);
        d = Keep(dest.layout, dest.layout.bits == 32 ? LineBlend(d, ColourValue(dest.layout, c), w)
                                                     : SoftBlend(dest.layout, d, c, w, true));
    };
    int ix1 = static_cast<int>(x1), iy1 = static_cast<int>(y1), ix2 = static_cast<int>(x2), iy2 = static_cast<int>(y2);
    // Swapping the endpoints makes y always increase; step then carries the x direction.
    if (iy1 > iy2) {
        std::swap(x1, x2);
        std::swap(y1, y2);
        std::swap(ix1, ix2);
        std::swap(iy1, iy2);
    }
    int dx = ix2 - ix1;
    const int dy = iy2 - iy1;
    double fdx = x2 - x1;
    const double fdy = y2 - y1;
    int step = 1;
    if (dx < 0) {
        dx = -dx;
        fdx = -fdx;
        step = -1;
    }
    // The start error is the product of the sub-pixel offsets in 16.16, and weight takes 255 minus
    // its top byte: e = 0x8000 gives 127 for the main pixel and 128 for its neighbour.
    uint32_t e = static_cast<uint32_t>(static_cast<int>(std::fabs(x1 - ix1) * std::fabs(y1 - iy1) * 65536));
    const auto weight = [&e]() { return 255 - ((e >> 8) & 0xFF); };
    blend(ix1, iy1, weight());
    int px = ix1, py = iy1;
    // In a shallow line x advances every step and y when the error carries; only the dx - 1 inner
    // pixels are walked, the endpoints being blended separately.
    if (dx >= dy) {
        if (dx >= 1) {
            const uint32_t slope = static_cast<uint32_t>(static_cast<int>(fdy / fdx * 65536));
            for (int i = 0; i < dx - 1; ++i) {
                e += slope;
                if (e >= 0x10000) {
                    e &= 0xFFFF;
                    ++py;
                }
                px += step;
                const uint32_t w = weight();
                blend(px, py, w);
                if (py < dest.height - 1)
                    blend(px, py + 1, 255 - w);
            }
        }
    } else {
        // In a steep line y advances every step and x on carry; the neighbour lies sideways,
        // checked against rowLength instead of the height.
        const uint32_t slope = static_cast<uint32_t>(static_cast<int>(fdx / fdy * 65536));
        for (int i = 0; i < dy - 1; ++i) {
            e += slope;
            if (e >= 0x10000) {
                e &= 0xFFFF;
                px += step;
            }
            ++py;
            const uint32_t w = weight();
            blend(px, py, w);
            if (px < rowLength - 1)
                blend(px + step, py, 255 - w);
        }
    }
    // The end pixel takes the weight left by the final error value.
    blend(ix2, iy2, weight());
}

void CoverageFill(Surface& dest, const std::vector<Tandry::Span>& spans, const Color& color, const uint8_t* coverage,
                  int coverX, int coverY, int coverPitch)
{
    const Col c(color);
    for (const Tandry::Span& span : spans) {
        for (int i = 0; i < span.width; ++i) {
            const int px = span.x + i;
            // The coverage buffer is indexed relative to its own origin and pitch, so it must
            // cover every span pixel.
            const uint32_t cov = coverage[(span.y - coverY) * coverPitch + (px - coverX)];
            // Full coverage at full alpha gives (256 * 255) >> 8 = 255; zero coverage gives 0 at
            // any alpha below 256.
            const uint32_t w = ((cov + 1) * c.a()) >> 8;
            uint32_t& d = dest.At(px, span.y);
            d = Keep(dest.layout, SoftBlend(dest.layout, d, c, w, false));
        }
    }
}

} // namespace SurfaceReference
