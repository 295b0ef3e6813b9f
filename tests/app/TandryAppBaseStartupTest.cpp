/*
 * Tests the application base class's startup, main loop and shutdown against the headless
 * platform. Init is checked through the fixture's ordered log: data folder, command line, program
 * folder, pak, settings, single-instance mutex, window classes, cursors, windows, sound and music.
 * Other tests cover the early exits: missing runtimes, a second running copy, missing demo
 * support, an unreadable demo. Start is driven through LoopApp, whose main loop only advances the
 * virtual clock so that the statistics come out predictable. The shutdown tests cover running only
 * once, refusing work from another thread, leaving full screen, and saving settings only when they
 * were loaded.
 */
#include "app/TandryAppBase.h"

#include "AppTestSupport.h"
#include "app/AppFactories.h"
#include "app/NullDemoSeam.h"
#include "app/UserDataDir.h"
#include "platform/dialog/DialogService.h"
#include "resources/pak/PakWriter.h"
#include "util/RandomGenerator.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace AppTest;

class AppStartup : public AppFixture {
protected:
    // Puts a one-entry main.pak in the program folder so that Init has a pak to add. Tests that
    // need the "main.pak added" step call this first.
    void WriteMainPak()
    {
        std::string error;
        ASSERT_TRUE(Tandry::WritePakFile({Tandry::PakWriteEntry::FromBytes("HELLO.TXT", {'h', 'i'})},
                                         ProgramFolder() + "/main.pak", error))
            << error;
    }

    // Compares a copy of the global generator with a freshly seeded one over two draws. Working on
    // a copy leaves the global sequence unchanged for later code.
    static bool SeededWith(uint32_t seed)
    {
        Tandry::RandomGenerator expected;
        expected.Seed(seed);
        Tandry::RandomGenerator copy = Tandry::RandomGenerator::Global();
        return copy.Next() == expected.Next() && copy.Next() == expected.Next();
    }
};

// Each stored value is 11 plus its index, so the logged number shows which value each registry
// read returned. "-record" turns on the recording seam, which logs those reads.
TEST_F(AppStartup, InitRunsItsStepsInOrder)
{
    WriteMainPak();
    const char* names[] = {"MusicVolume", "SfxVolume",    "ScreenMode",   "Muted",     "PreferredX",
                           "PreferredY",  "CustomCursors", "WaitForVSync", "InProgress"};
    // Each value tells by its number which one the recording saw.
    for (uint32_t i = 0; i < 9; ++i)
        StoreDword(names[i], 11 + i);
    mPlatform->Process().SetArguments({"-record"});

    TestApp app;
    Log().clear();
    app.Init();

    // The expected load order is MusicVolume through CustomCursors (11 to 17), then ApplyCursor,
    // WaitForVSync (18) and InProgress (19). The single write that follows marks the run as in
    // progress. The volumes logged later are the stored percents divided by 100: 12 gives 0.12 and
    // 11 gives 0.11.
    const std::vector<std::string> expected = {
        "data folder",
        "command line",
        "option [-record] []",
        "change folder " + ProgramFolder(),
        "current folder is the program's",
        "main.pak added",
        "OnBeforeSettingsLoad",
        "load settings",
        "registry read 11",
        "registry read 12",
        "registry read 13",
        "registry read 14",
        "registry read 15",
        "registry read 16",
        "registry read 17",
        "ApplyCursor",
        "registry read 18",
        "registry read 19",
        "registry write",
        "mutex MoorglenMutex",
        "class MainWindow",
        "class InvisWindow",
        "window InvisWindow",
        "cursor 11,4",
        "cursor 15,10",
        "OnCursorsCreated",
        "CreateAppWindow",
        "window MainWindow",
        "sound manager MainWindow",
        "SetSfxVolume 0.12",
        "NewMusicInterface InvisWindow",
        "music bass InvisWindow",
        "SetMusicVolume 0.11",
        "OnInitDone",
    };
    EXPECT_EQ(Log(), expected);
    EXPECT_TRUE(app.mInitDone);

    EXPECT_EQ(StoredDword("InProgress"), 1u);
    EXPECT_NE(app.mNotifyMessage, 0u);
    EXPECT_EQ(app.mNotifyMessage, mPlatform->Instance().RegisterWindowMessage("NotifyMoorglen"));
    // Without a played demo, the seed is the clock's tick count at startup.
    EXPECT_EQ(app.mRandomSeed, mPlatform->Clock().GetTickCount());
    EXPECT_TRUE(SeededWith(app.mRandomSeed));
    EXPECT_TRUE(app.mUnicodeWindows);
    // Muted 14 times by the stored value: both outputs get silence.
    auto* sound = static_cast<RecordingSoundManager*>(app.mSoundManager);
    EXPECT_EQ(sound->volumes, std::vector<double>{0.0});
    EXPECT_EQ(Platform::GetPlatform().GetWindows().GetWindowUserData(app.mInvisWindow), &app);
    EXPECT_EQ(app.mWidgetManager->width, 1024);
    // Both the mouse rectangle and the draw offset rectangle cover the 1024 by 768 logical screen.
    EXPECT_EQ(app.mWidgetManager->mouseRect, Tandry::Rect(0, 0, 1024, 768));
    EXPECT_EQ(app.mWidgetManager->drawOffsetRect, Tandry::Rect(0, 0, 1024, 768));
}

