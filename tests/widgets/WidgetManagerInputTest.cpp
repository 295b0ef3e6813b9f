// Recorded call sequences of the widget manager's input: each step feeds the
// manager and expects exactly the calls the widgets received.
#include "widgets/WidgetManager.h"

#include "widgets/FakeWidgetHost.h"
#include "widgets/RecordingWidget.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using Tandry::FlagChange;
using WidgetTest::Log;
using WidgetTest::RecordingWidget;
using WidgetTest::Tree;

// Key codes for tab, shift and control, as the tests below feed them to KeyDown and KeyUp.
constexpr int kTab = 9;
constexpr int kShift = 16;
constexpr int kControl = 17;

// Positions in the log are local to the widget that hears them: B sits at (50, 50), so the screen
// point (70, 70) arrives as "B move 20,20".
TEST(WidgetManagerInput, EnterMoveAndLeaveAcrossOverlappingWidgets)
{
    Tree tree;
    RecordingWidget& a = tree.Add("A", 0, 0, 100, 100);
    RecordingWidget& b = tree.Add("B", 50, 50, 100, 100);
    // B refuses its left strip, so A below takes those points.
    b.hitTest = [](int localX, int) { return localX >= 10; };
    // Take returns the log and empties it, so each step below starts from nothing and compares
    // only what that step caused.
    tree.Take();
    auto& m = tree.manager;

    m.MouseMove(20, 20);
    EXPECT_EQ(tree.Take(), (Log{"A enter", "A move 20,20"}));
    EXPECT_TRUE(a.isOver);
    m.MouseMove(25, 20);
    EXPECT_EQ(tree.Take(), (Log{"A move 25,20"}));
    // (55, 55) lies inside B's box, but its local x is 5, which B's hitTest refuses, so A keeps
    // the hover and hears only a move.
    m.MouseMove(55, 55);
    EXPECT_EQ(tree.Take(), (Log{"A move 55,55"}));
    // At (70, 70) the local x is 20, so B accepts the point: A leaves before B enters and then
    // hears the move.
    m.MouseMove(70, 70);
    EXPECT_EQ(tree.Take(), (Log{"A leave", "B enter", "B move 20,20"}));
    EXPECT_FALSE(a.isOver);
    EXPECT_TRUE(b.isOver);
    // The same point again is no move.
    m.MouseMove(70, 70);
    EXPECT_EQ(tree.Take(), Log{});
    // (140, 140) is (90, 90) in B and still inside its 100-pixel box, so B only hears a move.
    m.MouseMove(140, 140);
    EXPECT_EQ(tree.Take(), (Log{"B move 90,90"}));
    // (150, 150) is (100, 100) in B, one past its last pixel, and no widget lies there, so B
    // leaves and nobody enters.
    m.MouseMove(150, 150);
    EXPECT_EQ(tree.Take(), (Log{"B leave"}));
    // Local (10, 10) is the first column B's hitTest accepts (localX >= 10), so B takes the point
    // rather than A.
    m.MouseMove(60, 60);
    EXPECT_EQ(tree.Take(), (Log{"B enter", "B move 10,10"}));
    // MouseExit ends the hover and also clears mouseIn, which the two checks below confirm.
    m.MouseExit();
    EXPECT_EQ(tree.Take(), (Log{"B leave"}));
    EXPECT_EQ(m.overWidget, nullptr);
    EXPECT_FALSE(m.mouseIn);
}

