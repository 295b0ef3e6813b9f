// The developer keys: each key and modifier does its one thing and answers
// whether the widgets are spared the key; the slow motion, single step,
// profiler, overlay and reparse keys in sequence; the 3D switch on the real
// headless display; and the window procedure keeping answered keys from the
// widgets.
#include "DebugKeyTestSupport.h"
#include "DisplayAppFixture.h"
#include "app/FpsCounter.h"
#include "app/TandryAppBase.h"
#include "graphics/display/DDInterface.h"
#include "platform/ddraw/DDrawRuntime.h"
#include "platform/window/WindowMessages.h"
#include "util/ModValRegistry.h"
#include "util/ModValReset.h"
#include "util/ModValSite.h"
#include "util/SectionProfiler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

using DebugKeyTest::KeyFixture;
using DebugKeyTest::kF10;
using DebugKeyTest::kF11;
using DebugKeyTest::kF2;
using DebugKeyTest::kF3;
using DebugKeyTest::kF8;

// What a key changed, from the state each row starts in.
struct KeyEffect {
    // Each default matches the state the per-key loop sets before every press, so a row lists only
    // what its key changes; a speed of 2.0 and a step state of 2 let a change to 0.25, 1.0, 0 or 1
    // show.
    bool overlayShown = false;
    int overlayMode = 0;
    double demoSpeed = 2.0;
    int stepState = 2;
    bool profiling = false;
    // True only when, after the press, mUpdateAccumMs is 0 and mLastTimingTick equals the clock's
    // current tick; each row starts from 50 and tick 1, so only a reset meets both.
    bool timingReset = false;
    // Whether 'A', marked held before each press, is still marked down in the widget manager.
    bool heldKeysKept = true;
    // The caption of the one box shown; "" for none, nullopt when not checked.
    std::optional<std::string> box = "";
};

// One row: the key code, the modifiers held through Hold, the expected return of HandleDebugKey
// (true keeps the key from the widgets), and the expected effect.
struct KeyCase {
    const char* name;
    int key;
    bool shift;
    bool ctrl;
    bool alt;
    bool result;
    KeyEffect effect;
};

// Starts from the defaults and applies one change, so a row can give a capture-less lambda that
// converts to this function pointer; rows with no change use {} instead.
KeyEffect With(void (*change)(KeyEffect&))
{
    KeyEffect effect;
    change(effect);
    return effect;
}

// A box stalls the loop and takes the key-ups: the timing starts again and no key stays held.
void ShowsBox(KeyEffect& e, const char* caption)
{
    e.box = caption;
    e.timingReset = true;
    e.heldKeysKept = false;
}

// Rows such as Ctrl+F3, Alt+F10 and Ctrl+Alt+F11 show that modifiers a key does not use are
// ignored, while R and Shift+R without Alt, A, F1, Shift+F4, F9, F12 and Alt+K change nothing and
// are not taken.
const KeyCase kKeyCases[] = {
    // The reparse's box belongs to the tunables; here only its other effects count.
    {"Alt+R", 'R', false, false, true, false, With([](KeyEffect& e) {
         // With no tunable in use, Alt+R lets every held key go; its box is checked in the Alt+R
         // tests below.
         e.heldKeysKept = false;
         e.box = std::nullopt;
     })},
    {"R", 'R', false, false, false, false, {}},
    {"Shift+R", 'R', true, false, false, false, {}},
    {"F2", kF2, false, false, false, false, With([](KeyEffect& e) {
         e.profiling = true;
         e.timingReset = true;
     })},
    {"Ctrl+Alt+Shift+F2", kF2, true, true, true, false, With([](KeyEffect& e) {
         e.profiling = true;
         e.timingReset = true;
     })},
    {"Shift+F3", kF3, true, false, false, false, With([](KeyEffect& e) {
         e.overlayShown = true;
         e.overlayMode = 1;
     })},
    {"F3", kF3, false, false, false, false, With([](KeyEffect& e) { e.overlayShown = true; })},
    {"Ctrl+F3", kF3, false, true, false, false, With([](KeyEffect& e) { e.overlayShown = true; })},
    {"Shift+F8", kF8, true, false, false, true, With([](KeyEffect& e) { ShowsBox(e, "Mode Switch"); })},
    {"F8", kF8, false, false, false, true, With([](KeyEffect& e) { ShowsBox(e, "Video Stats"); })},
    {"Ctrl+Alt+F8", kF8, false, true, true, true, With([](KeyEffect& e) { ShowsBox(e, "Video Stats"); })},
    {"Ctrl+F10", kF10, false, true, false, true, With([](KeyEffect& e) { e.demoSpeed = 0.25; })},
    {"Ctrl+Shift+F10", kF10, true, true, false, true, With([](KeyEffect& e) { e.demoSpeed = 0.25; })},
    {"Shift+F10", kF10, true, false, false, true, With([](KeyEffect& e) {
         e.stepState = 0;
         e.timingReset = true;
     })},
    {"F10", kF10, false, false, false, true, With([](KeyEffect& e) { e.stepState = 1; })},
    {"Alt+F10", kF10, false, false, true, true, With([](KeyEffect& e) { e.stepState = 1; })},
    {"Shift+F11", kF11, true, false, false, true, {}},
    {"F11", kF11, false, false, false, true, {}},
    {"Ctrl+Alt+F11", kF11, false, true, true, true, {}},
    {"A", 'A', false, false, false, false, {}},
    {"F1", 0x70, false, false, false, false, {}},
    {"Shift+F4", 0x73, true, false, false, false, {}},
    {"F9", 0x78, false, false, false, false, {}},
    {"F12", 0x7B, false, false, false, false, {}},
    {"Alt+K", 'K', false, false, true, false, {}},
};