TEST_F(AppStartup, DataFolderIsUnderApplicationDataWithCompanyAndProduct)
{
    TestApp app;
    app.Init();
    // The qualified call skips any virtual override and asks the headless folders directly, so the
    // test gets the real application data folder.
    const std::string appData = *mPlatform->Folders().HeadlessFolders::GetAppDataFolder();
    EXPECT_EQ(Tandry::GetUserDataDir(), Tandry::WidenString(appData + "\\Hollowmere\\Moorglen\\"));
    EXPECT_EQ(app.mDemoFileName, appData + "\\Hollowmere\\Moorglen\\tandryapp.dmo");
}

// Without an application data folder the user data dir stays empty, the demo name stays relative,
// and Init still completes.
TEST_F(AppStartup, WithoutADataFolderTheDemoNameStaysRelative)
{
    mPlatform->Folders().noAppData = true;
    TestApp app;
    app.Init();
    EXPECT_EQ(Tandry::GetUserDataDir(), L"");
    EXPECT_EQ(app.mDemoFileName, "tandryapp.dmo");
    EXPECT_TRUE(app.mInitDone);
}

TEST_F(AppStartup, AnAbsoluteDemoNameIsKept)
{
    TestApp app;
    app.mDemoFileName = "/srv/demos/one.dmo";
    app.Init();
    EXPECT_EQ(app.mDemoFileName, "/srv/demos/one.dmo");
}

// As the test's name states, a 1280 by 720 logical screen counts as filling the desktop, which
// forces full screen even though windowed is the default.
TEST_F(AppStartup, ALogicalScreenAsLargeAsTheDesktopForcesFullScreen)
{
    TestApp app;
    app.mWidth = 1280;
    app.mHeight = 720;
    app.Init();
    EXPECT_FALSE(app.mWindowed);
    EXPECT_TRUE(app.mForceFullScreen);
}

// The runtime check comes before the settings. The program exits with code 0 after one error box
// with no owner, so load never runs and init is not marked done.
TEST_F(AppStartup, MissingRuntimesEndTheProgramBeforeTheSettings)
{
    mPlatform->Process().SetRuntimesPresent(false);
    TestApp app;
    EXPECT_EQ(ExitCodeOf([&] { app.Init(); }), 0);
    const auto boxes = mPlatform->Dialogs().GetBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, L"You need DirectX");
    EXPECT_EQ(boxes[0].text.rfind(L"This application requires DirectX to run.", 0), 0u);
    EXPECT_EQ(boxes[0].flags, Platform::MB_ICONERROR);
    EXPECT_EQ(boxes[0].owner, nullptr);
    EXPECT_FALSE(app.mSettingsLoaded);
    EXPECT_EQ(IndexOf("load settings"), -1);
    EXPECT_FALSE(app.mInitDone);
}

