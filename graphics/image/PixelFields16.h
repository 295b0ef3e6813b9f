// The three colour fields of a 16-bit pixel, for the software blends that
// draw into 16-bit surfaces and the rasteriser's 16-bit kernels. Those blend
// at 8 bits a channel: the destination's fields are widened to the middle of
// the range of 8-bit values each stands for, blended exactly as a 32-bit
// pixel is, and narrowed back to their top bits. Blended in the fields' own
// widths, the scaled destination and the source were each cut down a step at
// every pixel: faint layers darkened what lay under them, five-bit red and
// blue twice as fast as six-bit green, and soft smoke and glows turned into
// dark green blobs.
#pragma once

#include <bit>
#include <cstdint>

namespace Tandry {

struct PixelFields16 {
    struct Field {
        uint32_t shift = 0;
        uint32_t bits = 0;

        // The field's value as an 8-bit channel: the middle of its step, so
        // that blending nothing in keeps it and the step moves only when the
        // blend does move the colour by half a step or more. Fields wider
        // than 8 bits keep their top 8.
        constexpr uint32_t Widen(uint32_t pixel) const
        {
            const uint32_t v = (pixel >> shift) & ((1u << bits) - 1);
            if (bits >= 8)
                return v >> (bits - 8);
            return v << (8 - bits) | 1u << (7 - bits);
        }
        // An 8-bit channel back to the field at its place: its top bits.
        constexpr uint32_t Narrow(uint32_t channel) const
        {
            const uint32_t v = bits >= 8 ? channel << (bits - 8) : channel >> (8 - bits);
            return v << shift;
        }
    };

    Field red;
    Field green;
    Field blue;

    // The fields of three contiguous masks.
    static constexpr PixelFields16 OfMasks(uint32_t redMask, uint32_t greenMask, uint32_t blueMask)
    {
        return {Of(redMask), Of(greenMask), Of(blueMask)};
    }

    // The pixel as 0x00RRGGBB.
    constexpr uint32_t Widen(uint32_t pixel) const
    {
        return red.Widen(pixel) << 16 | green.Widen(pixel) << 8 | blue.Widen(pixel);
    }
    // 0x??RRGGBB back to a pixel; bits outside the fields are 0.
    constexpr uint32_t Narrow(uint32_t rgb) const
    {
        return red.Narrow((rgb >> 16) & 0xFFu) | green.Narrow((rgb >> 8) & 0xFFu) | blue.Narrow(rgb & 0xFFu);
    }

private:
    static constexpr Field Of(uint32_t mask)
    {
        if (mask == 0)
            return {};
        const auto shift = static_cast<uint32_t>(std::countr_zero(mask));
        return {shift, static_cast<uint32_t>(std::bit_width(mask >> shift))};
    }
};

inline constexpr PixelFields16 kFields565 = PixelFields16::OfMasks(0xF800u, 0x07E0u, 0x001Fu);
inline constexpr PixelFields16 kFields555 = PixelFields16::OfMasks(0x7C00u, 0x03E0u, 0x001Fu);

// The fields of a layout known when compiling: the same Widen and Narrow with
// constant shifts and widths, several times faster per pixel than fields read
// from masks.
template <const PixelFields16& Known>
struct KnownFields16 {
    constexpr uint32_t Widen(uint32_t pixel) const { return Known.Widen(pixel); }
    constexpr uint32_t Narrow(uint32_t rgb) const { return Known.Narrow(rgb); }
};

// Calls draw with the fields of the layout of these masks: constant ones for
// 565 and 555, the layouts of the 16-bit display modes, else read from the
// masks.
template <class Draw>
void WithFields16(uint32_t redMask, uint32_t greenMask, uint32_t blueMask, const Draw& draw)
{
    if (redMask == 0xF800u && greenMask == 0x07E0u && blueMask == 0x001Fu)
        draw(KnownFields16<kFields565>{});
    else if (redMask == 0x7C00u && greenMask == 0x03E0u && blueMask == 0x001Fu)
        draw(KnownFields16<kFields555>{});
    else
        draw(PixelFields16::OfMasks(redMask, greenMask, blueMask));
}

} // namespace Tandry
