// One node of a chain's rope, relative to the chain's fixed point. Weight 1
// lets the distance constraints move it; weight 0 pins it (the free end,
// which follows the pointer).
#pragma once

namespace Tandry {

struct ChainNode {
    float x = 0.0f;
    float y = 0.0f;
    float prevX = 0.0f;
    float prevY = 0.0f;
    float forceX = 0.0f;
    float forceY = 0.0f;
    float weight = 1.0f;
};

} // namespace Tandry
