// One position in the inventory bar's row: the place it holds (or none) and
// how big it is drawn now and is growing towards.
#pragma once

#include "graphics/context/Font.h"

namespace Tandry {

class QstPoolPlace;

struct QstPoolSlot {
    // Owned by the pool; null for an empty slot.
    QstPoolPlace* place = nullptr;
    // Only the size is used: the unscaled slot size of the layout.
    int layoutX = 0;
    int layoutY = 0;
    int layoutWidth = 0;
    int layoutHeight = 0;
    // Where the last update laid the slot out, from the bar's origin.
    FloatRect current;
    float targetScale = 1.0f;
    float currentScale = 1.0f;
};

} // namespace Tandry
