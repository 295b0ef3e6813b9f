/*
 * Models, on 32-bit words, what the surface drawing routines store: plain, mirrored and additive
 * blits, compositing under a colour, and rectangle fills and lines, plain or additive. A Layout
 * gives the masks and depth, and ChannelsOf turns the masks into shifts and widths. DisplayWord
 * turns an ARGB source pixel into a premultiplied word of a layout, and each per-pixel formula
 * works on the words of whatever layout it is handed. On 16-bit surfaces the translucent paths go
 * through Blended, Composite builds its source words in the wide layout, and Store cuts results
 * back to 16 bits. Widened and Reduced convert single words through SixteenBitReference.
 */
#include "graphics/display/SurfaceReference.h"

#include "graphics/image/SixteenBitReference.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace SurfaceReference {

namespace {

using Tandry::Color;
using Tandry::Rect;

// One colour field of a layout: its mask, the position of its lowest bit, and its width.
struct Channel {
    uint32_t mask;
    uint32_t shift;
    uint32_t bits;
    uint32_t argbShift; // where the matching 8-bit channel sits in an ARGB word
};

// Red, green and blue, in that order. A 565 green mask 0x07E0 gives shift 5, 6 bits, and the ARGB
// byte at 8.
std::vector<Channel> ChannelsOf(const Layout& l)
{
    std::vector<Channel> out;
    const uint32_t masks[3] = {l.red, l.green, l.blue};
    const uint32_t argbShifts[3] = {16, 8, 0};
    for (int i = 0; i < 3; ++i) {
        out.push_back({masks[i], static_cast<uint32_t>(std::countr_zero(masks[i])),
                       static_cast<uint32_t>(std::popcount(masks[i])), argbShifts[i]});
    }
    return out;
}

uint32_t Clamp(int v)
{
    return static_cast<uint32_t>(std::clamp(v, 0, 255));
}

struct Rgba {
    uint32_t r, g, b, a;
    // Each component is clamped into 0..255 before any formula sees it. White needs all four at
    // 255, so a translucent white is not White.
    explicit Rgba(const Color& c) : r(Clamp(c.red)), g(Clamp(c.green)), b(Clamp(c.blue)), a(Clamp(c.alpha)) {}
    bool White() const { return r == 255 && g == 255 && b == 255 && a == 255; }
    uint32_t Of(const Channel& ch) const { return ch.argbShift == 16 ? r : ch.argbShift == 8 ? g : b; }
};

// Drops the alpha byte that DisplayWord leaves above a 16-bit word, as in Blt's plain copy.
uint32_t Store(const Layout& l, uint32_t v)
{
    return l.bits == 16 ? (v & 0xFFFF) : v;
}

constexpr const Layout& kWide = kWideLayout;

// Clamps a field sum to the field's largest value. An index past twice that cannot come from
// adding two fields, so it throws instead of clamping. For 5 bits, 40 gives 31 and 63 throws.
int Saturated(const Channel& ch, uint32_t index)
{
    const uint32_t max = (1u << ch.bits) - 1;
    if (index > 2 * max)
        throw std::out_of_range("saturation table index");
    return static_cast<int>(std::min(index, max));
}

// The destination column of source column j.
int Column(int x, int width, int j, bool mirror)
{
    // Mirrored, column j counts back from the right edge: x 4, width 3, j 0 gives 6.
    return mirror ? x + width - 1 - j : x + j;
}

uint32_t RawPixel(const Layout& l, uint32_t d, uint32_t s, bool rgbOrdered)
{
    const uint32_t sa = s >> 24;
    const uint32_t ia = 256 - sa;
    // The 32-bit pixel a 16-bit one stands for is in display order.
    if (l.bits == 16)
        return Blended(l, d, [&](const Layout& wide, uint32_t w) { return RawPixel(wide, w, s, true); });
    // Red and blue blend together in one word and green alone, as d + (s - d) * sa / 256. The
    // subtraction is taken modulo 2^32 and masked back to each field, and the alpha byte is
    // dropped.
    if (rgbOrdered) {
        const uint32_t rb = ((((s & 0xFF00FF) - (d & 0xFF00FF)) * sa >> 8) + (d & 0xFF00FF)) & 0xFF00FF;
        const uint32_t g = ((((s & 0xFF00) - (d & 0xFF00)) * sa >> 8) + (d & 0xFF00)) & 0xFF00;
        return rb | g;
    }
    // Per field: the 8-bit source channel is scaled by sa and spread over the field's mask, then
    // added to the destination field times 256 - sa. Half the mask is added as rounding before the
    // divide by 256.
    uint32_t sum = 0;
    for (const Channel& ch : ChannelsOf(l)) {
        const uint32_t m = ch.mask;
        const uint32_t c = (s >> ch.argbShift) & 0xFF;
        sum += ((((d & m) * ia) + ((c * sa) >> 8) * m + (m >> 1)) >> 8) & m;
    }
    return sum;
}

// The compositing path for one 32-bit pixel whose display word is s.
uint32_t CompositePixel(const Layout& l, uint32_t d, uint32_t s, const Rgba& c)
{
    const uint32_t sa = s >> 24;
    // Under a white colour the source word is already premultiplied, so it is added over the
    // destination scaled by 256 - sa; an opaque source simply replaces the destination.
    if (c.White()) {
        if (sa == 255)
            return s;
        const uint32_t ia = 256 - sa;
        return ((((d & 0xFF00) * ia) >> 8) & 0xFF00) + ((((d & 0xFF00FF) * ia) >> 8) & 0xFF00FF) + s;
    }
    // The colour's channels are scaled by its alpha, and the destination keeps 256 minus the
    // source alpha scaled by the colour alpha. Colour (255, 255, 255, 128) gives k = 128 for all
    // three.
    const uint32_t kr = c.r * c.a / 255, kg = c.g * c.a / 255, kb = c.b * c.a / 255;
    const bool opaque = sa == 255 && c.a == 255;
    const uint32_t ia = 256 - (sa * c.a) / 255;
    // Equal scale factors let red and blue go through one multiply and green through another;
    // other colours go field by field.
    const bool grey = kr == kg && kg == kb;
    if (grey) {
        const uint32_t k = kr;
        if (opaque)
            return ((((s & 0xFF00FF) * k) >> 8) & 0xFF00FF) + ((((s & 0xFF00) * k) >> 8) & 0xFF00);
        return ((((d & 0xFF00FF) * ia + (s & 0xFF00FF) * k) >> 8) & 0xFF00FF)
            + ((((d & 0xFF00) * ia + (s & 0xFF00) * k) >> 8) & 0xFF00);
    }
    uint32_t sum = 0;
    for (const Channel& ch : ChannelsOf(l)) {
        const uint32_t m = ch.mask;
        const uint32_t k = ch.argbShift == 16 ? kr : ch.argbShift == 8 ? kg : kb;
        if (opaque)
            sum += (((s & m) * k) >> 8) & m;
        else
            sum += ((((d & m) * ia + (s & m) * k) >> 8) & m);
    }
    return sum;
}

void Composite(Surface& dest, const Source& src, int x, int y, const Rect& r, const Color& color, bool mirror)
{
    const Rgba c(color);
    // On 16-bit surfaces the source words are made in the wide layout, the layout the formulas
    // blend in there.
    const Layout& blended = dest.layout.bits == 16 ? kWide : dest.layout;
    for (int j = 0; j < r.height; ++j) {
        for (int i = 0; i < r.width; ++i) {
            const uint32_t s = DisplayWord(blended, src.argb[static_cast<size_t>(r.y + j) * src.width + r.x + i]);
            // A source pixel with alpha 0 leaves its destination pixel unchanged.
            if (s >> 24 == 0)
                continue;
            uint32_t& d = dest.At(Column(x, r.width, i, mirror), y + j);
            d = Store(dest.layout,
                      Blended(dest.layout, d, [&](const Layout& l, uint32_t w) { return CompositePixel(l, w, s, c); }));
        }
    }
}

} // namespace