TEST_F(KeyFixture, EachKeyDoesItsActionAndAnswersWhetherItIsTaken)
{
    // Moves the clock off its start, so a timing reset, which sets mLastTimingTick to the current
    // tick, cannot equal the tick of 1 each row starts with.
    Clock().Advance(1234);
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(c.name);
        // Every row starts from the same state, since an earlier row's key may have changed the
        // app or the profiler.
        mApp->mShowDebugOverlay = false;
        mApp->mDebugOverlayMode = 0;
        mApp->mDemoSpeed = 2.0;
        mApp->mDebugStepState = 2;
        mApp->mUpdateAccumMs = 50;
        mApp->mLastTimingTick = 1;
        mApp->mWidgetManager->keyDown['A'] = true;
        Tandry::SectionProfiler::Reset();
        // Boxes pile up over the rows, so each row compares with the count before its own press.
        const size_t boxesBefore = Boxes().size();

        EXPECT_EQ(Press(c.key, c.shift, c.ctrl, c.alt), c.result);

        const KeyEffect& e = c.effect;
        EXPECT_EQ(mApp->mShowDebugOverlay, e.overlayShown);
        EXPECT_EQ(mApp->mDebugOverlayMode, e.overlayMode);
        EXPECT_EQ(mApp->mDemoSpeed, e.demoSpeed);
        EXPECT_EQ(mApp->mDebugStepState, e.stepState);
        EXPECT_EQ(Tandry::SectionProfiler::IsEnabled(), e.profiling);
        EXPECT_EQ(mApp->mUpdateAccumMs == 0 && mApp->mLastTimingTick == Clock().GetTickCount(), e.timingReset);
        EXPECT_EQ(mApp->mWidgetManager->keyDown['A'], e.heldKeysKept);
        if (e.box) {
            const auto boxes = Boxes();
            if (e.box->empty()) {
                EXPECT_EQ(boxes.size(), boxesBefore);
            } else {
                ASSERT_EQ(boxes.size(), boxesBefore + 1);
                EXPECT_EQ(boxes.back().caption, Tandry::WidenString(*e.box));
                EXPECT_EQ(boxes.back().flags, 0u);
            }
        }
        // No key in this table plays a sound; the reparse of a changed file, which does, has its
        // own test.
        EXPECT_TRUE(mPlatform->Process().GetPlayedSounds().empty());
    }
    // Leaves the profiler in its reset state for the tests that follow.
    Tandry::SectionProfiler::Reset();
}

