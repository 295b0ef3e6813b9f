// The four blend kernels every partly transparent pixel of the triangle
// routines ends in, one per destination format: destination pixel, source
// colour already multiplied by the weight (p_r, p_g, p_b), weight W 0..255
// (the routines pass at most 240) -> new pixel. The caller stores the result.
#pragma once

#include "graphics/image/PixelFields16.h"

#include <algorithm>
#include <cstdint>

namespace Tandry {

// Composites with the destination alpha and divides by the combined alpha.
// Only the low 8 bits of each quotient are kept. W = 0 over an alpha of 0
// would divide by zero; nothing drawn over nothing leaves the pixel as it was.
inline uint32_t BlendOver8888(uint32_t d, uint32_t pr, uint32_t pg, uint32_t pb, uint32_t w)
{
    const uint32_t da = d >> 24;
    const uint32_t f = 256 - w;
    const uint32_t g = 256 - (((256 - da) * f) >> 8);
    if (g == 0)
        return d;
    const auto channel = [&](uint32_t dc, uint32_t pc) { return ((((dc * da) >> 8) * f + (pc << 8)) / g) & 0xFF; };
    return (g - 1) << 24 | channel((d >> 16) & 0xFF, pr) << 16 | channel((d >> 8) & 0xFF, pg) << 8 |
           channel(d & 0xFF, pb);
}

// The destination keeps 255 - W of 256: red and blue share one multiply,
// since neither product reaches into the other's byte. Each sum is put in
// place on its own, as the per-channel form has it, so a source colour above
// its weight cannot carry into the next channel.
inline uint32_t BlendOver888(uint32_t d, uint32_t pr, uint32_t pg, uint32_t pb, uint32_t w)
{
    const uint32_t k = 255 - w;
    const uint32_t rb = ((d & 0x00FF00FF) * k) >> 8;
    const uint32_t g = ((d & 0x0000FF00) * k) >> 16;
    return 0xFF000000 | (((rb >> 16) & 0xFF) + pr) << 16 | ((g & 0xFF) + pg) << 8 | ((rb & 0xFF) + pb);
}

// The 16-bit kernels blend as BlendOver888 does, on the destination's fields
// widened to 8 bits (PixelFields16 says why), each channel held at 255,
// then narrowed back: the result is the 0x888 blend's reduced to 16 bits.
template <const PixelFields16& Fields>
inline uint16_t BlendOver16(uint16_t d, uint32_t pr, uint32_t pg, uint32_t pb, uint32_t w)
{
    const uint32_t k = 255 - w;
    const auto channel = [&](const PixelFields16::Field& field, uint32_t p) {
        return field.Narrow(std::min(((field.Widen(d) * k) >> 8) + p, 255u));
    };
    return static_cast<uint16_t>(channel(Fields.red, pr) | channel(Fields.green, pg) | channel(Fields.blue, pb));
}

inline uint16_t BlendOver565(uint16_t d, uint32_t pr, uint32_t pg, uint32_t pb, uint32_t w)
{
    return BlendOver16<kFields565>(d, pr, pg, pb, w);
}

// Bit 15 carries nothing and is always left clear.
inline uint16_t BlendOver555(uint16_t d, uint32_t pr, uint32_t pg, uint32_t pb, uint32_t w)
{
    return BlendOver16<kFields555>(d, pr, pg, pb, w);
}

} // namespace Tandry