// The layout's three masks go to SixteenBitReference, which does the widening; Reduced below does
// the same for reducing.
uint32_t Widened(const Layout& layout, uint32_t d)
{
    return SixteenBitReference::Widened(d, {layout.red, layout.green, layout.blue});
}

uint32_t Reduced(const Layout& layout, uint32_t wide)
{
    return SixteenBitReference::Reduced(wide, {layout.red, layout.green, layout.blue});
}

// Premultiplies each channel by (alpha + 1) / 256, keeps its top bits for the field, and keeps
// alpha in the top byte. With alpha 128 and red 255, 255 * 129 >> 8 = 128 before the field shift.
uint32_t DisplayWord(const Layout& layout, uint32_t p)
{
    const uint32_t a = p >> 24;
    const uint32_t m = a + 1;
    const std::vector<Channel> ch = ChannelsOf(layout);
    const uint32_t red = ((((p & 0xFF0000) * m) >> 8) >> (24 - ch[0].bits) << ch[0].shift) & ch[0].mask;
    const uint32_t green = ((((p & 0xFF00) * m) >> 8) >> (16 - ch[1].bits) << ch[1].shift) & ch[1].mask;
    const uint32_t blue = ((((p & 0xFF) * m) >> 8) >> (8 - ch[2].bits) << ch[2].shift) & ch[2].mask;
    return red | green | blue | a << 24;
}

