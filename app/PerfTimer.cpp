#include "app/PerfTimer.h"

#include "platform/Platform.h"

namespace Tandry {

void PerfTimer::Start()
{
    running = true;
    start = Platform::GetPlatform().GetClock().QueryPerformanceCounter();
}

void PerfTimer::UpdateElapsed()
{
    Platform::Clock& clock = Platform::GetPlatform().GetClock();
    const int64_t ticks = clock.QueryPerformanceCounter() - start;
    elapsedMs = static_cast<double>(ticks * 1000) / static_cast<double>(clock.QueryPerformanceFrequency());
}

double PerfTimer::GetElapsedMs()
{
    if (running)
        UpdateElapsed();
    return elapsedMs;
}

void PerfTimer::Stop()
{
    if (!running)
        return;
    UpdateElapsed();
    running = false;
}

} // namespace Tandry