TEST_F(KeyFixture, ShiftF3CyclesTheModeAndF3AloneHidesTheOverlay)
{
    struct Step {
        bool shift;
        bool shown;
        int mode;
    };
    // From mode 0 hidden: Shift+F3 shows mode 1, Shift+F3 again wraps to mode 0 still shown, F3
    // hides, F3 shows in mode 0, and Shift+F3 gives mode 1.
    const Step steps[] = {{true, true, 1}, {true, true, 0}, {false, false, 0}, {false, true, 0}, {true, true, 1}};
    // Every press, hiding included, marks the whole screen dirty exactly once.
    int dirtyCalls = Manager().markAllDirtyCalls;
    for (const Step& step : steps) {
        // A counter in mid-second, which showing the overlay starts again.
        Tandry::FpsCounter& counter = Tandry::GetFpsCounter();
        counter.frameCount = 7;
        counter.shownFps = 40;
        counter.justStarted = false;
        counter.timer.running = false;
        Clock().Advance(100);

        // F3 is never taken, with or without Shift, so the widgets still receive it.
        EXPECT_FALSE(Press(kF3, step.shift));
        EXPECT_EQ(mApp->mShowDebugOverlay, step.shown);
        EXPECT_EQ(mApp->mDebugOverlayMode, step.mode);
        EXPECT_EQ(Manager().markAllDirtyCalls, ++dirtyCalls);
        // Showing restarts the frame counter at the current performance counter; hiding leaves the
        // planted mid-second values as they were.
        if (step.shown) {
            EXPECT_EQ(counter.frameCount, 0);
            EXPECT_EQ(counter.shownFps, 0);
            EXPECT_TRUE(counter.justStarted);
            EXPECT_TRUE(counter.timer.running);
            EXPECT_EQ(counter.timer.start, Clock().QueryPerformanceCounter());
        } else {
            EXPECT_EQ(counter.frameCount, 7);
            EXPECT_FALSE(counter.justStarted);
        }
    }
}

TEST_F(KeyFixture, CtrlF10SwitchesSlowMotionOnAndOff)
{
    mApp->mDemoSpeed = 2.0;
    // From 2.0, the first press gives slow motion at 0.25, the second returns to 1.0 rather than
    // the old 2.0, and the third gives 0.25 again.
    const double expected[] = {0.25, 1.0, 0.25};
    for (double speed : expected) {
        EXPECT_TRUE(Press(kF10, false, true));
        EXPECT_EQ(mApp->mDemoSpeed, speed);
    }
}

TEST_F(KeyFixture, F10RunsOneUpdateAndOneDrawThenWaits)
{
    // One cycle first, so the step starts from a running loop; its events are then dropped.
    RunCycle();
    mApp->events.clear();
    EXPECT_TRUE(Press(kF10));
    // Five cycles after a single F10 still give one update and one draw, and the step state is
    // back at 2, waiting for the next press.
    for (int i = 0; i < 5; ++i)
        RunCycle();
    EXPECT_EQ(mApp->CountEvents("U"), 1);
    EXPECT_EQ(mApp->CountEvents("D"), 1);
    EXPECT_EQ(mApp->mDebugStepState, 2);

    mApp->events.clear();
    EXPECT_TRUE(Press(kF10));
    RunCycle();
    RunCycle();
    EXPECT_EQ(mApp->CountEvents("U"), 1);

    // Stepping off: the loop runs on its own timing again, without catching up the pause.
    Clock().Advance(5000);
    // Shift+F10 turns stepping off and zeroes the accumulator, so the 5000 ms spent waiting give
    // at most one update instead of a catch-up run.
    EXPECT_TRUE(Press(kF10, true));
    EXPECT_EQ(mApp->mDebugStepState, 0);
    EXPECT_EQ(mApp->mUpdateAccumMs, 0);
    mApp->events.clear();
    RunCycle();
    EXPECT_LE(mApp->CountEvents("U"), 1);
}