// The second platform shares mSystem, so it sees the same mutex and message names as the app under
// test. The app finds the mutex already held, posts the registered notify message to the first
// instance, prints one line and exits before creating any window class or window.
TEST_F(AppStartup, ASecondInstanceNotifiesTheFirstAndExits)
{
    Platform::HeadlessPlatform::Options options;
    options.system = mSystem;
    Platform::HeadlessPlatform first(options);
    ASSERT_FALSE(first.Instance().CreateMutex("MoorglenMutex").alreadyExisted);
    // The first instance registered the name at its own start; it maps only
    // names it knows to its message numbers.
    const uint32_t notify = first.Instance().RegisterWindowMessage("NotifyMoorglen");

    TestApp app;
    EXPECT_EQ(ExitCodeOf([&] { app.Init(); }), 0);
    EXPECT_EQ(first.Instance().TakeNotifications(), std::vector<uint32_t>{notify});
    // One line for whoever started it, so that the second copy does not end in silence.
    EXPECT_EQ(mPlatform->Process().GetToldLines(),
              std::vector<std::string>{
                  "Moorglen is already running on this data folder; it was handed over to the running copy."});
    EXPECT_TRUE(LogEntriesStartingWith("window ").empty());
    EXPECT_TRUE(LogEntriesStartingWith("class ").empty());
}

// In screensaver mode an existing mutex does not stop startup. Single-instance is turned off, no
// notification is sent, and InProgress is not written.
TEST_F(AppStartup, InScreensaverModeASecondInstanceGoesOn)
{
    Platform::HeadlessPlatform::Options options;
    options.system = mSystem;
    Platform::HeadlessPlatform first(options);
    first.Instance().CreateMutex("MoorglenMutex");
    // Registered, so that a notification would show below.
    first.Instance().RegisterWindowMessage("NotifyMoorglen");
    mPlatform->Process().SetArguments({"-screensaver"});

    TestApp app;
    app.Init();
    EXPECT_TRUE(app.mInitDone);
    EXPECT_FALSE(app.mSingleInstance);
    EXPECT_TRUE(first.Instance().TakeNotifications().empty());
    EXPECT_EQ(app.mCursorKind, 11);
    // A screen saver does not mark the run as in progress.
    EXPECT_EQ(StoredDword("InProgress"), std::nullopt);
}

// With single-instance off, HandleSecondInstance neither notifies nor exits, even though a message
// number is set.
TEST_F(AppStartup, SecondInstanceWithoutSingleInstanceDoesNothing)
{
    TestApp app;
    app.mSingleInstance = false;
    app.mNotifyMessage = 0xC001;
    app.HandleSecondInstance();
    EXPECT_EQ(mPlatform->Process().GetExitCode(), std::nullopt);
}

TEST_F(AppStartup, PlayingWithoutDemoSupportShowsWhyAndExits)
{
    // Replaces the global demo seam factory with one that cannot play demos, so that "-play" has
    // to fail.
    Tandry::GetAppFactories().demoSeam = [](Tandry::TandryAppBase*) {
        return std::make_unique<Tandry::NullDemoSeam>();
    };
    mPlatform->Process().SetArguments({"-play"});
    TestApp app;
    EXPECT_EQ(ExitCodeOf([&] { app.Init(); }), 0);
    const auto boxes = mPlatform->Dialogs().GetBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Demo playback is not available in this build.");
    EXPECT_EQ(boxes[0].caption, L"FATAL ERROR");
    EXPECT_FALSE(app.mPlayingDemo);
    EXPECT_EQ(IndexOf("load settings"), -1);
}

// The clock is advanced 500 ms so that the tick count cannot equal 4242. A seed of 4242 can then
// only come from the demo. The demo file is read after the folder change and before both the
// settings hooks and the first replayed read.
TEST_F(AppStartup, APlayedDemoIsReadBeforeTheSettingsAndGivesTheSeed)
{
    mPlatform->Process().SetArguments({"-play"});
    TestApp app;
    app.Seam().recordedSeed = 4242;
    mPlatform->Clock().Advance(500);
    app.Init();

    const int readFile = IndexOf("demo read file");
    ASSERT_GE(readFile, 0);
    const auto replays = LogEntriesStartingWith("demo replay registry read");
    ASSERT_FALSE(replays.empty());
    EXPECT_LT(readFile, IndexOf(replays.front()));
    EXPECT_LT(readFile, IndexOf("OnBeforeSettingsLoad"));
    EXPECT_LT(IndexOf("change folder " + ProgramFolder()), readFile);
    // Replay reads get the caller's buffer: a DWORD's four bytes.
    EXPECT_EQ(replays.front(), "demo replay registry read into 4");

    EXPECT_EQ(app.mRandomSeed, 4242u);
    EXPECT_TRUE(SeededWith(4242));

    // The display state recorded after the window was made is consumed there.
    EXPECT_LT(IndexOf("CreateAppWindow"), IndexOf("demo display state"));
    EXPECT_LT(IndexOf("demo display state"), IndexOf("sound manager MainWindow"));
    // Playback never writes the registry.
    EXPECT_EQ(StoredDword("InProgress"), std::nullopt);
}

