// The fixed-step loop on the virtual clock: what each step cycle does, how
// much is caught up, the vertical-sync timing, the throttle, the nested loop
// and its deferred deletions, and demo fast-forward.
#include "LoopTestSupport.h"

#include "app/MainLoopGlobals.h"
#include "graphics/image/Image.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowMessages.h"
#include "util/SectionProfiler.h"
#include "widgets/ButtonListener.h"
#include "widgets/ButtonWidget.h"
#include "widgets/Dialog.h"

#include <algorithm>

namespace LoopTest {
namespace {

using Events = std::vector<std::string>;

// Fixture helpers that read the app's recorded event strings: "U" for an update, "D" for a draw
// pass, "P" for a presentation, "S" plus milliseconds for a sleep, and "F" plus a number for a
// partial update.
class MainLoop : public LoopFixture {
protected:
    // Forgets what happened so far, sleeps included.
    void ClearEvents()
    {
        // Called first so that sleeps not yet in the event list land there and are cleared with
        // the rest, instead of showing up in a later read.
        mApp->NoteSleeps();
        mApp->events.clear();
    }

    // Events without the partial updates.
    Events UpdatesDrawsAndSleeps()
    {
        mApp->NoteSleeps();
        // Dropping the "F" entries keeps everything else, so expected lists such as {"U", "D",
        // "S5"} can be compared exactly.
        Events kept;
        for (const std::string& event : mApp->events) {
            if (event[0] != 'F')
                kept.push_back(event);
        }
        return kept;
    }

