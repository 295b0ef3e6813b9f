// The headless keyboard state: a key is held from its injected key-down to
// its key-up, whatever happened to the records in between, and tests may
// hold a key without any record.
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowTestSupport.h"

#include <gtest/gtest.h>

using namespace Platform;
using namespace WindowTestSupport;

namespace {

TEST(HeadlessKeyHeld, AKeyIsHeldFromItsInjectedKeyDownToItsKeyUp)
{
    Desktop desktop;
    desktop.CreateMain();
    EXPECT_FALSE(desktop.windows.IsKeyHeld(VK_ADD));
    desktop.Inject(Key(VK_ADD, true));
    EXPECT_TRUE(desktop.windows.IsKeyHeld(VK_ADD));
    EXPECT_FALSE(desktop.windows.IsKeyHeld(VK_OEM_PLUS));
    // Held before and after its records are read, and through auto-repeat.
    desktop.Drain();
    desktop.Inject(Key(VK_ADD, true, true));
    EXPECT_TRUE(desktop.windows.IsKeyHeld(VK_ADD));
    // The keyboard's state does not follow the focus.
    desktop.Inject(Window(InputEventKind::FocusLost));
    desktop.Drain();
    EXPECT_TRUE(desktop.windows.IsKeyHeld(VK_ADD));
    desktop.Inject(Key(VK_ADD, false));
    EXPECT_FALSE(desktop.windows.IsKeyHeld(VK_ADD));
}

TEST(HeadlessKeyHeld, TestsHoldKeysWithoutRecords)
{
    Desktop desktop;
    desktop.CreateMain();
    desktop.windows.SetKeyHeldForTest(VK_NUMPAD0 + 3, true);
    EXPECT_TRUE(desktop.windows.IsKeyHeld(VK_NUMPAD0 + 3));
    EXPECT_TRUE(desktop.Drain().empty());
    desktop.windows.SetKeyHeldForTest(VK_NUMPAD0 + 3, false);
    EXPECT_FALSE(desktop.windows.IsKeyHeld(VK_NUMPAD0 + 3));
    // Codes past the virtual-key range are never held.
    desktop.windows.SetKeyHeldForTest(0x1234, true);
    EXPECT_FALSE(desktop.windows.IsKeyHeld(0x1234));
}

} // namespace
