// One keyhole of the tile lock: its ring and key pictures, whether a key
// has been put in, and the angle of its current half turn.
#pragma once

namespace Tandry {

struct MinigameImage;

struct Lock15Key {
    MinigameImage* ring = nullptr;
    MinigameImage* key = nullptr;
    bool inserted = false;
    // Radians.
    float angle = 0.0f;
    float fromAngle = 0.0f;
    float toAngle = 0.0f;
};

} // namespace Tandry
