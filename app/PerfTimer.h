// A millisecond stopwatch on the platform's performance counter. The frame-rate
// overlay times its seconds with it.
#pragma once

#include <cstdint>

namespace Tandry {

class PerfTimer {
public:
    void Start();
    // The time since Start; after Stop the time up to Stop.
    double GetElapsedMs();
    void Stop();
    void UpdateElapsed();

    int64_t start = 0;
    double elapsedMs = 0;
    bool running = false;
};

} // namespace Tandry
