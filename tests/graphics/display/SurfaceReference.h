// A slow model of the software drawing into 16- and 32-bit surfaces, one
// pixel at a time, transcribed from the blit, fill and line formulas rather
// than from the production code. Surfaces are plain arrays of stored words
// (one per pixel, row after row); sources carry their ARGB words, from which
// the model computes the premultiplied display words and the run tables itself.
// A 16-bit pixel blends as the 32-bit pixel it stands for, its result reduced
// (SixteenBitReference); copies and additive draws stay in its own fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "graphics/types/Color.h"
#include "graphics/types/Rect.h"

namespace SurfaceReference {

// A surface layout: depth and masks; bit counts and shifts follow from the masks.
struct Layout {
    int bits = 32;
    uint32_t red = 0xFF0000;
    uint32_t green = 0xFF00;
    uint32_t blue = 0xFF;
};

struct Surface {
    Layout layout;
    int width = 0;
    int height = 0;
    std::vector<uint32_t> words;

    uint32_t& At(int x, int y) { return words[static_cast<size_t>(y) * width + x]; }
};

struct Source {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> argb;
    bool hasTrans = false;
    bool hasAlpha = false;
    bool isVolatile = false;
};

// The premultiplied word of an ARGB pixel in the layout.
uint32_t DisplayWord(const Layout& layout, uint32_t argb);

// The layout of 8-bit fields in display order that 16-bit pixels blend in.
inline constexpr Layout kWideLayout{32, 0xFF0000, 0xFF00, 0xFF};

// A blend of the stored word d: blend(layout, d) itself, or on 16 bits
// blend(kWideLayout, the 32-bit word d stands for), reduced.
uint32_t Widened(const Layout& layout, uint32_t d);
uint32_t Reduced(const Layout& layout, uint32_t wide);
template <class Blend>
uint32_t Blended(const Layout& layout, uint32_t d, const Blend& blend)
{
    if (layout.bits != 16)
        return blend(layout, d);
    return Reduced(layout, blend(kWideLayout, Widened(layout, d)));
}

// SurfaceBlt's software paths (raw, copy, compositing); rgbOrdered is the display's channel order flag.
void Blt(Surface& dest, const Source& src, int x, int y, const Tandry::Rect& srcRect, const Tandry::Color& color,
         bool rgbOrdered);
void BltMirror(Surface& dest, const Source& src, int x, int y, const Tandry::Rect& srcRect,
               const Tandry::Color& color);
void BltAdditive(Surface& dest, const Source& src, int x, int y, const Tandry::Rect& srcRect,
                 const Tandry::Color& color, bool mirror);

void FillRect(Surface& dest, const Tandry::Rect& rect, const Tandry::Color& color);
void FillRectAdditive(Surface& dest, const Tandry::Rect& rect, const Tandry::Color& color);
void DrawLine(Surface& dest, double x1, double y1, double x2, double y2, const Tandry::Color& color);
void DrawLineAdditive(Surface& dest, double x1, double y1, double x2, double y2, const Tandry::Color& color);

// The pixels a line plots, in order.
std::vector<std::pair<int, int>> LinePixels(double x1, double y1, double x2, double y2);

} // namespace SurfaceReference