TEST(WidgetManagerInput, PressMoveOffAndRelease)
{
    Tree tree;
    RecordingWidget& button = tree.Add("A", 0, 0, 50, 50);
    tree.Add("B", 100, 0, 50, 50);
    tree.Take();
    auto& m = tree.manager;

    m.MouseMove(10, 10);
    EXPECT_EQ(tree.Take(), (Log{"A enter", "A move 10,10"}));
    m.MouseDown(10, 10, 1);
    EXPECT_EQ(tree.Take(), (Log{"A down 10,10 b0 c1"}));
    EXPECT_TRUE(button.isDown);
    EXPECT_EQ(m.lastDownWidget, &button);
    // While the press holds, A hears a drag for every move, and its leave comes after the drag
    // that carried the mouse off it.
    m.MouseMove(60, 10);
    EXPECT_EQ(tree.Take(), (Log{"A drag 60,10", "A leave"}));
    // Over B while A holds the capture: B hears nothing.
    m.MouseMove(120, 10);
    EXPECT_EQ(tree.Take(), (Log{"A drag 120,10"}));
    m.MouseMove(20, 10);
    // Coming back over A, the drag comes first and the enter after it.
    EXPECT_EQ(tree.Take(), (Log{"A drag 20,10", "A enter"}));
    m.MouseMove(120, 10);
    EXPECT_EQ(tree.Take(), (Log{"A drag 120,10", "A leave"}));
    // The release goes to A, then the hover is looked up again, so B enters and hears a move at
    // (20, 10), which is 120 - 100.
    m.MouseUp(120, 10, 1);
    EXPECT_EQ(tree.Take(), (Log{"A up 120,10 b0 c1", "B enter", "B move 20,10"}));
    EXPECT_FALSE(button.isDown);
    EXPECT_EQ(m.lastDownWidget, nullptr);
    m.MouseMove(10, 10);
    EXPECT_EQ(tree.Take(), (Log{"B leave", "A enter", "A move 10,10"}));
}

// A click count of 1 logs as button 0 and -1 as button 1, as the "b" and "c" fields below show.
TEST(WidgetManagerInput, ASecondButtonGoesToTheWidgetHoldingTheCapture)
{
    Tree tree;
    RecordingWidget& a = tree.Add("A", 0, 0, 50, 50);
    RecordingWidget& b = tree.Add("B", 100, 0, 50, 50);
    tree.Take();
    auto& m = tree.manager;

    // A press with nothing hovered first yields an enter and a move, then the down itself.
    m.MouseDown(10, 10, 1);
    EXPECT_EQ(tree.Take(), (Log{"A enter", "A move 10,10", "A down 10,10 b0 c1"}));
    m.MouseMove(110, 10);
    EXPECT_EQ(tree.Take(), (Log{"A drag 110,10", "A leave"}));
    // The second press lands over B, but A holds the capture, so the down goes to A in A's
    // coordinates. Only the hover moves to B.
    m.MouseDown(110, 10, -1);
    EXPECT_EQ(tree.Take(), (Log{"B enter", "B move 10,10", "A down 110,10 b1 c-1"}));
    // downButtons holds one bit per held button: buttons 0 and 1 together give 3.
    EXPECT_EQ(m.downButtons, 3);
    EXPECT_EQ(m.lastDownButtonId, -1);
    // Releasing one of two held buttons keeps the capture on A until the last one is up.
    m.MouseUp(110, 10, 1);
    EXPECT_EQ(tree.Take(), (Log{"A up 110,10 b0 c1"}));
    EXPECT_EQ(m.lastDownWidget, &a) << "the right button still holds A";
    m.MouseUp(110, 10, -1);
    EXPECT_EQ(tree.Take(), (Log{"A up 110,10 b1 c-1"}));
    EXPECT_EQ(m.lastDownWidget, nullptr);
    EXPECT_EQ(m.downButtons, 0);
    EXPECT_EQ(m.actualDownButtons, 0);
    // With no capture, a click count of 3 maps to button 2 and count 1, so B takes the press and
    // downButtons becomes 4, which is bit 2.
    m.MouseDown(110, 10, 3);
    EXPECT_EQ(tree.Take(), (Log{"B down 10,10 b2 c1"}));
    EXPECT_EQ(m.lastDownWidget, &b);
    EXPECT_EQ(m.lastDownButtonId, 2);
    EXPECT_EQ(m.downButtons, 4);
}

