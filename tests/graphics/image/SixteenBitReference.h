// What a 16-bit pixel stands for and what a 32-bit blend reduces to, for the
// tests that hold the 16-bit blends to their 32-bit twins: a field of n bits
// with value v stands for the 8-bit values v * 2^(8 - n) up to the next step,
// and for the middle of them; an 8-bit channel reduces to its top n bits.
#pragma once

#include <bit>
#include <cstdint>

namespace SixteenBitReference {

struct Masks {
    uint32_t red;
    uint32_t green;
    uint32_t blue;
};

inline constexpr Masks k565{0xF800, 0x07E0, 0x001F};
inline constexpr Masks k555{0x7C00, 0x03E0, 0x001F};

// One field as the channel it stands for.
inline uint32_t Middle(uint32_t pixel, uint32_t mask)
{
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const uint32_t step = 1u << (8 - bits);
    return ((pixel & mask) >> shift) * step + step / 2;
}

// The 16-bit pixel as 0x00RRGGBB.
inline uint32_t Widened(uint32_t pixel, const Masks& m)
{
    return Middle(pixel, m.red) << 16 | Middle(pixel, m.green) << 8 | Middle(pixel, m.blue);
}

inline uint32_t ReducedChannel(uint32_t channel, uint32_t mask)
{
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    return (channel >> (8 - bits)) << shift;
}

// A 0x??RRGGBB word as a 16-bit pixel.
inline uint32_t Reduced(uint32_t rgb, const Masks& m)
{
    return ReducedChannel((rgb >> 16) & 0xFF, m.red) | ReducedChannel((rgb >> 8) & 0xFF, m.green) |
           ReducedChannel(rgb & 0xFF, m.blue);
}

} // namespace SixteenBitReference