// Three routes. A volatile source under opaque white blends its raw ARGB words. A source without
// alpha under opaque white copies its display words. Anything else composites. rgbOrdered reaches
// only the first route.
void Blt(Surface& dest, const Source& src, int x, int y, const Rect& r, const Color& color, bool rgbOrdered)
{
    const Rgba c(color);
    if (src.isVolatile && c.White()) {
        for (int j = 0; j < r.height; ++j) {
            for (int i = 0; i < r.width; ++i) {
                const uint32_t s = src.argb[static_cast<size_t>(r.y + j) * src.width + r.x + i];
                uint32_t& d = dest.At(x + i, y + j);
                d = Store(dest.layout, RawPixel(dest.layout, d, s, rgbOrdered));
            }
        }
        return;
    }
    if (!src.hasAlpha && c.White()) {
        for (int j = 0; j < r.height; ++j) {
            for (int i = 0; i < r.width; ++i) {
                const uint32_t q = DisplayWord(dest.layout, src.argb[static_cast<size_t>(r.y + j) * src.width + r.x + i]);
                // When the source has transparency, pixels with alpha 0 are skipped instead of
                // copied.
                if (src.hasTrans && (q >> 24) == 0)
                    continue;
                dest.At(x + i, y + j) = Store(dest.layout, q);
            }
        }
        return;
    }
    Composite(dest, src, x, y, r, color, false);
}

// Mirrored blits always composite, even under opaque white.
void BltMirror(Surface& dest, const Source& src, int x, int y, const Rect& r, const Color& color)
{
    Composite(dest, src, x, y, r, color, true);
}

// Adds the source's display word field by field: as it is under white, otherwise each field scaled
// by the colour channel times alpha over 256. Each sum is clamped by Saturated.
void BltAdditive(Surface& dest, const Source& src, int x, int y, const Rect& r, const Color& color, bool mirror)
{
    const Rgba c(color);
    const uint32_t k[3] = {c.r * c.a / 255, c.g * c.a / 255, c.b * c.a / 255};
    const std::vector<Channel> chs = ChannelsOf(dest.layout);
    for (int j = 0; j < r.height; ++j) {
        for (int i = 0; i < r.width; ++i) {
            const uint32_t s = DisplayWord(dest.layout, src.argb[static_cast<size_t>(r.y + j) * src.width + r.x + i]);
            // A source whose colour bits are all zero adds nothing and is skipped.
            if ((s & 0xFFFFFF) == 0)
                continue;
            uint32_t& d = dest.At(Column(x, r.width, i, mirror), y + j);
            uint32_t out = 0;
            for (int n = 0; n < 3; ++n) {
                const Channel& ch = chs[n];
                const uint32_t m = ch.mask;
                const uint32_t index = c.White() ? ((d & m) + (s & m)) >> ch.shift
                                                 : ((((s & m) >> ch.shift) * k[n]) >> 8) + ((d & m) >> ch.shift);
                out |= static_cast<uint32_t>(Saturated(ch, index)) << ch.shift;
            }
            d = Store(dest.layout, out);
        }
    }
}