    // The longest run of updates with no draw pass or sleep between them.
    int LongestUpdateRun()
    {
        int longest = 0;
        int run = 0;
        for (const std::string& event : UpdatesDrawsAndSleeps()) {
            // Any event other than an update ends the run, a draw and a sleep alike; for U U D U U
            // U S the longest run is 3.
            run = event == "U" ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return longest;
    }

    // The number of updates before each presentation after the first.
    std::vector<int> UpdatesPerFrame()
    {
        std::vector<int> perFrame;
        // At -1 the updates before the first presentation are not counted. Each "P" then starts a
        // new count at zero, so U P U U P U P gives {2, 1}.
        int updates = -1;
        for (const std::string& event : mApp->events) {
            if (event == "U" && updates >= 0)
                ++updates;
            if (event == "P") {
                if (updates >= 0)
                    perFrame.push_back(updates);
                updates = 0;
            }
        }
        return perFrame;
    }

    void RecreateApp()
    {
        // The old app is destroyed before the new one is built, so the two never exist at the same
        // time.
        mApp.reset();
        mApp = std::make_unique<LoopApp>();
        // The fresh app is told that the test's own thread is its primary one.
        mApp->mPrimaryThreadId = mPlatform->Threads().GetCurrentThreadId();
    }
};

// Even after 500 ms of clock time, the first step only records the tick: nothing is owed and
// nothing updates.
TEST_F(MainLoop, FirstTimingStepOnlyNotesTheTime)
{
    OpenWindow();
    Clock().Advance(500);
    RunCycle();
    EXPECT_EQ(mApp->mUpdateCount, 0);
    EXPECT_EQ(mApp->mLastTimingTick, Clock().GetTickCount());
    EXPECT_EQ(mApp->mUpdateAccumMs, 0);
}

TEST_F(MainLoop, ThirtyFiveMillisecondsGiveThreeUpdatesThenADrawThenTheRestIsSlept)
{
    OpenWindow();
    StartTimingAndAdvance(35);
    ClearEvents();
    // Each of these cycles runs one 10 ms update, so 35 ms owed gives three of them. The fourth
    // cycle draws and the fifth sleeps the 5 ms left, 35 - 3 × 10.
    for (int cycle = 1; cycle <= 3; ++cycle) {
        RunCycle();
        EXPECT_EQ(mApp->mUpdateCount, cycle);
    }
    RunCycle();
    RunCycle();
    EXPECT_EQ(UpdatesDrawsAndSleeps(), (Events{"U", "U", "U", "D", "S5"}));
    EXPECT_EQ(mApp->mSleepCount, 1);
}

TEST_F(MainLoop, AStallCatchesUpAtMostTwoHundredMilliseconds)
{
    OpenWindow();
    // A 5000 ms stall is capped at 200 ms of catch-up. At 10 ms per update that is the 20 updates
    // expected once the loop first sleeps.
    StartTimingAndAdvance(5000);
    ClearEvents();
    // The predicate rebuilds the filtered list on each call and holds once the last kept event is
    // a sleep.
    ASSERT_TRUE(RunCyclesUntil([&] { return !UpdatesDrawsAndSleeps().empty() &&
                                            UpdatesDrawsAndSleeps().back()[0] == 'S'; }));
    EXPECT_EQ(mApp->mUpdateCount, 20);
}

TEST_F(MainLoop, OnceLoadingIsAcknowledgedCatchUpIsBrokenByDraws)
{
    // Both runs owe the same 5000 ms and catch up the same 20 updates; only how the updates are
    // broken up differs.
    for (bool acknowledged : {false, true}) {
        SCOPED_TRACE(acknowledged);
        RecreateApp();
        mApp->mLoadingAcknowledged = acknowledged;
        OpenWindow();
        StartTimingAndAdvance(5000);
        ClearEvents();
        RunCyclesUntil([&] { return mApp->mSleepCount > 0; });
        EXPECT_EQ(mApp->mUpdateCount, 20);
        if (acknowledged) {
            // The step that counts to the limit of ten draws instead of updating.
            EXPECT_EQ(LongestUpdateRun(), 9);
        } else {
            EXPECT_EQ(LongestUpdateRun(), 20);
        }
    }
}

TEST_F(MainLoop, SmoothTimingRunsTheUpdatesOfOneRefreshPerFrame)
{
    struct Case {
        unsigned int hz;
        const char* fraction;
        int minUpdates;
        int maxUpdates;
        // Whole milliseconds owed from which an update runs while a draw is pending.
        int dueFromMs;
    };
    // At 60 Hz a period of 16.667 ms holds 1.6667 updates of 10 ms, so frames have one or two
    // updates. At 100 Hz the period is exactly one update. The last field is three quarters of the
    // period, truncated: 12.5 gives 12 and 7.5 gives 7.
    for (const Case& c : {Case{60, "F1.6667", 1, 2, 12}, Case{100, "F1.0000", 1, 1, 7}}) {
        SCOPED_TRACE(c.hz);
        RecreateApp();
        mApp->mSmoothVSync = true;
        mApp->mWindowed = false;
        mApp->dirtyEachUpdate = true;
        mApp->CreateAppWindow();
        Display().SetRefreshRate(c.hz);
        Display().waitForRetrace = true;
        // The rate is taken from the display at every set-up.
        mApp->SetUpDisplay();
        ASSERT_EQ(mApp->mRefreshRate, static_cast<int>(c.hz));

        const uint32_t start = Clock().GetTickCount();
        // 400 presentations are run, and the per-frame counts must number at least 300 of them.
        RunCyclesUntil([&] { return Display().presentTicks.size() >= 400; });
        const std::vector<int> perFrame = UpdatesPerFrame();
        ASSERT_GE(perFrame.size(), 300u);
        EXPECT_EQ(*std::min_element(perFrame.begin(), perFrame.end()), c.minUpdates);
        EXPECT_EQ(*std::max_element(perFrame.begin(), perFrame.end()), c.maxUpdates);
        // Every partial update logged must carry the fraction for this rate.
        for (const std::string& event : mApp->events) {
            if (event[0] == 'F') {
                EXPECT_EQ(event, c.fraction);
            }
        }
        // A hundred updates per second of presentations, and the retrace is trusted throughout.
        const double seconds = (Clock().GetTickCount() - start) / 1000.0;
        EXPECT_NEAR(mApp->mUpdateCount / seconds, 100.0, 2.0);
        EXPECT_FALSE(mApp->mVSyncBroken);

        // An update step pays one refresh period and the float slack of 0.2 ms.
        const double period = 1000.0 / c.hz;
        // State 2 is set so that this call takes the update branch whose cost is checked below.
        mApp->mStepState = 2;
        mApp->mUpdateAccumMs = 40.0;
        mApp->RunTimingStep(true);
        // With 40 ms owed at 60 Hz this is 40 - 16.667 - 0.2, about 23.13 ms. The slack is written
        // as a float cast to double so the exact comparison meets the same rounding.
        EXPECT_EQ(mApp->mUpdateAccumMs, 40.0 - period - static_cast<double>(0.2f));

        // With a draw pending, an update waits for three quarters of a period, truncated.
        for (const double owed : {c.dueFromMs - 0.5, static_cast<double>(c.dueFromMs)}) {
            mApp->mStepState = 1;
            // A skipped draw would leave the smooth timing for a step.
            mApp->mLastDrawSkipped = false;
            mApp->mDrawPending = true;
            // The catch-up count is zeroed so that earlier catch-up steps do not carry into this
            // call.
            mApp->mCatchUpCount = 0;
            mApp->mUpdateAccumMs = owed;
            const int before = mApp->mUpdateCount;
            mApp->RunTimingStep(true);
            EXPECT_EQ(mApp->mUpdateCount - before, owed < c.dueFromMs ? 0 : 1) << owed;
        }
    }
}

TEST_F(MainLoop, WindowedTimingFollowsTheClockAndPacesPresentations)
{
    mApp->mSmoothVSync = true;
    mApp->mWaitForVSync = true;
    mApp->dirtyEachUpdate = true;
    OpenWindow();
    ASSERT_TRUE(mApp->mIsWindowed);
    const uint32_t start = Clock().GetTickCount();
    RunCyclesUntil([&] { return mApp->mUpdateCount >= 300; });
    // Smooth timing would update at the pace of the (instant) presentations.
    EXPECT_GE(Clock().GetTickCount() - start, 2900u);
    const std::vector<uint32_t>& ticks = Display().presentTicks;
    ASSERT_GE(ticks.size(), 10u);
    // Consecutive presentations stay at least 16 ms apart.
    for (size_t i = 1; i < ticks.size(); ++i)
        EXPECT_GE(ticks[i] - ticks[i - 1], 16u) << i;
}

TEST_F(MainLoop, FastBatchesOfUpdatesMarkTheRetraceBroken)
{
    // No retrace wait and no time passing: every batch of 100 updates takes 0 ms.
    struct Case {
        int slowUpdate;
        int brokenAt;
    };
    // Without a slow update the retrace is judged broken at update 400. A 900 ms jump during
    // update 250 holds that off until update 600.
    for (const Case& c : {Case{0, 400}, Case{250, 600}}) {
        SCOPED_TRACE(c.slowUpdate);
        RecreateApp();
        mApp->mSmoothVSync = true;
        mApp->mWindowed = false;
        mApp->dirtyEachUpdate = true;
        // The case is captured by reference and lives for the whole iteration, as does the
        // callback set on the freshly created app.
        mApp->onUpdate = [&] {
            if (mApp->mUpdateCount == c.slowUpdate)
                Clock().Advance(900);
        };
        mApp->CreateAppWindow();
        // One update per frame, so that every update is one the check counts.
        Display().SetRefreshRate(100);
        mApp->SetUpDisplay();
        ASSERT_TRUE(RunCyclesUntil([&] { return mApp->mVSyncBroken; }));
        EXPECT_EQ(mApp->mUpdateCount, c.brokenAt);
        // For good: the loop now follows the clock.
        RunCyclesUntil([&] { return mApp->mUpdateCount >= c.brokenAt + 50; });
        EXPECT_TRUE(mApp->mVSyncBroken);
    }
}

TEST_F(MainLoop, SpeedZeroStopsUpdatesAndDrawsButNotThePumpOrDeletions)
{
    OpenWindow();
    StartTimingAndAdvance(100);
    // At speed 0, nothing updates or draws for ten cycles. Even so, the pump delivers the posted
    // key and the deferred widget is deleted.
    mApp->mDemoSpeed = 0;
    ClearEvents();
    bool deleted = false;
    // The key handler defers a delete and returns false. The test then also expects the key in the
    // manager's keyDown table.
    mApp->interceptKey = [&](int) {
        mApp->DeferWidgetDelete(new TrackedWidget(deleted));
        return false;
    };
    mPlatform->Windows().PostMessage(mApp->mMainWindow, Platform::WM_KEYDOWN, 'A', 0);
    for (int i = 0; i < 10; ++i)
        RunCycle();
    EXPECT_EQ(mApp->mUpdateCount, 0);
    EXPECT_EQ(mApp->CountEvents("D"), 0);
    EXPECT_TRUE(Manager().keyDown['A']);
    EXPECT_TRUE(deleted);
}

TEST_F(MainLoop, TheLoadingThrottleSleepsTwiceTheWork)
{
    struct Case {
        uint32_t workMs;
        const char* sleep;
    };
    // 20 ms of work sleeps 40 ms, twice the work, but 200 ms sleeps 250 rather than 400, so the
    // sleep is bounded.
    for (const Case& c : {Case{20, "S40"}, Case{200, "S250"}}) {
        SCOPED_TRACE(c.workMs);
        RecreateApp();
        OpenWindow();
        mApp->mLoadingThrottle = true;
        StartTimingAndAdvance(10);
        ClearEvents();
        // The work time is set after timing has started, so only the cycle under test is slowed.
        mApp->updateWorkMs = c.workMs;
        RunCycle();
        const Events events = UpdatesDrawsAndSleeps();
        ASSERT_GE(events.size(), 2u);
        EXPECT_EQ(events[0], "U");
        EXPECT_EQ(events[1], c.sleep);
    }
}

TEST_F(MainLoop, ANestedLoopLeavesEveryDeletionToTheOutermostStep)
{
    OpenWindow();
    StartTimingAndAdvance(35);
    bool outerDeleted = false;
    bool innerDeleted = false;
    bool outerAliveAfterNested = false;
    bool innerAliveAfterNested = false;
    // Update 1 defers a widget and then runs two nested steps from inside its own update. Update 2
    // runs within those nested steps and defers a second widget. Neither is deleted by the nested
    // steps; both go when the outer cycle finishes its step.
    mApp->onUpdate = [&] {
        if (mApp->mUpdateCount == 1) {
            mApp->DeferWidgetDelete(new TrackedWidget(outerDeleted));
            EXPECT_TRUE(mApp->RunUntilUpdated());
            EXPECT_TRUE(mApp->RunUntilUpdated());
            outerAliveAfterNested = !outerDeleted;
            innerAliveAfterNested = !innerDeleted;
        } else if (mApp->mUpdateCount == 2) {
            mApp->DeferWidgetDelete(new TrackedWidget(innerDeleted));
        }
    };
    RunCycle();
    EXPECT_TRUE(outerAliveAfterNested);
    EXPECT_TRUE(innerAliveAfterNested) << "what a nested step hands over may still be on the stack";
    EXPECT_TRUE(outerDeleted);
    EXPECT_TRUE(innerDeleted);
    // Once the outer step returns, nothing is left queued and the update depth is back to zero.
    EXPECT_TRUE(mApp->mDeferredDeletes.empty());
    EXPECT_EQ(mApp->mUpdateDepth, 0);
}

// A panel whose button's click waits for a dialog's answer, and which takes
// itself out and hands itself over while the wait runs, as a panel that fades
// out after its Done button does. The button's own handler is still on the
// stack until the wait returns.
struct PanelWaitSeen {
    // Set when the click opens the dialog, so the test can answer it later.
    Tandry::Dialog* dialog = nullptr;
    // The update count when the panel took itself out.
    int goneAt = -1;
    bool answered = false;
    bool deleted = false;
    int answer = 0;
    // Records whether the panel had already been deleted when WaitForResult returned inside its
    // own click handler.
    bool deletedInTheWait = false;
};

class WaitingPanel : public Tandry::Widget, public Tandry::ButtonListener {
public:
    WaitingPanel(Tandry::TandryAppBase& app, PanelWaitSeen& seen) : mApp(app), mSeen(seen)
    {
        Resize(0, 0, 200, 200);
        // The panel is the button's listener, so a click on the button calls OnButtonClick on this
        // panel.
        button = new Tandry::ButtonWidget(1, this);
        button->Resize(10, 10, 50, 20);
        AddWidget(button);
    }
    ~WaitingPanel() override
    {
        // The button is taken out of the panel before it is deleted, and the shared flag is set
        // last.
        RemoveWidget(button);
        delete button;
        mSeen.deleted = true;
    }

