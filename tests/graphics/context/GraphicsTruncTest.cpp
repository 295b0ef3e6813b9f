// The drawing context's truncation of positions: floats and doubles of the
// same value give the same whole pixel, in range, at the ends of the int
// range and beyond them.
#include <cmath>
#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "graphics/context/GraphicsTrunc.h"

namespace {

using Tandry::TruncToInt;

TEST(GraphicsTrunc, FloatsTruncateAsTheirDoubles)
{
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float value;
        int32_t expected;
    };
    const Case cases[] = {
        {0.0f, 0},
        {-0.0f, 0},
        {0.99f, 0},
        {-0.99f, 0},
        {12.5f, 12},
        {-12.5f, -12},
        // The largest floats inside the range, and the first ones outside.
        {2147483520.0f, 2147483520},
        {-2147483520.0f, -2147483520},
        {2147483648.0f, kMax},
        {-2147483648.0f, kMin},
        {-2147483904.0f, kMin},
        {1e20f, kMax},
        {-1e20f, kMin},
        {inf, kMax},
        {-inf, kMin},
        {std::nanf(""), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TruncToInt(c.value), c.expected) << c.value;
        EXPECT_EQ(TruncToInt(static_cast<double>(c.value)), c.expected) << c.value;
    }
}

} // namespace