// When the demo file cannot be read, the seam's own error text is shown, the program exits with
// code 0, and playback is switched off again.
TEST_F(AppStartup, AnUnreadableDemoShowsTheSeamsTextAndExits)
{
    mPlatform->Process().SetArguments({"-play"});
    TestApp app;
    app.Seam().readFileSucceeds = false;
    app.Seam().readFileError = "Demo file not found: x.dmo";
    EXPECT_EQ(ExitCodeOf([&] { app.Init(); }), 0);
    const auto boxes = mPlatform->Dialogs().GetBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Demo file not found: x.dmo");
    EXPECT_FALSE(app.mPlayingDemo);
}

// With mNoSound set, the sound manager gets no window and music uses the silent interface.
TEST_F(AppStartup, NoSoundGivesTheSoundManagerNoWindowAndSilentMusic)
{
    TestApp app;
    app.mNoSound = true;
    app.Init();
    EXPECT_GE(IndexOf("sound manager none"), 0);
    EXPECT_GE(IndexOf("music silent"), 0);
}

// Once Shutdown has run, Init logs nothing and leaves init not done.
TEST_F(AppStartup, InitAfterShutdownDoesNothing)
{
    TestApp app;
    app.Shutdown();
    Log().clear();
    app.Init();
    EXPECT_TRUE(Log().empty());
    EXPECT_FALSE(app.mInitDone);
}

// Runs Start without a real loop: RunMainLoop only logs and moves the virtual clock forward by
// 1500 ms, which is where "Seconds = 1.5" comes from.
class LoopApp : public TestApp {
public:
    explicit LoopApp(Platform::HeadlessClock& clock) : mClock(clock)
    {
        // Waiting for a loading thread would move the virtual clock by an unknown amount.
        mAutoStartLoadingThread = false;
    }
    void RunMainLoop() override
    {
        Note("RunMainLoop");
        mClock.Advance(1500);
    }

private:
    // Referenced, not owned; the fixture's clock must outlive the app.
    Platform::HeadlessClock& mClock;
};

// The statistics are written as CRLF-terminated lines. Avg FPS 200 matches 50 draws over the 200 +
// 50 ms of draw and blit time. Start ends by saving the settings, after OnMainLoopEnded.
TEST_F(AppStartup, StartWritesTheRunStatistics)
{
    LoopApp app(mPlatform->Clock());
    app.mDrawCount = 50;
    app.mDrawTimeMs = 200;
    app.mScreenBltMs = 50;
    app.mSleepCount = 3;
    app.mUpdateCount = 700;
    app.Start();
    EXPECT_EQ(mPlatform->Debug().GetAll(), "Seconds       = 1.5\r\n"
                                          "Sleep Count   = 3\r\n"
                                          "Update Count  = 700\r\n"
                                          "Draw Count    = 50\r\n"
                                          "Draw Time     = 200\r\n"
                                          "Screen Blt    = 50\r\n"
                                          "Avg FPS       = 200\r\n");
    EXPECT_FALSE(app.mInMainLoop);
    const int ended = IndexOf("OnMainLoopEnded");
    ASSERT_GE(ended, 0);
    EXPECT_LT(IndexOf("RunMainLoop"), ended);
    EXPECT_EQ(Log().back(), "save settings");
}

// With no draws, the Avg FPS line is left out while the other lines are still written.
TEST_F(AppStartup, NoFramesMeansNoAverage)
{
    LoopApp app(mPlatform->Clock());
    app.Start();
    EXPECT_EQ(mPlatform->Debug().GetAll().find("Avg FPS"), std::string::npos);
    EXPECT_NE(mPlatform->Debug().GetAll().find("Screen Blt    = 0\r\n"), std::string::npos);
}

TEST_F(AppStartup, StartAfterShutdownReturnsAtOnce)
{
    LoopApp app(mPlatform->Clock());
    app.Shutdown();
    Log().clear();
    app.Start();
    EXPECT_TRUE(Log().empty());
    EXPECT_EQ(mPlatform->Debug().GetAll(), "");
}

TEST_F(AppStartup, StartShowsTheMainWindow)
{
    LoopApp app(mPlatform->Clock());
    app.Init();
    Log().clear();
    app.Start();
    EXPECT_EQ(Log().front(), "show MainWindow");
    EXPECT_EQ(mPlatform->Windows().GetActiveWindow(), app.mMainWindow);
}

