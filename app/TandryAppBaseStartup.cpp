// Start-up, the running phase and shutdown of the application object.
#include "app/TandryAppBase.h"

#include "app/AppFactories.h"
#include "app/AppPaths.h"
#include "app/BuiltInCursors.h"
#include "app/DemoSeam.h"
#include "app/SystemVersion.h"
#include "app/UserDataDir.h"
#include "audio/MusicInterface.h"
#include "audio/SoundBank.h"
#include "audio/SoundManager.h"
#include "graphics/display/DDInterface.h"
#include "platform/Platform.h"
#include "platform/fs/FileOps.h"
#include "platform/window/WindowMessages.h"
#include "resources/pak/PakInterface.h"
#include "util/Format.h"
#include "util/PathUtils.h"
#include "util/RandomGenerator.h"
#include "util/StringUtils.h"
#include "widgets/WidgetManager.h"

namespace Tandry {

namespace {

constexpr int kScreensaverCursorKind = 11;

// Builds a square cursor of kSize by kSize from the picture's AND and XOR masks, with the
// picture's hot spot.
Platform::CursorHandle MakeCursor(const CursorPicture& picture)
{
    return Platform::GetPlatform().GetCursors().CreateCursor(picture.hotX, picture.hotY, CursorPicture::kSize,
                                                             CursorPicture::kSize, picture.andMask.data(),
                                                             picture.xorMask.data());
}

} // namespace

// The order matters. The demo is read before the settings, the settings before the single-instance
// check, the main window before the display replay and the sound manager, and the sound objects
// before their volumes. mInitDone is set only after OnInitDone.
void TandryAppBase::Init()
{
    Platform::ServiceBundle& platform = Platform::GetPlatform();
    Platform::WindowSystem& windows = platform.GetWindows();

    // Taken before the shutdown test, so that Shutdown can still tell the primary thread from
    // others.
    mPrimaryThreadId = platform.GetThreads().GetCurrentThreadId();
    if (mShutdown)
        return;

    if (!platform.GetProcess().AreRuntimesPresent()) {
        platform.GetDialogs().MessageBoxW(
            nullptr,
            LookupString("APP_REQUIRES_DIRECTX",
                         L"This application requires DirectX to run.  You can get DirectX at "
                         L"http://www.microsoft.com/directx"),
            LookupString("YOU_NEED_DIRECTX", L"You need DirectX"), Platform::MB_ICONERROR);
        DoExit(0);
    }

    if (IsVistaOrLater()) {
        if (std::optional<std::string> appData = platform.GetFolders().GetAppDataFolder()) {
            const std::string folder = StripTrailingSlash(*appData) + "\\" + mCompanyName + "\\" + mProductName;
            SetUserDataDir(WidenString(folder + "\\"));
            if (!IsAbsoluteDemoPath(mDemoFileName))
                mDemoFileName = WideToNarrow(GetUserDataDir()) + mDemoFileName;
        }
    }

    // The command line is read here only if it was not parsed earlier.
    if (!mCommandLineParsed)
        ReadCommandLine();

    if (!OverrideChangeDir(mChangeDir))
        Platform::SetCurrentFolder(mChangeDir);

    GetSharedPakInterface()->AddPakFile("main.pak");

    // The demo file is read before the settings, because a recording starts
    // with the registry reads of the settings load: read later, the settings
    // would find an empty stream and every later value would be misaligned.
    if (mPlayingDemo) {
        std::string error;
        if (!ReadDemoFile(error)) {
            mPlayingDemo = false;
            ShowErrorPopupA(error);
            DoExit(0);
        }
    }

    OnBeforeSettingsLoad();
    LoadSettingsFromRegistry();

    // A screensaver never acts as a single instance, so HandleSecondInstance returns at once and
    // it runs beside an open copy.
    if (mScreensaverMode)
        mSingleInstance = false;

    Platform::SingleInstance& instance = platform.GetSingleInstance();
    mNotifyMessage = instance.RegisterWindowMessage("Notify" + mProductName);
    const Platform::MutexResult mutex = instance.CreateMutex(mProductName + "Mutex");
    mMutex = mutex.handle;
    // An existing mutex means another copy holds the product's name.
    if (mutex.alreadyExisted)
        HandleSecondInstance();

    // A played demo has already put its recorded seed in place.
    if (!mPlayingDemo)
        mRandomSeed = platform.GetClock().GetTickCount();
    RandomGenerator::Global().Seed(mRandomSeed);

    // The C runtime's generator is seeded from the clock even during playback; only
    // RandomGenerator::Global gets the seed that may come from a demo.
    CrtSeed(platform.GetClock().GetTickCount());

    mUnicodeWindows = !IsWindows9x();
    Platform::WindowClass mainClass;
    mainClass.name = "MainWindow";
    mainClass.style = Platform::CS_DBLCLKS;
    mainClass.proc = &TandryAppBase::MainWindowProc;
    mainClass.iconResource = Platform::kProgramIconResource;
    windows.RegisterWindowClass(mainClass);
    Platform::WindowClass invisClass;
    invisClass.name = "InvisWindow";
    invisClass.proc = &TandryAppBase::MainWindowProc;
    windows.RegisterWindowClass(invisClass);

    // The invisible window has zero size, and the object is attached as its user data.
    mInvisWindow = windows.CreateWindow("InvisWindow", mWindowTitle, 0, 0, 0, 0, 0, 0);
    windows.SetWindowUserData(mInvisWindow, this);

    mHandCursor = MakeCursor(HandCursorPicture());
    mDragCursor = MakeCursor(DragCursorPicture());
    OnCursorsCreated();

    mWidgetManager->width = mWidth;
    mWidgetManager->height = mHeight;
    mWidgetManager->drawOffsetRect = Rect(0, 0, mWidth, mHeight);
    mWidgetManager->mouseRect = Rect(0, 0, mWidth, mHeight);

    // A requested size that reaches the screen size in either direction forces full screen:
    // 800x600 on an 800x600 screen clears mWindowed over the loaded ScreenMode.
    if (mWidth >= windows.GetSystemMetrics(Platform::SM_CXSCREEN) ||
        mHeight >= windows.GetSystemMetrics(Platform::SM_CYSCREEN)) {
        mWindowed = false;
        mForceFullScreen = true;
    }

    CreateAppWindow();

    // The recorded display state and active flag are applied only once the window exists. A
    // recorded flag that differs from the live one replaces it and updates the focus state.
    if (mPlayingDemo) {
        mDemoSeam->ReplayDisplayState();
        bool active = mActive;
        SyncBoolWithDemo(active);
        if (active != mActive) {
            mActive = active;
            UpdateFocusState();
        }
    }

    // An existing sound manager is kept. With mNoSound the new one gets no window.
    if (mSoundManager == nullptr)
        mSoundManager = GetAppFactories().soundManager(mNoSound ? nullptr : mMainWindow, mUseFmod);
    GetUiSoundBank().SetSoundManager(mSoundManager);

    // The volumes go through the setters so that a loaded mute count silences them. The music
    // interface is bound to the invisible window.
    SetSfxVolume(mSfxVolume);
    mMusicInterface = NewMusicInterface(mInvisWindow);
    SetMusicVolume(mMusicVolume);

    if (mScreensaverMode) {
        mCursorKind = kScreensaverCursorKind;
        ApplyCursor();
    }

    OnInitDone();
    mInitDone = true;
}

// Does nothing after a shutdown. After the main loop it deletes deferred widgets, waits for the
// loading thread, prints the run statistics and saves the settings.
void TandryAppBase::Start()
{
    if (mShutdown)
        return;

    StartCursorThread();
    if (mAutoStartLoadingThread)
        LaunchLoadingThread();

    Platform::ServiceBundle& platform = Platform::GetPlatform();
    Platform::WindowSystem& windows = platform.GetWindows();
    Platform::Clock& clock = platform.GetClock();
    if (mMainWindow != nullptr) {
        windows.ShowWindow(mMainWindow, Platform::SW_SHOW);
        windows.SetFocus(mMainWindow);
    }

    // The 1 ms timer resolution set here is paired with TimeEndPeriod(1) below.
    clock.TimeBeginPeriod(1);
    const uint32_t start = clock.TimeGetTime();
    mInMainLoop = true;
    mLastInputTick = start;
    mLastTimerTick = start;

    RunMainLoop();
    ProcessDeferredDeletes();
    mInMainLoop = false;

    WaitForLoadingThread();

    // The unsigned difference survives a counter wrap: a start of 0xFFFFFF00 and a later reading
    // of 0x100 give 0x200 ms.
    const uint32_t elapsed = clock.TimeGetTime() - start;
    Platform::OutputDebugText(FormatString("Seconds       = %g\r\n", elapsed / 1000.0));
    Platform::OutputDebugText(FormatString("Sleep Count   = %d\r\n", mSleepCount));
    Platform::OutputDebugText(FormatString("Update Count  = %d\r\n", mUpdateCount));
    Platform::OutputDebugText(FormatString("Draw Count    = %d\r\n", mDrawCount.load()));
    Platform::OutputDebugText(FormatString("Draw Time     = %d\r\n", mDrawTimeMs));
    Platform::OutputDebugText(FormatString("Screen Blt    = %d\r\n", mScreenBltMs));
    // Summed in 64 bits: the totals are of the whole run.
    const int64_t frameTime = static_cast<int64_t>(mDrawTimeMs) + mScreenBltMs;
    if (frameTime > 0) {
        // 3000 draws over 60000 ms of frame time give 50 FPS; a zero total prints no line.
        const int64_t fps = static_cast<int64_t>(mDrawCount.load()) * 1000 / frameTime;
        Platform::OutputDebugText(FormatString("Avg FPS       = %d\r\n", static_cast<int>(fps)));
    }

    clock.TimeEndPeriod(1);

    OnMainLoopEnded();
    // mSavingWhileRunning is false here, so this save clears the InProgress mark.
    SaveSettingsToRegistry();
}

// A call from another thread only sets mShutdownRequested. A thread id of 0, before Init, lets any
// thread through. The exchange turns every later call into a no-op.
void TandryAppBase::Shutdown()
{
    Platform::ServiceBundle& platform = Platform::GetPlatform();
    if (mPrimaryThreadId != 0 && platform.GetThreads().GetCurrentThreadId() != mPrimaryThreadId) {
        mShutdownRequested = true;
        return;
    }
    if (mShutdown.exchange(true))
        return;

    mLeaveUpdateLoop = true;
    OnShutdownBegin();

    // During playback the saved volumes are restored before the final save, which then writes
    // them.
    if (mPlayingDemo) {
        SetMusicVolume(mSavedMusicVolume);
        SetSfxVolume(mSavedSfxVolume);
    }

    // The cursor thread writes into the display, which the destructor tears down.
    JoinCursorThread();

    if (mMusicInterface != nullptr)
        mMusicInterface->StopAllTracks();

    // The display mode is restored only when running full screen with DirectDraw present.
    if (!mIsWindowed && mDDInterface != nullptr && mDDInterface->HasDirectDraw())
        mDDInterface->RestoreDisplayMode();

    if (mMainWindow != nullptr)
        platform.GetWindows().ShowWindow(mMainWindow, Platform::SW_HIDE);

    // No save runs unless the settings load ran.
    if (mSettingsLoaded)
        SaveSettingsToRegistry();
}

// Does nothing unless single-instance mode is on. Otherwise it broadcasts the notify message if
// one was registered, tells the starter, and exits.
void TandryAppBase::HandleSecondInstance()
{
    if (!mSingleInstance)
        return;
    if (mNotifyMessage != 0)
        Platform::GetPlatform().GetSingleInstance().BroadcastMessage(mNotifyMessage);
    // Without this a second start from a terminal would end in silence.
    Platform::GetPlatform().GetProcess().TellStarter(mProductName +
                                                     " is already running on this data folder; it was handed over to the "
                                                     "running copy.");
    DoExit(0);
}

} // namespace Tandry