    using ButtonListener::OnButtonClick;
    void OnButtonClick(int /*id*/, int /*mouseButton*/) override
    {
        // Set before the wait starts, so that Update, which runs during the wait, takes the panel
        // out.
        closing = true;
        auto* dialog = new QuietDialog();
        mSeen.dialog = dialog;
        mApp.AddDialog(dialog);
        // The wait keeps the loop running from inside this handler. Meanwhile the panel's own
        // Update runs and hands the panel over for deletion.
        mSeen.answer = dialog->WaitForResult(true);
        mSeen.deletedInTheWait = mSeen.deleted;
    }
    void Update() override
    {
        Widget::Update();
        // Returns until the click has set closing, and also whenever the panel has no manager.
        if (!closing || manager == nullptr)
            return;
        mSeen.goneAt = mApp.mUpdateCount;
        // Removing the panel from the manager and deferring its delete keeps the object alive
        // until the outermost step, after the click handler has returned.
        manager->RemoveWidget(this);
        mApp.DeferWidgetDelete(this);
    }

    // Draws nothing, so that no font is needed.
    class QuietDialog : public Tandry::Dialog {
    public:
        // Id 5 is the one the test later looks up with FindDialog; the dialog is built with empty
        // texts.
        QuietDialog() : Dialog(5, true, L"", L"", L"", 0) { Resize(100, 100, 300, 100); }
        void Draw(Tandry::Graphics* /*g*/) override {}
    };