TEST_F(KeyFixture, F2StartsTheProfilerAndShowsItsResultsOnTheSecondPress)
{
    Clock().Advance(500);
    mApp->mUpdateAccumMs = 70;
    // The first press only turns the profiler on and restarts the timing; no results box appears
    // yet.
    EXPECT_FALSE(Press(kF2));
    EXPECT_TRUE(Tandry::SectionProfiler::IsEnabled());
    EXPECT_EQ(mApp->mUpdateAccumMs, 0);
    EXPECT_EQ(mApp->mLastTimingTick, Clock().GetTickCount());
    EXPECT_TRUE(Boxes().empty());

    RunCycle();
    Clock().Advance(300);
    mApp->mUpdateAccumMs = 70;
    EXPECT_FALSE(Press(kF2));
    EXPECT_FALSE(Tandry::SectionProfiler::IsEnabled());
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"Perf Results");
    EXPECT_EQ(boxes[0].flags, 0u);
    // rfind from position 0 checks only that the text begins with the label.
    EXPECT_EQ(boxes[0].text.rfind(L"Total Time: ", 0), 0u);
    // The box stalled the loop: the timing starts again after it.
    EXPECT_EQ(mApp->mUpdateAccumMs, 0);
    EXPECT_EQ(mApp->mLastTimingTick, Clock().GetTickCount());
}

TEST_F(KeyFixture, AltRWithoutUsedConstantsClearsEveryHeldKeyAndPlaysNoSound)
{
    auto& held = mApp->mWidgetManager->keyDown;
    // fill marks Alt held as well, so the 'R' below counts as Alt+R; with no tunable read, all 255
    // entries are released, Alt included.
    held.fill(true);
    EXPECT_FALSE(mApp->HandleDebugKey('R'));
    for (size_t i = 0; i < held.size(); ++i)
        EXPECT_FALSE(held[i]) << i;
    EXPECT_EQ(held.size(), 255u);
    EXPECT_TRUE(mPlatform->Process().GetPlayedSounds().empty());
}

TEST_F(KeyFixture, AltRWithoutUsedConstantsShowsTheTunablesWarning)
{
    // The warning box lets the held keys go, Alt among them.
    EXPECT_FALSE(Press('R', false, false, true));
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"WARNING: No file changes detected.  Files parsed: \r\n  none");
    EXPECT_EQ(boxes[0].caption, L"MODVAL WARNING!");
    EXPECT_EQ(boxes[0].flags, 0x30u);
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_FALSE(mApp->mWidgetManager->keyDown[Platform::VK_MENU]);
    EXPECT_TRUE(mPlatform->Process().GetPlayedSounds().empty());
}

// Leaves no tunable switched or added for the tests after it.
struct TunablesReset {
    // Resetting on entry as well keeps a tunable left by an earlier test from changing this one.
    TunablesReset() { Tandry::ModValResetForTests(); }
    ~TunablesReset() { Tandry::ModValResetForTests(); }
};

// Writes the text and sets the modification time to an exact count of seconds; the stream is a
// temporary closed at the end of its statement, so the write cannot move the time set after it.
void WriteStamped(const std::filesystem::path& path, const std::string& text, int64_t secondsAfter1970)
{
    std::ofstream(path, std::ios::binary) << text;
    const std::chrono::sys_seconds time{std::chrono::seconds(secondsAfter1970)};
    std::filesystem::last_write_time(path, std::chrono::file_clock::from_sys(time));
}

