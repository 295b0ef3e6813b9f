// The display's and the mixer's stand-ins log every call for the tests that
// read the log; a player's game logs none (the window platform and its sound
// device turn the logs off). Runs that measure the game as a player has it
// turn them off the same way.
#pragma once

#include "platform/ddraw/DDrawRuntime.h"
#include "platform/dsound/DSoundRuntime.h"

namespace TestSupport {

inline void StopStandInCallLogs()
{
    Platform::DDrawSettings display = Platform::DDrawRuntime::Get().GetSettings();
    display.logCalls = false;
    Platform::DDrawRuntime::Get().SetSettings(display);
    Platform::DSoundSettings sound = Platform::DSoundRuntime::Get().GetSettings();
    sound.logCalls = false;
    Platform::DSoundRuntime::Get().SetSettings(sound);
}

} // namespace TestSupport