    Tandry::ButtonWidget* button = nullptr;
    bool closing = false;

private:
    Tandry::TandryAppBase& mApp;
    PanelWaitSeen& mSeen;
};

TEST_F(MainLoop, AWaitStartedByAButtonKeepsItsPanelUntilTheClickHasReturned)
{
    OpenWindow();
    StartTimingAndAdvance(10);
    PanelWaitSeen seen;
    auto* panel = new WaitingPanel(*mApp, seen);
    Manager().AddWidget(panel);
    // The dialog is answered some updates after the panel has gone.
    mApp->onUpdate = [&] {
        // The answer comes once, no sooner than three updates after the panel went.
        if (seen.answered || seen.goneAt < 0 || mApp->mUpdateCount < seen.goneAt + 3)
            return;
        seen.answered = true;
        seen.dialog->OnButtonClick(Tandry::Dialog::kYesButtonId);
    };
    // A move, a press and a release at (30, 20), over the button, make the click.
    mPlatform->Windows().PostMessage(mApp->mMainWindow, Platform::WM_MOUSEMOVE, 0, Platform::MakeLParam(30, 20));
    mPlatform->Windows().PostMessage(mApp->mMainWindow, Platform::WM_LBUTTONDOWN, Platform::MK_LBUTTON,
                                    Platform::MakeLParam(30, 20));
    mPlatform->Windows().PostMessage(mApp->mMainWindow, Platform::WM_LBUTTONUP, 0, Platform::MakeLParam(30, 20));
    // Runs up to 200 cycles until the panel's destructor has run.
    ASSERT_TRUE(RunCyclesUntil([&] { return seen.deleted; }, 200));
    EXPECT_TRUE(seen.answered) << "the panel left during the wait";
    EXPECT_EQ(seen.answer, Tandry::Dialog::kYesButtonId);
    EXPECT_FALSE(seen.deletedInTheWait);
    EXPECT_EQ(mApp->FindDialog(5), nullptr);
    EXPECT_TRUE(mApp->mDeferredDeletes.empty());
    // The loop goes on.
    const int updates = mApp->mUpdateCount;
    Clock().Advance(50);
    RunCycle();
    EXPECT_GT(mApp->mUpdateCount, updates);
}

TEST_F(MainLoop, AStepWithoutAnOutputPointerAndALeftLoop)
{
    OpenWindow();
    StartTimingAndAdvance(10);
    // Steps run without an output pointer until the step state reaches 1; the step after that is
    // the first update.
    while (mApp->mStepState != 1)
        EXPECT_TRUE(mApp->RunUpdateStep(nullptr));
    EXPECT_TRUE(mApp->RunUpdateStep(nullptr));
    EXPECT_EQ(mApp->mUpdateCount, 1);

    // With the loop marked to be left, the step returns false and reports no update through the
    // pointer. It also leaves the depth at zero and does not take the posted key off the queue.
    mApp->mLeaveUpdateLoop = true;
    mPlatform->Windows().PostMessage(mApp->mMainWindow, Platform::WM_KEYDOWN, 'B', 0);
    bool updated = true;
    EXPECT_FALSE(mApp->RunUpdateStep(&updated));
    EXPECT_FALSE(updated);
    EXPECT_EQ(mApp->mUpdateDepth, 0);
    Platform::WindowMessage waiting;
    ASSERT_TRUE(mPlatform->Windows().PeekMessage(waiting));
    EXPECT_EQ(waiting.message, Platform::WM_KEYDOWN);
}

TEST_F(MainLoop, SingleSteppingUpdatesOnceThenWaitsWhilePumping)
{
    OpenWindow();
    StartTimingAndAdvance(100);
    ClearEvents();
    // With the debug step state at 1, one cycle updates, draws and sleeps 10 ms, and the state
    // moves to 2.
    mApp->mDebugStepState = 1;
    RunCycle();
    EXPECT_EQ(UpdatesDrawsAndSleeps(), (Events{"U", "D", "S10"}));
    EXPECT_EQ(mApp->mDebugStepState, 2);

    ClearEvents();
    mPlatform->Windows().PostMessage(mApp->mMainWindow, Platform::WM_KEYDOWN, 'C', 0);
    // At state 2 each cycle only sleeps 10 ms, yet messages are still pumped: the key arrives
    // while the update count stays at 1.
    for (int i = 0; i < 3; ++i)
        RunCycle();
    EXPECT_EQ(UpdatesDrawsAndSleeps(), (Events{"S10", "S10", "S10"}));
    EXPECT_TRUE(Manager().keyDown['C']);
    EXPECT_EQ(mApp->mUpdateCount, 1);
}

TEST_F(MainLoop, RefreshRateZeroTimesLikeNoVerticalSync)
{
    // Each run builds a fresh full-screen app whose display reports 0 Hz, owes 35 ms, runs 12
    // cycles, jumps 130 ms and runs 30 more. The filtered events must match with and without
    // smooth timing.
    auto run = [&](bool smoothVSync) {
        RecreateApp();
        mApp->mSmoothVSync = smoothVSync;
        mApp->mWindowed = false;
        mApp->dirtyEachUpdate = true;
        mApp->CreateAppWindow();
        Display().SetRefreshRate(0);
        mApp->SetUpDisplay();
        StartTimingAndAdvance(35);
        ClearEvents();
        for (int i = 0; i < 12; ++i)
            RunCycle();
        Clock().Advance(130);
        for (int i = 0; i < 30; ++i)
            RunCycle();
        return UpdatesDrawsAndSleeps();
    };
    const Events withoutVSync = run(false);
    const Events atRateZero = run(true);
    EXPECT_EQ(mApp->mRefreshRate, 0);
    EXPECT_EQ(atRateZero, withoutVSync);
    // The 35 ms and 130 ms owed must give at least 15 updates of 10 ms across the two stretches.
    EXPECT_GE(std::count(withoutVSync.begin(), withoutVSync.end(), "U"), 15);
}

TEST_F(MainLoop, FastForwardMutesOnceAndPresentsAtMostOncePerSecond)
{
    OpenWindow();
    mApp->mPlayingDemo = true;
    // -1 marks no recorded event as due.
    mApp->mDemoNextEventUpdate = -1;
    mApp->dirtyEachUpdate = true;
    mApp->updateWorkMs = 30;
    StartTimingAndAdvance(10);
    mApp->muteEvents.clear();
    const size_t presentedBefore = Display().presentTicks.size();
    // The jump is 100 updates ahead, and each update also spends 30 ms of work, so the jump covers
    // about 3000 ms of clock time.
    mApp->mDemoJumpTarget = mApp->mUpdateCount + 100;

    int mutedUpdates = 0;
    // Counts the updates run while fast-forward muting is on; all 100 of the jump must be.
    mApp->onUpdate = [&] { mutedUpdates += mApp->mFastForwardMuted ? 1 : 0; };

    RunCycle();
    RunCyclesUntil([&] { return !mApp->mFastForwardMuted; });
    EXPECT_EQ(mutedUpdates, 100);
    EXPECT_EQ(mApp->muteEvents, (Events{"mute auto", "unmute auto"}));
    // Muting comes and goes once for the whole jump, and sound is stopped once.
    EXPECT_EQ(Sound().stopAllCalls, 1);
    EXPECT_FALSE(mApp->mFastForwardMuted);

    // 100 updates of 30 ms: a presentation per second of it, never two closer.
    const std::vector<uint32_t> ticks(Display().presentTicks.begin() + static_cast<long>(presentedBefore),
                                      Display().presentTicks.end());
    // About three seconds of work, with presentations at least 1000 ms apart, gives between two
    // and four presentations.
    EXPECT_GE(ticks.size(), 2u);
    EXPECT_LE(ticks.size(), 4u);
    for (size_t i = 1; i < ticks.size(); ++i)
        EXPECT_GE(ticks[i] - ticks[i - 1], 1000u);
}

TEST_F(MainLoop, FastForwardLetsTheReplayConsumeADueEvent)
{
    OpenWindow();
    mApp->mPlayingDemo = true;
    StartTimingAndAdvance(10);
    mApp->mDemoFastForwardAll = true;
    // The update at which a recorded event is due waits for the next step's replay.
    mApp->mDemoNextEventUpdate = mApp->mUpdateCount + 3;
    int replayed = 0;
    mApp->onUpdate = [&] {
        if (mApp->mUpdateCount == 20)
            mApp->mDemoFastForwardAll = false;
    };
    // The replay hook consumes the due event only on its own update and then clears it, so the
    // event must be replayed exactly once.
    Seam().onReplay = [&] {
        if (mApp->mUpdateCount == mApp->mDemoNextEventUpdate) {
            ++replayed;
            mApp->mDemoNextEventUpdate = -1;
        }
    };
    // Fast-forward is switched off at update 20, and the run is limited to 100 cycles.
    ASSERT_TRUE(RunCyclesUntil([&] { return mApp->mUpdateCount >= 20; }, 100));
    EXPECT_EQ(replayed, 1);
}

TEST_F(MainLoop, ASingleFastForwardStepPresentsAtOnceWithoutMuting)
{
    OpenWindow();
    mApp->mPlayingDemo = true;
    mApp->mDemoNextEventUpdate = -1;
    mApp->dirtyEachUpdate = true;
    StartTimingAndAdvance(10);
    mApp->muteEvents.clear();
    const size_t presentedBefore = Display().presentTicks.size();
    // A single fast-forward step one update ahead updates once and presents at once. It then
    // clears the single-step flag, and it neither mutes nor stops sound.
    mApp->mDemoSingleStep = true;
    mApp->mDemoJumpTarget = mApp->mUpdateCount + 1;
    const int target = mApp->mDemoJumpTarget;
    mApp->RunTimingStep(true);
    EXPECT_EQ(mApp->mUpdateCount, target);
    EXPECT_EQ(Display().presentTicks.size(), presentedBefore + 1);
    EXPECT_FALSE(mApp->mDemoSingleStep);
    EXPECT_TRUE(mApp->muteEvents.empty());
    EXPECT_EQ(Sound().stopAllCalls, 0);
}

TEST_F(MainLoop, PlaybackWaitsForTheRecordedLoadingStateAndDueEvents)
{
    OpenWindow();
    mApp->mPlayingDemo = true;
    mApp->mDemoNextEventUpdate = -1;
    mApp->mDemoLoadingDone = true;
    // The recording says loading was done while the loading thread is not, so playback does not
    // update.
    EXPECT_FALSE(mApp->DoUpdateFrames());

    mApp->mLoadingThreadDone = true;
    // Once both agree, the frames run and loading is acknowledged.
    EXPECT_TRUE(mApp->DoUpdateFrames());
    EXPECT_TRUE(mApp->mLoadingAcknowledged);

    mApp->mDemoNextEventUpdate = mApp->mUpdateCount;
    // An event due at the current update stops the frames; the loading-done hook has still run
    // only once.
    EXPECT_FALSE(mApp->DoUpdateFrames());
    EXPECT_EQ(mApp->loadingDoneCalls, 1);
}

TEST_F(MainLoop, ThePassesAreProfilerSections)
{
    mApp->mSmoothVSync = true;
    mApp->dirtyEachUpdate = true;
    OpenWindow();
    StartTimingAndAdvance(100);
    // The profiler is started after the window has opened and timing has begun, so the 20 cycles
    // reach the passes looked for below.
    Tandry::SectionProfiler::Start();
    for (int i = 0; i < 20; ++i)
        RunCycle();
    Tandry::SectionProfiler::Stop();
    const std::string report = Tandry::SectionProfiler::BuildReport();
    for (const char* section : {"TandryAppBase::DoUpdateFrames", "TandryAppBase::DrawDirtyStuff",
                                "TandryAppBase::Redraw", "WidgetManager::UpdateFrame"})
        EXPECT_NE(report.find(section), std::string::npos) << section << "\n" << report;
}

TEST_F(MainLoop, UnusedSharedImagesAreFreedOnlyWhenMarked)
{
    OpenWindow();
    bool unusedDeleted = false;
    bool usedDeleted = false;
    struct TrackedImage : Tandry::Image {
        explicit TrackedImage(bool& flag) : deleted(flag) {}
        ~TrackedImage() override { deleted = true; }
        bool& deleted;
    };
    // This entry's refCount is left as the entry starts; the other entry is given one handle.
    mApp->mSharedImages[{"UNUSED", ""}].image = new TrackedImage(unusedDeleted);
    auto& used = mApp->mSharedImages[{"USED", ""}];
    used.image = new TrackedImage(usedDeleted);
    used.refCount = 1;

    // Nothing is marked yet, so the update tick frees nothing.
    mApp->UpdateTick();
    EXPECT_FALSE(unusedDeleted);
    // Marking lets the next tick free only the entry without handles and clear the mark.
    mApp->SharedImageReleased();
    mApp->UpdateTick();
    EXPECT_TRUE(unusedDeleted);
    EXPECT_FALSE(usedDeleted);
    EXPECT_EQ(mApp->mSharedImages.size(), 1u);
    EXPECT_FALSE(mApp->mSharedImagesDirty);

    // The last handle goes: the image goes with the next update.
    used.refCount = 0;
    mApp->SharedImageReleased();
    mApp->UpdateTick();
    EXPECT_TRUE(usedDeleted);
    EXPECT_TRUE(mApp->mSharedImages.empty());
}

} // namespace
} // namespace LoopTest
