// Counts of the codec's header check that a lying header cannot make wrap:
// each sum and product stops at kJ2kCountCeiling, far above any budget.
#pragma once

#include <cstdint>

namespace Platform {

inline constexpr uint64_t kJ2kCountCeiling = uint64_t{1} << 62;

inline uint64_t J2kAdd(uint64_t a, uint64_t b)
{
    return a >= kJ2kCountCeiling || b >= kJ2kCountCeiling - a ? kJ2kCountCeiling : a + b;
}

inline uint64_t J2kMultiply(uint64_t a, uint64_t b)
{
    return b != 0 && a > kJ2kCountCeiling / b ? kJ2kCountCeiling : a * b;
}

// What a block of `bytes` from the C library takes: its own bytes and the
// library's bookkeeping beside them.
inline uint64_t J2kAllocation(uint64_t bytes)
{
    return J2kAdd(bytes, 16);
}

} // namespace Platform