TEST_F(KeyFixture, AltRWithAChangedSourceFilePlaysTheSoundAndKeepsTheHeldKeys)
{
    const TunablesReset reset;
    const std::filesystem::path program = mScratch.Path() / "program";
    const std::filesystem::path source = mScratch.Path() / "tuned.cpp";
    // The source is stamped 100 seconds after the file set as the program's path.
    WriteStamped(program, "", 1'600'000'000);
    WriteStamped(source, "int speed = M(9);\n", 1'600'000'100);
    mPlatform->Process().SetProgramPath(program.string());
    // The constant on line 1 of tuned.cpp, used once so that its file is re-read.
    Tandry::ModValEntry& speed = *Tandry::ModValRegistry::AddRunTimeEntry(source.string() + "1,0");
    // The first read gives the fallback 5; after Alt+R the same read gives the 9 written in the
    // file.
    EXPECT_EQ(Tandry::ModValRead<int>(speed, 5), 5);

    auto& held = mApp->mWidgetManager->keyDown;
    held['Q'] = true;
    // With a changed file the reparse plays one sound, shows no box and keeps Q and Alt held,
    // unlike the run without tunables.
    EXPECT_FALSE(Press('R', false, false, true));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(mPlatform->Process().GetPlayedSounds().size(), 1u);
    EXPECT_TRUE(held['Q']);
    EXPECT_TRUE(held[Platform::VK_MENU]);
    EXPECT_EQ(Tandry::ModValRead<int>(speed, 5), 9);
}

TEST_F(KeyFixture, ThroughTheWindowProcedureAnAnsweredKeyNeverReachesTheWidgets)
{
    mApp->mDebugKeysEnabled = true;
    // F8 is answered, so its key-down never reaches the widget manager and one box appears; R
    // without Alt is not answered and does reach it.
    SendAndProcess(Platform::WM_KEYDOWN, kF8);
    EXPECT_FALSE(Manager().keyDown[kF8]);
    EXPECT_EQ(Boxes().size(), 1u);
    SendAndProcess(Platform::WM_KEYDOWN, 'R');
    EXPECT_TRUE(Manager().keyDown['R']);

    // With the keys off, F8 is an ordinary key.
    mApp->mDebugKeysEnabled = false;
    SendAndProcess(Platform::WM_KEYDOWN, kF8);
    EXPECT_TRUE(Manager().keyDown[kF8]);
    EXPECT_EQ(Boxes().size(), 1u);
}

// The real headless display, where the 3D switch brings the display up again.
class DisplayKeys : public AppTest::DisplayAppFixture {
protected:
    using App = DebugKeyTest::NamedApp;

    // Called before the app's Init, so the display created there sees whether Direct3D is present.
    void SetDirect3D(bool present)
    {
        Platform::DDrawSettings settings = Platform::DDrawRuntime::Get().GetSettings();
        settings.hasDirect3D = present;
        Platform::DDrawRuntime::Get().SetSettings(settings);
    }

    // Gives the last box's text only when that box has the given caption; a missing or different
    // box yields a readable value that fails the comparison.
    std::wstring LastBox(const std::wstring& caption)
    {
        const auto boxes = mPlatform->Dialogs().GetBoxes();
        if (boxes.empty() || boxes.back().caption != caption)
            return L"(none)";
        return boxes.back().text;
    }
};

TEST_F(DisplayKeys, ShiftF8SwitchesThreeDOnAndOff)
{
    SetDirect3D(true);
    App app;
    app.Init();
    ASSERT_NE(app.mDDInterface, nullptr);
    ASSERT_FALSE(app.mDDInterface->mIs3D);
    // Each box lets the held keys go, so Shift is pressed again.
    app.mWidgetManager->keyDown[Platform::VK_SHIFT] = true;
    // Shift+F8 is taken and reports the mode in a box.
    EXPECT_TRUE(app.HandleDebugKey(kF8));
    EXPECT_TRUE(app.mDDInterface->mIs3D);
    EXPECT_EQ(LastBox(L"Mode Switch"), L"3D-Mode: ON");

    app.mWidgetManager->keyDown[Platform::VK_SHIFT] = true;
    EXPECT_TRUE(app.HandleDebugKey(kF8));
    EXPECT_FALSE(app.mDDInterface->mIs3D);
    EXPECT_EQ(LastBox(L"Mode Switch"), L"3D-Mode: OFF");
}

TEST_F(DisplayKeys, ShiftF8WithoutDirect3DStaysInTwoD)
{
    // Without Direct3D the switch leaves mIs3D off, and the box still reports the mode as OFF.
    SetDirect3D(false);
    App app;
    app.Init();
    ASSERT_NE(app.mDDInterface, nullptr);
    app.mWidgetManager->keyDown[Platform::VK_SHIFT] = true;
    EXPECT_TRUE(app.HandleDebugKey(kF8));
    EXPECT_FALSE(app.mDDInterface->mIs3D);
    EXPECT_EQ(LastBox(L"Mode Switch"), L"3D-Mode: OFF");
}

class NoDisplayKeys : public KeyFixture {
protected:
    // No window is opened, so the app never gets a display and mDDInterface stays null.
    bool OpensWindow() const override { return false; }
};

TEST_F(NoDisplayKeys, ShiftF8WithoutADisplayDoesNothingButIsTaken)
{
    ASSERT_EQ(mApp->mDDInterface, nullptr);
    // Shift+F8 is still taken with no display to switch, and it shows no box.
    EXPECT_TRUE(Press(kF8, true));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(mApp->mDDInterface, nullptr);
}

} // namespace
