// The link between two neighbouring nodes of a chain (the first one hangs
// from the fixed point): its rest length now and the length it grows or
// shrinks to, a little each update.
#pragma once

namespace Tandry {

struct ChainSegment {
    float length = 0.0f;
    float targetLength = 0.0f;
};

} // namespace Tandry
