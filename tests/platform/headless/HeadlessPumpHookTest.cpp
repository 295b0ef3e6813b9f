/*
 * Checks the headless window service's pump hook, a callback run whenever messages are pumped:
 * input it injects is returned by that same peek, ResetPumpHook stops it, and it may reset or
 * replace itself while running.
 */
#include "platform/window/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Platform;
using namespace WindowTestSupport;

namespace {

TEST(HeadlessPumpHook, InputInjectedByTheHookIsReadByTheSamePump)
{
    Desktop desktop;
    desktop.CreateMain();
    int calls = 0;
    // Only the first run injects a key-down; later runs just count.
    desktop.windows.SetPumpHook([&] {
        if (++calls == 1)
            desktop.Inject(Key(0x41, true));
    });
    WindowMessage record;
    ASSERT_TRUE(desktop.windows.PeekMessage(record));
    EXPECT_EQ(record.message, WM_KEYDOWN);
    EXPECT_EQ(record.wParam, 0x41u);
    EXPECT_EQ(calls, 1);
    desktop.Drain();
    const int afterDrain = calls;
    EXPECT_GE(afterDrain, 2);

    desktop.windows.ResetPumpHook();
    desktop.Drain();
    EXPECT_EQ(calls, afterDrain);
}

TEST(HeadlessPumpHook, AHookMayResetOrReplaceItselfWhileItRuns)
{
    Desktop desktop;
    desktop.CreateMain();
    // The state lives in the hook's captures, which its reset destroys.
    auto firstRuns = std::make_shared<int>(0);
    int secondRuns = 0;
    desktop.windows.SetPumpHook([&desktop, firstRuns, &secondRuns] {
        ++*firstRuns;
        // Replaces the running hook while it still executes, and the line after reads one of its
        // captures.
        desktop.windows.SetPumpHook([&desktop, &secondRuns] {
            ++secondRuns;
            desktop.windows.ResetPumpHook();
        });
        EXPECT_GE(firstRuns.use_count(), 1);
    });
    desktop.Drain();
    desktop.Drain();
    desktop.Drain();
    // The first drain runs the first hook, the second runs its replacement, which resets, and the
    // third runs none.
    EXPECT_EQ(*firstRuns, 1);
    EXPECT_EQ(secondRuns, 1);
}

} // namespace
