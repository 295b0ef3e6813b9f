// One stage of the ordered assembly's device: its picture and its shadow,
// both placed in the field's coordinates.
#pragma once

namespace Tandry {

struct MinigameImage;

struct GorelkaStage {
    MinigameImage* image = nullptr;
    MinigameImage* shadow = nullptr;
};

} // namespace Tandry