TEST(WidgetManagerInput, AClickOutsideThePopupRemovesItBeforeTheClickIsDispatched)
{
    Tree tree;
    RecordingWidget& below = tree.Add("B", 0, 0, 300, 300);
    RecordingWidget& popup = tree.Add("P", 0, 0, 50, 50);
    auto& m = tree.manager;
    m.popupWidget = &popup;
    bool popupGoneAtDown = false;
    // Runs inside B's down handler, so it records whether the popup was already gone when the
    // click was dispatched.
    below.on["down"] = [&] { popupGoneAtDown = !m.HasWidget(&popup); };
    tree.Take();

    // The popup lies above B, so the press at (20, 20) hits it and it stays.
    m.MouseDown(20, 20, 1);
    EXPECT_EQ(tree.Take(), (Log{"P enter", "P move 20,20", "P down 20,20 b0 c1"}));
    m.MouseUp(20, 20, 1);
    tree.Take();
    EXPECT_EQ(m.popupWidget, &popup) << "a click inside keeps it";

    // A press outside the popup takes it out of the tree first. Only then is the down dispatched
    // to B, and the popup's parent and manager are cleared.
    m.MouseDown(100, 100, 1);
    EXPECT_EQ(tree.Take(), (Log{"P leave", "B enter", "B move 100,100", "B down 100,100 b0 c1"}));
    EXPECT_TRUE(popupGoneAtDown);
    EXPECT_EQ(m.popupWidget, nullptr);
    EXPECT_EQ(popup.parent, nullptr);
    EXPECT_EQ(popup.manager, nullptr);
}

TEST(WidgetManagerInput, AModalLayerStopsHitsAndTakesTheFocusBelowIt)
{
    Tree tree;
    RecordingWidget& a = tree.Add("A", 0, 0, 100, 100);
    RecordingWidget& dialog = tree.Add("D", 200, 200, 100, 100);
    auto& m = tree.manager;
    m.SetFocus(&a);
    m.MouseMove(10, 10);
    EXPECT_EQ(tree.Take(), (Log{"A gotfocus", "A enter", "A move 10,10"}));

    // Opening the layer takes the hover and the focus from A, which still had both.
    m.AddBaseModal(&dialog, m.defaultBelowModalFlagChange);
    EXPECT_EQ(tree.Take(), (Log{"A leave", "A lostfocus"}));
    EXPECT_EQ(m.focusWidget, nullptr);
    // Each of these events targets A or the space below the layer, and the focus is now empty, so
    // nothing at all is logged.
    m.MouseMove(20, 20);
    m.MouseDown(20, 20, 1);
    m.MouseUp(20, 20, 1);
    m.KeyDown(65);
    m.KeyUp(65);
    EXPECT_EQ(tree.Take(), Log{}) << "nothing below the layer takes input";
    m.MouseMove(210, 210);
    EXPECT_EQ(tree.Take(), (Log{"D enter", "D move 10,10"}));

    // Below the layer still updates and draws.
    a.dirty = true;
    dialog.dirty = true;
    m.UpdateFrame();
    EXPECT_EQ(tree.Take(), (Log{"A update", "D update"}));

    // Removing the layer gives the focus back to A, which held it when the layer opened, and
    // resets the flag change to an empty FlagChange.
    m.RemoveBaseModal(&dialog);
    EXPECT_EQ(tree.Take(), (Log{"A gotfocus"}));
    EXPECT_EQ(m.focusWidget, &a);
    EXPECT_EQ(m.baseModalWidget, nullptr);
    EXPECT_EQ(m.belowModalFlagChange, FlagChange{});
    // The hover is not moved when the layer ends. The next move makes D leave and A enter.
    m.MouseMove(20, 20);
    EXPECT_EQ(tree.Take(), (Log{"D leave", "A enter", "A move 20,20"}));
}

TEST(WidgetManagerInput, AModalLayerTakesTheCaptureFromAWidgetBelowIt)
{
    Tree tree;
    tree.Add("A", 0, 0, 100, 100);
    RecordingWidget& dialog = tree.Add("D", 200, 200, 100, 100);
    auto& m = tree.manager;
    m.MouseDown(10, 10, 1);
    tree.Take();
    m.AddBaseModal(&dialog, m.defaultBelowModalFlagChange);
    // Opening the layer ends A's press: A leaves and then hears an up with the press's own point,
    // button and count.
    EXPECT_EQ(tree.Take(), (Log{"A leave", "A up 10,10 b0 c1"}));
    EXPECT_EQ(m.lastDownWidget, nullptr);
    EXPECT_EQ(m.downButtons, 0);
    m.RemoveBaseModal(&dialog);
}

