// How the span kernel turns a span's texture coordinates into texel indices
// or fixed positions with the general loop's rounding: exactly in integers,
// from runs of repeated sums, or from the chain of sums written out.
// Used by D3DSpanKernel, D3DSampleRun and D3DBilinearAvx2.
#pragma once

#include "platform/d3d/D3DRepeatedSum.h"
#include "platform/d3d/D3DTextureSampler.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace Platform::D3DDetail {
// Internal linkage: only the span kernel includes this, and its loops rely
// on the inlining the compiler gives to functions local to one file.
namespace {

// The texel index (point) or the position in 1/256 texels (linear) of a coordinate, as the sampler rounds it.
template <bool kLinear>
[[gnu::always_inline]] inline int64_t Position(double coordinate, double size)
{
    if constexpr (!kLinear)
        return D3DFloorIndex(coordinate * size);
    else
        return D3DTextureSampler::ToFixed(coordinate * size - 0.5, 256.0);
}

constexpr int64_t kExact = int64_t{1} << 53; // doubles hold every integer below it

// The exponent E with value * 2^E the smallest integer, or false when none below 2^62 exists.
// Read from the bits, value = m 2^(biased - 1075) (biased 1 and no hidden
// bit below the normal numbers), so no library call sits on the per-span path.
[[gnu::always_inline]] inline bool FixedExponent(double value, int& exponent)
{
    exponent = 0;
    if (value == 0.0)
        return true;
    const auto bits = std::bit_cast<uint64_t>(value);
    const auto biased = static_cast<int>((bits >> 52) & 0x7FF);
    if (biased == 0x7FF)
        return false;
    uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
    if (biased != 0)
        mantissa |= uint64_t{1} << 52;
    exponent = 1075 - std::max(biased, 1) - std::countr_zero(mantissa);
    return exponent <= 60;
}

// A span's coordinate start, start + step, start + 2 step, ... in integers:
// when every one of those sums and the products that turn them into texel
// positions are exact in double, the position of pixel i is
// (value + i * step) >> shift, with no rounding to follow.
struct ExactSteps {
    int64_t value = 0;
    int64_t step = 0;
    int shift = 0;
};

template <bool kLinear>
[[gnu::always_inline]] inline bool MakeExact(double start, double step, int stepExponent, int64_t count, double size, ExactSteps& out)
{
    if (step == 0.0) { // start + 0 is start: one position for the whole span
        out = ExactSteps{Position<kLinear>(start, size), 0, 0};
        return true;
    }
    int startExponent = 0;
    if (!FixedExponent(start, startExponent))
        return false;
    const int shift = std::max({startExponent, stepExponent, 1});
    // The bounds in units of 2^-shift, taken in double first so that nothing overflows.
    const double scale = std::bit_cast<double>(uint64_t(1023 + shift) << 52); // 2^shift, 1 <= shift <= 60
    const double first = std::fabs(start) * scale;
    const double last = first + double(count) * std::fabs(step) * scale;
    // Halved limits leave room for the rounding of the bound itself; the linear
    // position also subtracts 2^(shift - 1) and scales by 256.
    const double limit = kLinear ? double(kExact) / 1024.0 : double(kExact) / 4.0;
    // Times 2^-shift rounds as the division by 2^shift does, and costs less.
    const double inverse = std::bit_cast<double>(uint64_t(1023 - shift) << 52);
    if ((kLinear && shift > 40) || !(last * size < limit) || last * size * inverse >= kD3DCoordinateLimit / 512.0)
        return false;
    const auto a = static_cast<int64_t>(start * scale);
    const auto d = static_cast<int64_t>(step * scale);
    const auto w = static_cast<int64_t>(size);
    if constexpr (!kLinear) {
        // floor(u * W) with u = (a + i d) 2^-shift.
        out.value = a * w;
        out.step = d * w;
    } else {
        // floor((u * W - 1/2) * 256 + 1/2) = (256 (a + i d) W - 255 * 2^(shift - 1)) >> shift.
        out.value = 256 * a * w - 255 * (int64_t{1} << (shift - 1));
        out.step = 256 * d * w;
    }
    out.shift = shift;
    return true;
}

// Where one pixel's texture coordinate comes from inside a run of repeated
// sums (D3DRepeatedSum): its bit pattern steps by an integer.
struct SumPosition {
    uint64_t bits;
    int64_t increment;
};

// A coordinate's fixed position per pixel of a run through the double
// products of the general loop. Inside one run it moves one way only, so the
// first and the last pixel bound every position between them. Where every
// texel lies inside the texture, the floor of a product that is not negative
// is its truncation.
// Position, where the caller knows the texel to lie inside the texture: the
// product is then not negative and its floor is its truncation.
template <bool kLinear, bool kInside>
[[gnu::always_inline]] inline int64_t InsidePosition(double coordinate, double size)
{
    if constexpr (!kInside)
        return Position<kLinear>(coordinate, size);
    else if constexpr (!kLinear)
        return static_cast<int64_t>(coordinate * size);
    else
        return static_cast<int64_t>((coordinate * size - 0.5) * 256.0 + 0.5);
}

template <bool kLinear>
struct DoubleIndex {
    SumPosition sum;
    double size;
    bool Finite() const { return ((sum.bits >> 52) & 0x7FF) != 0x7FF; } // not a number gives index 0, not inside
    double Coordinate(int64_t j) const
    {
        return std::bit_cast<double>(sum.bits + static_cast<uint64_t>(j * sum.increment));
    }
    int64_t At(int64_t j) const { return Position<kLinear>(Coordinate(j), size); }
    void Skip(int64_t n) { sum.bits += static_cast<uint64_t>(n * sum.increment); }
    template <bool kInside>
    int64_t Next()
    {
        const double coordinate = std::bit_cast<double>(sum.bits);
        sum.bits += static_cast<uint64_t>(sum.increment);
        return InsidePosition<kLinear, kInside>(coordinate, size);
    }
};

// A coordinate's texel index or fixed position per pixel from the sums the
// general loop forms, written out beforehand. The sums move one way only
// (each rounds a larger, or a smaller, exact sum), and so do their products
// and floors, so the first and the last pixel bound every index between them;
// sums finite at both ends are finite throughout.
template <bool kLinear>
struct ChainIndex {
    const double* sums;
    int64_t count;
    double size;
    bool Finite() const { return std::isfinite(sums[0]) && std::isfinite(sums[count - 1]); }
    int64_t At(int64_t j) const { return Position<kLinear>(sums[j], size); }
    void Skip(int64_t n) { sums += n; }
    template <bool kInside>
    int64_t Next()
    {
        const double coordinate = *sums++;
        return InsidePosition<kLinear, kInside>(coordinate, size);
    }
};

} // namespace
} // namespace Platform::D3DDetail
