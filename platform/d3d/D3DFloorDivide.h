// Floor division for the Direct3D stand-in's edge set-up, which runs a few
// times per triangle: a 64-bit integer division takes tens of cycles, a
// double one a few, and the remainder puts the estimate right.
#pragma once

#include <cstdint>

namespace Platform {

// floor(n / d) and its remainder n - floor(n / d) d, in [0, d), for |n| < 2^62 and 0 < d < 2^62.
struct D3DFloorQuotient {
    int64_t quotient;
    int64_t remainder;
};

inline D3DFloorQuotient D3DFloorDivide(int64_t n, int64_t d)
{
    // The double quotient fits 64 bits and is off by at most 2^9 / d + 2
    // (its operands round to 53 bits, and it truncates): a step or two for
    // the rasterizer's divisors, which are multiples of 256.
    int64_t quotient = static_cast<int64_t>(static_cast<double>(n) / static_cast<double>(d));
    int64_t remainder = n - quotient * d;
    while (remainder < 0) {
        --quotient;
        remainder += d;
    }
    while (remainder >= d) {
        ++quotient;
        remainder -= d;
    }
    return {quotient, remainder};
}

} // namespace Platform