TEST(WidgetManagerInput, TwoStackedLayersRemovedInOrderRestoreBoth)
{
    Tree tree;
    RecordingWidget& a = tree.Add("A", 0, 0, 100, 100);
    RecordingWidget& first = tree.Add("D1", 200, 200, 100, 100);
    RecordingWidget& second = tree.Add("D2", 400, 400, 100, 100);
    auto& m = tree.manager;
    const FlagChange firstChange{0, 0x30};
    const FlagChange secondChange{0, 0x20};
    m.SetFocus(&a);
    m.AddBaseModal(&first, firstChange);
    m.SetFocus(&first);
    m.AddBaseModal(&second, secondChange);
    // Each layer takes the focus from whichever widget holds it, so A loses it to the first layer
    // and D1 loses it to the second.
    EXPECT_EQ(tree.Take(), (Log{"A gotfocus", "A lostfocus", "D1 gotfocus", "D1 lostfocus"}));
    EXPECT_EQ(m.baseModalStack.size(), 2u);

    // A layer not on top is not removed.
    m.RemoveBaseModal(&first);
    EXPECT_EQ(m.baseModalWidget, &second);

    // Removing the top layer hands the focus back to D1 and makes the first layer's flag change
    // current again.
    m.RemoveBaseModal(&second);
    EXPECT_EQ(tree.Take(), (Log{"D1 gotfocus"}));
    EXPECT_EQ(m.baseModalWidget, &first);
    EXPECT_EQ(m.belowModalFlagChange, firstChange);

    // The first dialog closes as the application closes one: out of the tree, then its layer.
    m.RemoveWidget(&first);
    m.RemoveBaseModal(&first);
    EXPECT_EQ(tree.Take(), (Log{"D1 lostfocus", "A gotfocus"}));
    EXPECT_EQ(m.baseModalWidget, nullptr);
    EXPECT_EQ(m.belowModalFlagChange, FlagChange{});
    EXPECT_TRUE(m.baseModalStack.empty());
    EXPECT_EQ(m.focusWidget, &a);
}

TEST(WidgetManagerInput, ALayerOpenedWithoutABaseLeadsOnToTheOlderOnes)
{
    Tree tree;
    RecordingWidget& first = tree.Add("D1", 200, 200, 100, 100);
    RecordingWidget& second = tree.Add("D2", 400, 400, 100, 100);
    auto& m = tree.manager;
    m.AddBaseModal(&first, {0, 0x30});
    // The first layer's widget was taken away without ending its layer.
    m.RemoveWidget(&first);
    EXPECT_EQ(m.baseModalWidget, nullptr);
    m.AddBaseModal(&second, {0, 0x30});
    // The entry below has no widget left, so removing the second layer unwinds it as well.
    m.RemoveBaseModal(&second);
    EXPECT_TRUE(m.baseModalStack.empty()) << "both entries unwound";
    EXPECT_EQ(m.baseModalWidget, nullptr);
    EXPECT_EQ(m.belowModalFlagChange, FlagChange{});
}

TEST(WidgetManagerInput, ALayerOpenedByAFocusCallbackWhileOneEndsStands)
{
    Tree tree;
    RecordingWidget& a = tree.Add("A", 0, 0, 100, 100);
    RecordingWidget& dialog = tree.Add("D", 200, 200, 100, 100);
    auto& m = tree.manager;
    m.SetFocus(&a);
    m.AddBaseModal(&dialog, {0, 0x30});
    // Getting the focus back opens the layer again; a bounded number of
    // times, so that a walk that re-finds it still ends here.
    int opened = 0;
    // Fires while RemoveBaseModal is giving the focus back, and opens the same layer again from
    // inside that call.
    a.on["gotfocus"] = [&] {
        if (++opened <= 5)
            m.AddBaseModal(&dialog, {0, 0x30});
    };
    m.RemoveBaseModal(&dialog);
    // The callback ran once, and the layer it opened stands as the only entry, with the dialog as
    // its widget.
    EXPECT_EQ(opened, 1);
    ASSERT_EQ(m.baseModalStack.size(), 1u);
    EXPECT_EQ(m.baseModalWidget, &dialog);
    // Without the callback, the next removal ends the layer for good and A keeps the focus.
    a.on.clear();
    m.RemoveBaseModal(&dialog);
    EXPECT_TRUE(m.baseModalStack.empty());
    EXPECT_EQ(m.focusWidget, &a);
}

