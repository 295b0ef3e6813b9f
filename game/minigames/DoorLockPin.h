// One pin of the door lock: its picture and how strongly it is drawn.
#pragma once

namespace Tandry {

struct MinigameImage;

struct DoorLockPin {
    MinigameImage* image = nullptr;
    // 0 to 1.
    float lift = 0.0f;
};

} // namespace Tandry
