/*
 * Holds the one FpsCounter; ResetFpsCounter replaces it with a default one, whose timer is not
 * running.
 */
#include "app/FpsCounter.h"

namespace Tandry {

namespace {

FpsCounter gFpsCounter;

} // namespace

void FpsCounter::Restart()
{
    timer.Start();
    frameCount = 0;
    shownFps = 0;
    justStarted = true;
}

FpsCounter& GetFpsCounter()
{
    return gFpsCounter;
}

void ResetFpsCounter()
{
    gFpsCounter = FpsCounter();
}

} // namespace Tandry
