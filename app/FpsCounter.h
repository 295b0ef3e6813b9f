// The frame rate shown by the developer overlay: frames counted over about a
// second of the performance counter. One instance serves the whole process.
#pragma once

#include "app/PerfTimer.h"

namespace Tandry {

struct FpsCounter {
    // Counting starts again and the next overlay shows 0.
    void Restart();

    PerfTimer timer;
    // Frames drawn since the timer started.
    int frameCount = 0;
    int shownFps = 0;
    bool justStarted = false;
};

FpsCounter& GetFpsCounter();
void ResetFpsCounter();

} // namespace Tandry