TEST(WidgetManagerInput, ControlTabGoesToTheDefaultTabWidget)
{
    Tree tree;
    RecordingWidget& focus = tree.Add("F", 0, 0, 10, 10);
    RecordingWidget& tab = tree.Add("T", 20, 0, 10, 10);
    auto& m = tree.manager;
    m.SetFocus(&focus);
    m.defaultTab = &tab;
    tree.Take();

    // With control held, the tab character goes to defaultTab, while the control key's down and up
    // still go to the focus widget. No widget logs the tab key's release in this step.
    m.KeyDown(kControl);
    m.KeyChar(static_cast<wchar_t>(kTab));
    m.KeyUp(kTab);
    m.KeyUp(kControl);
    EXPECT_EQ(tree.Take(), (Log{"F keydown 17", "T char 9", "F keyup 17"}));

    // Without control, the tab character and its release go to the focus widget. 120 is the code
    // of 'x'.
    m.KeyChar(static_cast<wchar_t>(kTab));
    m.KeyUp(kTab);
    m.KeyChar(L'x');
    EXPECT_EQ(tree.Take(), (Log{"F char 9", "F keyup 9", "F char 120"}));
}

TEST(WidgetManagerInput, TabMovesTheFocusToTheNeighbours)
{
    Tree tree;
    RecordingWidget& a = tree.Add("A", 0, 0, 10, 10);
    RecordingWidget& b = tree.Add("B", 20, 0, 10, 10);
    RecordingWidget& c = tree.Add("C", 40, 0, 10, 10);
    a.tabNext = &b;
    a.tabPrev = &c;
    auto& m = tree.manager;
    m.SetFocus(&a);
    // Tab moves the focus to a's tabNext. With shift held, it moves to tabPrev.
    m.KeyDown(kTab);
    EXPECT_EQ(m.focusWidget, &b);
    m.SetFocus(&a);
    m.KeyDown(kShift);
    m.KeyDown(kTab);
    EXPECT_EQ(m.focusWidget, &c);
    // No neighbour: the focus stays.
    m.KeyUp(kShift);
    m.KeyDown(kTab);
    EXPECT_EQ(m.focusWidget, &c);
}

TEST(WidgetManagerInput, LosingTheWindowFocusReleasesHeldKeysFirst)
{
    Tree tree;
    RecordingWidget& focus = tree.Add("F", 0, 0, 10, 10);
    auto& m = tree.manager;
    m.SetFocus(&focus);
    m.KeyDown(65);
    m.MouseDown(100, 100, 1);
    tree.Take();

    // The held key is released to the focus widget before lostfocus. The press over empty space at
    // (100, 100) is cleared from actualDownButtons.
    m.WindowLostFocus();
    EXPECT_EQ(tree.Take(), (Log{"F keyup 65", "F lostfocus"}));
    EXPECT_FALSE(m.keyDown[65]);
    EXPECT_EQ(m.actualDownButtons, 0);
    EXPECT_EQ(m.focusWidget, &focus) << "the focus widget stays";
    // A second loss, with nothing held, sends nothing.
    m.WindowLostFocus();
    EXPECT_EQ(tree.Take(), Log{});

    // Getting the window focus back resends gotfocus to the focus widget once. A repeat sends
    // nothing.
    m.WindowGotFocus();
    EXPECT_EQ(tree.Take(), (Log{"F gotfocus"}));
    m.WindowGotFocus();
    EXPECT_EQ(tree.Take(), Log{});
}

TEST(WidgetManagerInput, WithoutTheWindowFocusANewFocusWidgetWaitsForIt)
{
    Tree tree;
    RecordingWidget& focus = tree.Add("F", 0, 0, 10, 10);
    auto& m = tree.manager;
    m.WindowLostFocus();
    // The focus is stored without a gotfocus, which waits until the window gets the focus back.
    m.SetFocus(&focus);
    EXPECT_EQ(tree.Take(), Log{});
    m.WindowGotFocus();
    EXPECT_EQ(tree.Take(), (Log{"F gotfocus"}));
}

