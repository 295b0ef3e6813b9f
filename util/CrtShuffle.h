// The shuffle of the C runtime's library over its 15-bit rand, written out so
// the order is the same with every standard library (and std::random_shuffle
// is gone from C++20): from the last index down to 1, each element swaps
// with the one at CrtRand() % (i + 1).
#pragma once

#include "util/RandomGenerator.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace Tandry {

template <typename T>
void CrtShuffle(std::vector<T>& values)
{
    for (size_t i = values.size(); i-- > 1;) {
        const size_t pick = static_cast<size_t>(CrtRand()) % (i + 1);
        using std::swap;
        swap(values[i], values[pick]);
    }
}

} // namespace Tandry
