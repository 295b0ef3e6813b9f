/*
 * Stopwatch on the platform performance counter. Start records the count, UpdateElapsed turns the
 * difference into milliseconds, and GetElapsedMs only refreshes while running, so a stopped timer
 * keeps its last reading.
 */
#include "app/PerfTimer.h"

#include "platform/Platform.h"

#include <cstdint>
#include <limits>

namespace Tandry {

namespace {

// The largest tick count whose product with 1000 still fits in int64; beyond it the conversion
// goes through double.
constexpr int64_t kMaxExactTicks = std::numeric_limits<int64_t>::max() / 1000;

} // namespace

void PerfTimer::Start()
{
    running = true;
    start = Platform::GetPlatform().GetClock().QueryPerformanceCounter();
}

void PerfTimer::UpdateElapsed()
{
    Platform::Clock& clock = Platform::GetPlatform().GetClock();
    const int64_t ticks = clock.QueryPerformanceCounter() - start;
    const double frequency = static_cast<double>(clock.QueryPerformanceFrequency());
    // At a nanosecond counter the 64-bit product overflows after 106 days.
    if (ticks > kMaxExactTicks || ticks < -kMaxExactTicks)
        elapsedMs = static_cast<double>(ticks) * 1000 / frequency;
    else
        elapsedMs = static_cast<double>(ticks * 1000) / frequency;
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