TEST(WidgetManagerInput, ADisabledWidgetGetsNoMouseEventsAndNoKeyDowns)
{
    Tree tree;
    RecordingWidget& below = tree.Add("B", 0, 0, 100, 100);
    RecordingWidget& a = tree.Add("A", 0, 0, 50, 50);
    auto& m = tree.manager;
    m.SetFocus(&a);
    m.MouseMove(10, 10);
    EXPECT_EQ(tree.Take(), (Log{"A gotfocus", "A enter", "A move 10,10"}));

    // Disabling the hovered, focused widget sends it a leave, then a lostfocus.
    a.SetDisabled(true);
    EXPECT_EQ(tree.Take(), (Log{"A leave", "A lostfocus"}));
    // The mouse now passes through A to B below, which hears the enter, the move, the press and
    // the release.
    m.MouseMove(20, 20);
    m.MouseDown(20, 20, 1);
    m.MouseUp(20, 20, 1);
    EXPECT_EQ(tree.Take(), (Log{"B enter", "B move 20,20", "B down 20,20 b0 c1", "B up 20,20 b0 c1"}));

    // Given the focus anyway, it hears releases, characters and the wheel.
    m.SetFocus(&a);
    m.KeyDown(65);
    m.KeyUp(65);
    m.KeyChar(L'a');
    m.MouseWheel(-240);
    EXPECT_EQ(tree.Take(), (Log{"A gotfocus", "A keyup 65", "A char 97", "A wheel -240"}));

    // Enabled under the mouse, it takes the mouse again at once.
    a.SetDisabled(false);
    EXPECT_EQ(tree.Take(), (Log{"B leave", "A enter", "A move 20,20"}));
    (void)below;
}

TEST(WidgetManagerInput, ClickCountsMapToButtonAndCount)
{
    struct Case {
        int clickCount;
        const char* expected;
    };
    // Cases that show the mapping: a positive count means button 0 and a negative one button 1,
    // both passed on as given. 3 alone becomes button 2 with count 1, and 0 stays button 0 with
    // count 0.
    const Case cases[] = {
        {1, "W down 1,2 b0 c1"},   {2, "W down 1,2 b0 c2"},   {-1, "W down 1,2 b1 c-1"},
        {-2, "W down 1,2 b1 c-2"}, {3, "W down 1,2 b2 c1"},   {0, "W down 1,2 b0 c0"},
        {7, "W down 1,2 b0 c7"},   {-9, "W down 1,2 b1 c-9"}, {INT_MIN, "W down 1,2 b1 c-2147483648"},
    };
    Log log;
    // A widget with no tree or manager: it logs straight into log, so each call is checked on its
    // own.
    RecordingWidget widget("W", &log);
    for (const Case& c : cases) {
        widget.MouseDown(1, 2, c.clickCount);
        ASSERT_EQ(log.size(), 1u);
        EXPECT_EQ(log[0], c.expected);
        log.clear();
    }
    // A release with count 3 maps the same way as a press: button 2, count 1.
    widget.MouseUp(1, 2, 3);
    EXPECT_EQ(log, (Log{"W up 1,2 b2 c1"}));
}

TEST(WidgetManagerInput, HidingTheWidgetUnderTheMouseSendsItMouseLeave)
{
    Tree tree;
    RecordingWidget& a = tree.Add("A", 0, 0, 50, 50);
    tree.manager.MouseMove(10, 10);
    tree.Take();
    // Hiding the hovered widget sends it a leave and clears overWidget. Showing it again re-hovers
    // it at the last mouse point.
    a.SetVisible(false);
    EXPECT_EQ(tree.Take(), (Log{"A leave"}));
    EXPECT_EQ(tree.manager.overWidget, nullptr);
    a.SetVisible(true);
    EXPECT_EQ(tree.Take(), (Log{"A enter", "A move 10,10"}));
}

TEST(WidgetManagerInput, ResizingAWidgetFromUnderTheMouseSendsItMouseLeave)
{
    Tree tree;
    RecordingWidget& a = tree.Add("A", 0, 0, 50, 50);
    tree.manager.MouseMove(10, 10);
    tree.Take();
    // The move carries A off the last mouse point, so it hears a leave at once.
    a.Move(100, 100);
    EXPECT_EQ(tree.Take(), (Log{"A leave"}));
}