// The second Shutdown neither runs the shutdown hook again nor clears the flags the first one set.
TEST_F(AppStartup, ShutdownTwiceRunsOnce)
{
    TestApp app;
    app.Init();
    app.Shutdown();
    app.Shutdown();
    EXPECT_EQ(LogEntriesStartingWith("OnShutdownBegin").size(), 1u);
    EXPECT_TRUE(app.mShutdown);
    EXPECT_TRUE(app.mLeaveUpdateLoop);
}

// Called from a thread other than the one that created the app, Shutdown only sets the request
// flag and runs none of the shutdown steps.
TEST_F(AppStartup, ShutdownFromAnotherThreadOnlyAsks)
{
    TestApp app;
    app.Init();
    std::thread other([&] { app.Shutdown(); });
    other.join();
    EXPECT_TRUE(app.mShutdownRequested);
    EXPECT_FALSE(app.mShutdown);
    EXPECT_EQ(IndexOf("OnShutdownBegin"), -1);
}

TEST_F(AppStartup, ShutdownStepsInOrderLeavingFullScreen)
{
    StoreDword("ScreenMode", 1);
    TestApp app;
    app.makeDisplay = true;
    app.Init();
    ASSERT_FALSE(app.mIsWindowed);
    ASSERT_TRUE(app.mDDInterface->IsFullScreenActive());
    Log().clear();

    app.Shutdown();
    std::vector<std::string> steps;
    // Registry entries are filtered out so that only the shutdown steps are compared.
    for (const std::string& entry : Log()) {
        if (entry.rfind("registry", 0) != 0)
            steps.push_back(entry);
    }
    const std::vector<std::string> expected = {"OnShutdownBegin", "stop tracks (full screen)", "hide MainWindow",
                                               "save settings"};
    EXPECT_EQ(steps, expected);
    EXPECT_FALSE(app.mDDInterface->IsFullScreenActive());
    EXPECT_EQ(StoredDword("InProgress"), 0u);
}

// The display is full screen, but mIsWindowed is set afterwards, so Shutdown does not leave full
// screen.
TEST_F(AppStartup, ShutdownLeavesFullScreenOnlyWhenTheWindowWasMadeFullScreen)
{
    StoreDword("ScreenMode", 1);
    TestApp app;
    app.makeDisplay = true;
    app.Init();
    app.mIsWindowed = true;
    app.Shutdown();
    EXPECT_TRUE(app.mDDInterface->IsFullScreenActive());
}

// A played demo gets its saved volumes back, music first then sound effects. Settings were never
// loaded, so nothing is saved.
TEST_F(AppStartup, ShutdownOfAPlayedDemoRestoresTheSavedVolumes)
{
    TestApp app;
    app.mPlayingDemo = true;
    app.mSavedMusicVolume = 0.25;
    app.mSavedSfxVolume = 0.5;
    app.Shutdown();
    const std::vector<std::string> expected = {"OnShutdownBegin", "SetMusicVolume 0.25", "SetSfxVolume 0.5"};
    EXPECT_EQ(Log(), expected);
}

TEST_F(AppStartup, ShutdownWithoutLoadedSettingsSavesNothing)
{
    TestApp app;
    app.Shutdown();
    EXPECT_EQ(IndexOf("save settings"), -1);
    EXPECT_TRUE(mPlatform->Registry().Snapshot().Keys().empty());
}

// SetUserDataDir appends a backslash unless the path already ends in either separator, so an empty
// path becomes a lone backslash. The directory is global, so the test resets it at the end.
TEST(UserDataDir, SeparatorIsAppendedOnce)
{
    struct Case {
        const wchar_t* given;
        const wchar_t* kept;
    };
    const Case cases[] = {
        {L"/data/Moorglen", L"/data/Moorglen\\"},
        {L"/data/Moorglen/", L"/data/Moorglen/"},
        {L"C:\\Data\\", L"C:\\Data\\"},
        {L"", L"\\"},
    };
    for (const Case& c : cases) {
        Tandry::SetUserDataDir(c.given);
        EXPECT_EQ(Tandry::GetUserDataDir(), c.kept);
    }
    Tandry::ResetUserDataDir();
    EXPECT_EQ(Tandry::GetUserDataDir(), L"");
}

} // namespace
