// A span drawn the slow way: the kind's own step, pixel after pixel, with the
// fixed-point walk's wrap-around, for comparing the span routines with.
#pragma once

#include "graphics/rasterizer/FixedPoint.h"

#include <cstddef>
#include <cstdint>

namespace Tandry::Testing {

template <class Kind>
void DrawByStep(uint8_t* at, typename Kind::Values q, const typename Kind::Values& step, int64_t n,
                const typename Kind::State& state)
{
    for (; n > 0; --n) {
        Kind::Step(at, q, state);
        for (size_t i = 0; i < q.size(); ++i)
            q[i] = Fixed::Add(q[i], step[i]);
        at += sizeof(typename Kind::Format::Pixel);
    }
}

} // namespace Tandry::Testing