// A widget at (30, 40) inside a container at (100, 50): the press at
// (140, 100) is (10, 10) in the widget, and so is every call of the gesture.
class NestedCaptureTest : public ::testing::Test {
protected:
    NestedCaptureTest()
    {
        RecordingWidget& container = tree.Add("C", 100, 50, 200, 200);
        // With mouseVisible off, C never shows up in the log; every call goes to W.
        container.mouseVisible = false;
        // W's top-left is at (130, 90) on the screen, so the press at (140, 100) is local (10,
        // 10).
        inner = &tree.Add("W", 30, 40, 50, 50, &container);
        tree.Take();
    }
    Tree tree;
    RecordingWidget* inner = nullptr;
};

TEST_F(NestedCaptureTest, PressDragAndReleaseAllArriveInTheWidgetsOwnCoordinates)
{
    auto& m = tree.manager;
    m.MouseDown(140, 100, 1);
    // A move to the same point while pressed still logs a drag, unlike the unpressed case, where a
    // repeated point is no move.
    m.MouseMove(140, 100);
    m.MouseUp(140, 100, 1);
    EXPECT_EQ(tree.Take(),
              (Log{"W enter", "W move 10,10", "W down 10,10 b0 c1", "W drag 10,10", "W up 10,10 b0 c1"}));
}

TEST_F(NestedCaptureTest, ReleaseCaptureSendsTheMouseUpInTheWidgetsOwnCoordinates)
{
    auto& m = tree.manager;
    m.MouseDown(140, 100, 1);
    m.MouseDown(140, 100, -1);
    tree.Take();
    // ReleaseCapture sends one up for each held button, in the order they were pressed, at the
    // press point. A second call finds nothing held.
    m.ReleaseCapture();
    EXPECT_EQ(tree.Take(), (Log{"W up 10,10 b0 c1", "W up 10,10 b1 c-1"}));
    EXPECT_EQ(m.lastDownWidget, nullptr);
    EXPECT_EQ(m.downButtons, 0);
    m.ReleaseCapture();
    EXPECT_EQ(tree.Take(), Log{});
}

TEST(WidgetManagerInput, ReleaseCaptureAlsoReleasesAPressOverNothing)
{
    Tree tree;
    tree.Add("A", 0, 0, 50, 50);
    auto& m = tree.manager;
    // A press over no widget still sets a bit in downButtons, and ReleaseCapture clears it.
    m.MouseDown(200, 200, 1);
    EXPECT_EQ(m.downButtons, 1);
    m.ReleaseCapture();
    EXPECT_EQ(m.downButtons, 0);
    // Moves are moves again, not drags: the hover follows the mouse.
    m.MouseMove(10, 10);
    EXPECT_EQ(tree.Take(), (Log{"A enter", "A move 10,10"}));
}

TEST_F(NestedCaptureTest, DisablingTheCapturedWidgetSendsTheMouseUpInItsOwnCoordinates)
{
    auto& m = tree.manager;
    // A count of 3 is button 2. Disabling the captured widget sends a leave, then an up for that
    // button.
    m.MouseDown(140, 100, 3);
    tree.Take();
    inner->SetDisabled(true);
    EXPECT_EQ(tree.Take(), (Log{"W leave", "W up 10,10 b2 c1"}));
    EXPECT_FALSE(inner->isDown);
    EXPECT_EQ(m.lastDownWidget, nullptr);
}

TEST(WidgetManagerInput, HandCursorFollowsTheWidgetUnderTheMouse)
{
    Tandry::FakeWidgetHost host;
    Tree tree(&host);
    RecordingWidget& a = tree.Add("A", 0, 0, 50, 50);
    a.handCursor = true;
    tree.manager.MouseMove(10, 10);
    tree.manager.MouseMove(100, 100);
    // The host logs that entering the hand-cursor widget sets kind 1 and applies it, and that
    // moving over nothing sets kind 0 and applies it.
    EXPECT_EQ(host.cursorCalls, (std::vector<std::string>{"kind 1", "apply", "kind 0", "apply"}));
}

