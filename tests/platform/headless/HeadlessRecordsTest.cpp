// What the headless services record for tests to read, forgotten between a
// fuzz target's inputs: left to grow over a long run they make libFuzzer stop
// looking for leaks. The services' state (the cursor shown, the capture, a
// thread's priority, a scripted answer) outlives the records.
#include "tests/fuzz/FuzzHeadlessPlatform.h"

#include "platform/window/WindowMessages.h"

#include <gtest/gtest.h>

#include <memory>

namespace Platform {
namespace {

intptr_t Quiet(WindowHandle, uint32_t, uintptr_t, intptr_t)
{
    return 0;
}

TEST(HeadlessRecordsTest, AFuzzInputLeavesNoRecordsForTheNextButTheServicesKeepTheirState)
{
    auto made = std::make_unique<FuzzHeadlessPlatform>();
    FuzzHeadlessPlatform& machine = *made;
    InstallPlatform(std::move(made));
    machine.Windows().RegisterWindowClass({"Records", 0, &Quiet, 0});
    const WindowHandle window = machine.Windows().CreateWindow("Records", L"", 0, 0, 0, 10, 10, 0);
    const CursorHandle arrow = machine.Cursors().LoadSystemCursor(IDC_ARROW);
    machine.Shell().ScriptResult(false);
    machine.Shell().ScriptResult(false);

    // Each round does what an input of the window-message target does to
    // every recording service, then forgets it as that target does.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        machine.Process().PlaySystemSound("default");
        machine.Process().TellStarter("ready");
        machine.Cursors().SetCursor(arrow);
        machine.Windows().SetCapture(window);
        machine.Windows().SetCursorPos({3, 4});
        machine.Clock().Sleep(5);
        machine.Threads().SetCurrentThreadPriority(ThreadPriority::Highest);
        machine.Shell().OpenUrl("https://example.org/");
        machine.ForgetRecords();

        EXPECT_TRUE(machine.Process().GetPlayedSounds().empty());
        EXPECT_TRUE(machine.Process().GetToldLines().empty());
        EXPECT_TRUE(machine.Cursors().GetShown().empty());
        EXPECT_TRUE(machine.Windows().GetCaptureCalls().empty());
        EXPECT_TRUE(machine.Windows().GetSetCursorPosCalls().empty());
        EXPECT_TRUE(machine.Clock().GetSleeps().empty());
        EXPECT_TRUE(machine.Threads().GetChanges().empty());
        EXPECT_TRUE(machine.Shell().GetOpenedUrls().empty());

        EXPECT_EQ(machine.Cursors().GetCursor(), arrow);
        EXPECT_EQ(machine.Windows().GetCapture(), window);
        EXPECT_EQ(machine.Threads().GetPriorityOf(machine.Threads().GetCurrentThreadId()), ThreadPriority::Highest);
    }
    // The script went on where the rounds left it: two answers used, then the default.
    EXPECT_TRUE(machine.Shell().OpenUrl("https://example.org/"));
    machine.Windows().ReleaseCapture();
    machine.Windows().DestroyWindow(window);
    ResetPlatform();
}

} // namespace
} // namespace Platform
