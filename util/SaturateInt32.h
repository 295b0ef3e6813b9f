// Geometry from scene and layout files can be huge: sums of positions and
// sizes are made in 64 bits and held at the int range when stored back.
#pragma once

#include <algorithm>
#include <cstdint>

namespace Tandry {

inline int32_t SaturateInt32(int64_t value)
{
    return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

} // namespace Tandry