TEST(WidgetManagerInput, RemovingWidgetsClearsEveryPointerToThem)
{
    Tree tree;
    RecordingWidget& container = tree.Add("C", 0, 0, 100, 100);
    RecordingWidget& inner = tree.Add("W", 0, 0, 50, 50, &container);
    RecordingWidget& dialog = tree.Add("D", 200, 200, 50, 50);
    auto& m = tree.manager;
    inner.wantsFocus = true;
    // W asks for the focus, so the press both captures it and focuses it.
    m.MouseDown(10, 10, 1);
    EXPECT_EQ(m.focusWidget, &inner);
    m.AddBaseModal(&dialog, {0, 0});
    m.popupWidget = &container;
    tree.Take();

    // Removing the container ends W's hover, then its press, then its focus. It also clears the
    // popup and the focus saved in the layer's entry.
    m.RemoveWidget(&container);
    EXPECT_EQ(tree.Take(), (Log{"W leave", "W up 10,10 b0 c1", "W lostfocus"}));
    EXPECT_EQ(m.overWidget, nullptr);
    EXPECT_EQ(m.lastDownWidget, nullptr);
    EXPECT_EQ(m.focusWidget, nullptr);
    EXPECT_EQ(m.popupWidget, nullptr);
    EXPECT_EQ(m.baseModalStack.back().previousFocus, nullptr);
    EXPECT_EQ(inner.manager, nullptr);
    // Only the manager link is cut: W stays inside C, so the removed subtree can be added back
    // whole.
    EXPECT_EQ(inner.parent, &container) << "the subtree stays together";
    m.RemoveBaseModal(&dialog);
}

TEST(WidgetManagerInput, AWidgetHoveredAgainWhileItIsRemovedIsForgotten)
{
    Tree tree;
    RecordingWidget& a = tree.Add("A", 0, 0, 50, 50);
    auto& m = tree.manager;
    m.MouseMove(10, 10);
    // Its leave makes the manager look under the mouse while it is still listed.
    a.on["leave"] = [&] { m.MousePosition(10, 10); };
    m.RemoveWidget(&a);
    EXPECT_EQ(m.overWidget, nullptr);
    EXPECT_EQ(a.manager, nullptr);
}

TEST(WidgetManagerInput, AMoveSetOffByTheOldParentNeverMakesALoop)
{
    Tree tree;
    RecordingWidget& parent = tree.Add("P", 0, 0, 100, 100);
    RecordingWidget& w = tree.Add("W", 0, 0, 50, 50, &parent);
    RecordingWidget& x = tree.Add("X", 200, 0, 50, 50);
    tree.manager.SetFocus(&w);
    // Leaving its old parent, w takes x in; x cannot then take w.
    w.on["lostfocus"] = [&] { w.AddWidget(&x); };
    x.AddWidget(&w);
    EXPECT_EQ(x.parent, &w);
    EXPECT_EQ(w.parent, nullptr);
    EXPECT_FALSE(x.HasWidget(&w));
}

TEST(WidgetManagerInput, HostileValuesPassWithoutHarm)
{
    Tree tree;
    RecordingWidget& a = tree.Add("A", 0, 0, 50, 50);
    auto& m = tree.manager;
    m.SetFocus(&a);
    tree.Take();
    // Out-of-range key codes still reach the focus widget. The extreme mouse points hit no widget,
    // so they log nothing, and the wheel value passes through unchanged.
    m.KeyDown(255);
    m.KeyDown(-1);
    m.KeyDown(INT_MAX);
    m.KeyUp(1000);
    m.MouseWheel(INT_MIN);
    m.MouseDown(INT_MAX, INT_MIN, 1);
    m.MouseMove(INT_MIN, INT_MAX);
    m.MouseUp(INT_MAX, INT_MAX, 1);
    EXPECT_EQ(tree.Take(), (Log{"A keydown 255", "A keydown -1", "A keydown 2147483647", "A keyup 1000",
                                "A wheel -2147483648"}));
    // No code, 255 included, leaves an entry of keyDown marked as held.
    for (bool held : m.keyDown)
        EXPECT_FALSE(held);
}

} // namespace