namespace {

// The colour of a fill or a line as surface terms; blend(d) gives the new pixel.
struct Solid {
    bool opaque;
    uint32_t value;
    // What each destination field is multiplied by before the divide by 256: 256 minus the colour
    // alpha.
    uint32_t keep;
    std::vector<Channel> chs;
    // Per-field rounding added before that divide: fills use 0 and lines half the mask.
    std::vector<uint32_t> round;

    // Opaque returns the colour word. Otherwise the scaled destination fields are added to the
    // premultiplied colour word, so an alpha of 64 keeps 192/256 of each field.
    uint32_t Blend(uint32_t d) const
    {
        if (opaque)
            return value;
        uint32_t sum = value;
        for (size_t i = 0; i < chs.size(); ++i)
            sum += (((d & chs[i].mask) * keep + round[i]) >> 8) & chs[i].mask;
        return sum;
    }
};

// For fills, an opaque colour on 16 bits spreads v + 1 over the field, so 255 on the 565 red mask
// gives 256 * 0xF800 >> 8 = 0xF800. A translucent colour first premultiplies v by alpha, rounding
// with 0x7F.
Solid FillSolid(const Layout& l, const Rgba& c)
{
    Solid s{c.a == 255, 0, 256 - c.a, ChannelsOf(l), {}};
    for (const Channel& ch : s.chs) {
        const uint32_t m = ch.mask;
        const uint32_t v = c.Of(ch);
        if (s.opaque) {
            s.value |= l.bits == 16 ? (((v + 1) * m) >> 8) & m : ((v * m) >> 8) & m;
        } else {
            s.value += (((((v * c.a + 0x7F) >> 8) + 1) * m) >> 8) & m;
            s.round.push_back(0);
        }
    }
    return s;
}

// Lines round every field to nearest by adding half the mask, opaque or not, and premultiply a
// translucent colour with 0x80 rounding.
Solid LineSolid(const Layout& l, const Rgba& c)
{
    Solid s{c.a == 255, 0, 256 - c.a, ChannelsOf(l), {}};
    for (const Channel& ch : s.chs) {
        const uint32_t m = ch.mask;
        const uint32_t v = c.Of(ch);
        s.round.push_back(m >> 1);
        if (s.opaque)
            s.value |= ((v * m + (m >> 1)) >> 8) & m;
        else
            s.value += ((((v * c.a + 0x80) >> 8) * m + (m >> 1)) >> 8) & m;
    }
    return s;
}

// Per field: the colour channel times alpha over 255, cut to the field width, is added to the
// destination field and clamped. Opaque white on a 5-bit field holding 20 adds 31 and stores 31.
uint32_t AddPixel(const Layout& l, uint32_t d, const Rgba& c)
{
    uint32_t out = 0;
    for (const Channel& ch : ChannelsOf(l)) {
        const uint32_t addend = static_cast<uint32_t>(static_cast<int>(c.Of(ch) * c.a / 255) >> (8 - ch.bits));
        out |= static_cast<uint32_t>(Saturated(ch, ((d & ch.mask) >> ch.shift) + addend)) << ch.shift;
    }
    return out;
}

// Truncates toward zero, as an int conversion does, so -0.5 becomes 0.
int T(double v)
{
    return static_cast<int>(v);
}

} // namespace

// A translucent colour on 16 bits blends the 32-bit pixel each stands for.
template <class MakeSolid>
uint32_t SolidPixel(const Layout& l, uint32_t d, const Rgba& c, const MakeSolid& make)
{
    // An opaque colour is worked out in the destination's own layout; only translucent colours go
    // through Blended.
    if (c.a == 255)
        return make(l).Blend(d);
    return Blended(l, d, [&](const Layout& blended, uint32_t w) { return make(blended).Blend(w); });
}

void FillRect(Surface& dest, const Rect& rect, const Color& color)
{
    const Rgba c(color);
    const auto make = [&c](const Layout& l) { return FillSolid(l, c); };
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x)
            dest.At(x, y) = Store(dest.layout, SolidPixel(dest.layout, dest.At(x, y), c, make));
    }
}

void FillRectAdditive(Surface& dest, const Rect& rect, const Color& color)
{
    const Rgba c(color);
    for (int y = rect.y; y < rect.y + rect.height; ++y) {
        for (int x = rect.x; x < rect.x + rect.width; ++x)
            dest.At(x, y) = Store(dest.layout, AddPixel(dest.layout, dest.At(x, y), c));
    }
}

// Walks the line along its longer axis from the lower end. The error starts from the fraction of
// the start coordinate, and the walk stops early once a minor-axis step leaves the box spanned by
// the endpoints. From (0,0) to (4,2): e 4, k -4, d 0, giving (0,0), (1,0), (2,1), (3,1), (4,2).
std::vector<std::pair<int, int>> LinePixels(double x1, double y1, double x2, double y2)
{
    std::vector<std::pair<int, int>> out;
    const double minX = std::min(x1, x2), maxX = std::max(x1, x2);
    const double minY = std::min(y1, y2), maxY = std::max(y1, y2);
    double dx = x2 - x1, dy = y2 - y1;
    const auto outside = [&](int x, int y) { return x < minX || y < minY || x > maxX || y > maxY; };
    if (std::fabs(dx) > std::fabs(dy)) {
        // Swaps the ends so x rises along the walk; the sign of dy becomes ystep.
        if (dx < 0) {
            std::swap(x1, x2);
            std::swap(y1, y2);
            dx = -dx;
            dy = -dy;
        }
        int ystep = 1;
        if (dy < 0) {
            ystep = -1;
            dy = -dy;
        }
        const int ix = T(x1);
        int y = T(y1);
        const int e = T(2 * dy), k = T(2 * (dy - dx));
        // Starting error: the fractional part of y1 times 2dy, plus the truncated 2dy - dx.
        int d = T((y1 - y) * e + T(2 * dy - dx));
        out.emplace_back(ix, y);
        // Runs from the first column after the start up to x2 inclusive.
        for (int x = T(x1 + 1.0); x <= x2; ++x) {
            if (d > 0) {
                y += ystep;
                d += k;
                if (outside(x, y))
                    return out;
            } else {
                d += e;
            }
            out.emplace_back(x, y);
        }
        return out;
    }
    // Mostly vertical: the same walk with x and y exchanged.
    if (dy < 0) {
        std::swap(x1, x2);
        std::swap(y1, y2);
        dx = -dx;
        dy = -dy;
    }
    int xstep = 1;
    if (dx < 0) {
        xstep = -1;
        dx = -dx;
    }
    int x = T(x1);
    const int iy = T(y1);
    const int e = T(2 * dx), k = T(2 * (dx - dy));
    int d = T((x1 - x) * e + T(2 * dx - dy));
    out.emplace_back(x, iy);
    for (int y = T(y1 + 1.0); y <= y2; ++y) {
        if (d > 0) {
            x += xstep;
            d += k;
            if (outside(x, y))
                return out;
        } else {
            d += e;
        }
        out.emplace_back(x, y);
    }
    return out;
}

// Blends each pixel from LinePixels with LineSolid's rounding, through SolidPixel.
void DrawLine(Surface& dest, double x1, double y1, double x2, double y2, const Color& color)
{
    const Rgba c(color);
    const auto make = [&c](const Layout& l) { return LineSolid(l, c); };
    for (const auto& [x, y] : LinePixels(x1, y1, x2, y2))
        dest.At(x, y) = Store(dest.layout, SolidPixel(dest.layout, dest.At(x, y), c, make));
}

// Adds the colour to each line pixel with saturation, without a Blended step.
void DrawLineAdditive(Surface& dest, double x1, double y1, double x2, double y2, const Color& color)
{
    const Rgba c(color);
    for (const auto& [x, y] : LinePixels(x1, y1, x2, y2))
        dest.At(x, y) = Store(dest.layout, AddPixel(dest.layout, dest.At(x, y), c));
}

} // namespace SurfaceReference
