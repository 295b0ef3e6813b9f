/*
 * Headless test doubles and a fixture for driving the application's main loop. ScriptedDisplay
 * stands in for the display: it sleeps on the platform clock until the next retrace, returns
 * scripted Init results and fails a scripted number of redraws. RecordingSeam and
 * InputLogWidgetManager log each call they get as a plain string, and LoopApp wraps the base app's
 * hooks to log U, D, P, S and F events and to count calls. LoopFixture::SetUp installs the
 * headless platform, points the app factories at these doubles, registers the two window classes
 * and makes a LoopApp. Tests call OpenWindow before running cycles, and TearDown destroys the app
 * before resetting the globals and, last, the platform.
 */
#include "LoopTestSupport.h"

#include "app/AppFactories.h"
#include "app/MainLoopGlobals.h"
#include "app/ScreensaverFilter.h"
#include "graphics/display/D3DTester.h"
#include "platform/window/WindowMessages.h"
#include "util/Format.h"
#include "util/SectionProfiler.h"

#include <chrono>
#include <thread>

namespace LoopTest {

ScriptedDisplay::ScriptedDisplay(Tandry::TandryAppBase* owner) : mOwner(owner)
{
    // Starts at 60 Hz, so Redraw waits on a retrace about every 16 to 17 ms unless a test sets
    // another rate.
    SetRefreshRate(60);
}

void ScriptedDisplay::SetRefreshRate(unsigned int hz)
{
    mRefreshRate = hz;
    // Whole milliseconds: 60 Hz gives 16, and a rate of 0 gives 0 rather than dividing by zero.
    mMillisPerRefresh = hz == 0 ? 0 : static_cast<int>(1000 / hz);
}

void ScriptedDisplay::GiveTester(bool passed, bool fresh)
{
    // Replaces any tester given before, and only a failing one gets a failure reason.
    delete mD3DTester;
    mD3DTester = new Tandry::D3DTester();
    if (!passed)
        mD3DTester->mFailureReason = "refused";
    mD3DTester->mFreshResult = fresh;
}

int ScriptedDisplay::Init(Platform::WindowHandle window, bool windowed)
{
    ++initCalls;
    // Each call is counted and its tick kept, so tests can see how often and when the display was
    // made.
    initTicks.push_back(Platform::GetPlatform().GetClock().GetTickCount());
    mHWnd = window;
    mIsWindowed = windowed;
    // A scripted size of 0 falls back to the owning app's size.
    mWidth = displayWidth != 0 ? displayWidth : mOwner->mWidth;
    mHeight = displayHeight != 0 ? displayHeight : mOwner->mHeight;
    mPresentationRect = Tandry::Rect(0, 0, mWidth, mHeight);
    // With nothing scripted, Init succeeds with 0. Otherwise each scripted result is used once, in
    // order, and a nonzero one also sets the error text.
    if (initResults.empty())
        return 0;
    const int result = initResults.front();
    initResults.pop_front();
    if (result != 0)
        mErrorText = "scripted failure";
    return result;
}

bool ScriptedDisplay::RedrawParts(const std::vector<Tandry::Rect>& /*parts*/)
{
    // A partial redraw is treated as a full one, so it waits and fails in the same way.
    return Redraw(nullptr);
}

bool ScriptedDisplay::Redraw(Tandry::Rect* /*dirty*/)
{
    Platform::Clock& clock = Platform::GetPlatform().GetClock();
    if (waitForRetrace && mRefreshRate > 0) {
        // Retrace k happens at the first tick at or after k * 1000 / rate.
        const uint64_t hz = mRefreshRate;
        const uint64_t now = clock.GetTickCount();
        // At 60 Hz and tick 20, next = 20 * 60 / 1000 + 1 = 2 and retrace = (2000 + 59) / 60 = 34,
        // so it sleeps 14 ms. At tick 17, exactly on retrace 1, next is again 2, so a redraw
        // always waits for a later retrace and never sleeps 0.
        const uint64_t next = now * hz / 1000 + 1;
        const uint64_t retrace = (next * 1000 + hz - 1) / hz;
        clock.Sleep(static_cast<uint32_t>(retrace - now));
    }
    // The present is stamped after the retrace wait and before the scripted present time moves the
    // clock on.
    presentTicks.push_back(clock.GetTickCount());
    if (presentMs > 0)
        clock.Sleep(presentMs);
    // Each scripted failure is used up by one redraw.
    if (failRedraws > 0) {
        --failRedraws;
        return false;
    }
    return true;
}

void RecordingSeam::RecordKeyDown(int key)
{
    // Keys and characters are logged as decimal numbers, so tests compare plain strings such as
    // "KeyChar 65".
    calls.push_back(Tandry::FormatString("KeyDown %d", key));
}

void RecordingSeam::RecordKeyUp(int key)
{
    calls.push_back(Tandry::FormatString("KeyUp %d", key));
}

void RecordingSeam::RecordKeyChar(wchar_t ch)
{
    calls.push_back(Tandry::FormatString("KeyChar %d", static_cast<int>(ch)));
}

void RecordingSeam::RecordActivate(bool active)
{
    calls.push_back(Tandry::FormatString("Activate %d", active ? 1 : 0));
}

void RecordingSeam::RecordMinimise(bool minimised)
{
    calls.push_back(Tandry::FormatString("Minimise %d", minimised ? 1 : 0));
}

void RecordingSeam::RecordClose()
{
    calls.push_back("Close");
}

void RecordingSeam::RecordWheel(int notches)
{
    calls.push_back(Tandry::FormatString("Wheel %d", notches));
}

void RecordingSeam::RecordMousePosition(int x, int y)
{
    calls.push_back(Tandry::FormatString("Mouse %d,%d", x, y));
}

void RecordingSeam::RecordMouseButton(bool down, int clickCode)
{
    calls.push_back(Tandry::FormatString("Button %s %d", down ? "down" : "up", clickCode));
}

void RecordingSeam::RecordMouseEnter()
{
    calls.push_back("Enter");
}

void RecordingSeam::RecordMouseLeave()
{
    calls.push_back("Leave");
}

void RecordingSeam::RecordLoadingDone()
{
    calls.push_back("LoadingDone");
}

void RecordingSeam::HandlePlaybackChar(wchar_t ch)
{
    calls.push_back(Tandry::FormatString("PlaybackChar %d", static_cast<int>(ch)));
}

void RecordingSeam::ReplayInput()
{
    // Replay does nothing unless a test has set a callback.
    if (onReplay)
        onReplay();
}

void CountingWidgetManager::MarkAllDirty()
{
    // Counts before forwarding, so the base behaviour is kept.
    ++markAllDirtyCalls;
    WidgetManager::MarkAllDirty();
}

void CountingWidgetManager::SysColorChangedAll()
{
    ++sysColorCalls;
    WidgetManager::SysColorChangedAll();
}

void InputLogWidgetManager::Log(const std::string& call)
{
    // Each entry ends with the update count at that moment, read through a pointer the test may
    // set. Without one it ends in @0, as in "MouseMove 3,4 @0".
    calls.push_back(call + Tandry::FormatString(" @%d", updateCount != nullptr ? *updateCount : 0));
}

bool InputLogWidgetManager::MouseDown(int mouseXPos, int mouseYPos, int clickCount)
{
    Log(Tandry::FormatString("MouseDown %d,%d,%d", mouseXPos, mouseYPos, clickCount));
    return CountingWidgetManager::MouseDown(mouseXPos, mouseYPos, clickCount);
}

bool InputLogWidgetManager::MouseUp(int mouseXPos, int mouseYPos, int clickCount)
{
    Log(Tandry::FormatString("MouseUp %d,%d,%d", mouseXPos, mouseYPos, clickCount));
    return CountingWidgetManager::MouseUp(mouseXPos, mouseYPos, clickCount);
}

bool InputLogWidgetManager::MouseMove(int mouseXPos, int mouseYPos)
{
    Log(Tandry::FormatString("MouseMove %d,%d", mouseXPos, mouseYPos));
    return CountingWidgetManager::MouseMove(mouseXPos, mouseYPos);
}

bool InputLogWidgetManager::MouseExit()
{
    Log("MouseExit");
    return CountingWidgetManager::MouseExit();
}

bool InputLogWidgetManager::MouseWheel(int delta)
{
    Log(Tandry::FormatString("MouseWheel %d", delta));
    return CountingWidgetManager::MouseWheel(delta);
}

bool InputLogWidgetManager::KeyDown(int key)
{
    Log(Tandry::FormatString("KeyDown %d", key));
    // The callback runs after the base has handled the key and cannot change the result returned.
    const bool result = CountingWidgetManager::KeyDown(key);
    if (onKeyDown)
        onKeyDown(key);
    return result;
}

bool InputLogWidgetManager::KeyUp(int key)
{
    Log(Tandry::FormatString("KeyUp %d", key));
    return CountingWidgetManager::KeyUp(key);
}

bool InputLogWidgetManager::KeyChar(wchar_t ch)
{
    Log(Tandry::FormatString("KeyChar %d", static_cast<int>(ch)));
    const bool result = CountingWidgetManager::KeyChar(ch);
    if (onKeyChar)
        onKeyChar(ch);
    return result;
}

void InputLogWidgetManager::WindowGotFocus()
{
    Log("GotFocus");
    CountingWidgetManager::WindowGotFocus();
}

void InputLogWidgetManager::WindowLostFocus()
{
    Log("LostFocus");
    CountingWidgetManager::WindowLostFocus();
}

LoopApp::LoopApp()
{
    mProductName = "Moorglen";
    mWidth = 1024;
    mHeight = 768;
    // A counting sound manager, so tests can read it back through the fixture's Sound.
    mSoundManager = new CountingSoundManager();
    // The loop's tests start loading threads themselves.
    mAutoStartLoadingThread = false;
    // Sleeps of earlier applications are not this one's.
    if (auto* clock = dynamic_cast<Platform::HeadlessClock*>(&Platform::GetPlatform().GetClock()))
        mSleepsSeen = clock->GetSleeps().size();
}

LoopApp::~LoopApp()
{
    // The clock may still be moved by the base destructor's waits; nothing is noted after this.
    onUpdate = nullptr;
}

void LoopApp::NoteSleeps()
{
    // Appends one S entry, such as S16, for each sleep not seen before that ran on the clock
    // thread. Sleeps on other threads are skipped but still marked as seen, so each sleep is
    // looked at only once.
    auto* clock = dynamic_cast<Platform::HeadlessClock*>(&Platform::GetPlatform().GetClock());
    if (clock == nullptr)
        return;
    const std::vector<Platform::HeadlessClock::SleepRecord> sleeps = clock->GetSleeps();
    for (; mSleepsSeen < sleeps.size(); ++mSleepsSeen) {
        if (sleeps[mSleepsSeen].onClockThread)
            events.push_back(Tandry::FormatString("S%u", sleeps[mSleepsSeen].milliseconds));
    }
}

int LoopApp::CountEvents(const std::string& prefix) const
{
    int count = 0;
    // An event counts if it starts with the prefix, and one shorter than the prefix never matches.
    // For example, "S" counts both S16 and S100.
    for (const std::string& event : events)
        count += event.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
    return count;
}

void LoopApp::UpdateTick()
{
    // Sleeps taken since the last entry are noted first, so the log keeps their order relative to
    // U.
    NoteSleeps();
    events.push_back("U");
    TandryAppBase::UpdateTick();
    // Stands for time the update spent working. The cast assumes the headless clock that the
    // fixture installs.
    if (updateWorkMs > 0)
        static_cast<Platform::HeadlessClock&>(Platform::GetPlatform().GetClock()).Advance(updateWorkMs);
    if (dirtyEachUpdate)
        mForceRedraw = true;
    if (onUpdate)
        onUpdate();
}

bool LoopApp::DrawDirtyStuff()
{
    NoteSleeps();
    // D marks the start of a draw and P a draw that raised mDrawCount. Noting sleeps after drawing
    // places any retrace wait between them, as in D S14 P.
    events.push_back("D");
    const int before = mDrawCount;
    const bool presented = TandryAppBase::DrawDirtyStuff();
    NoteSleeps();
    if (mDrawCount != before)
        events.push_back("P");
    return presented;
}

void LoopApp::DoUpdateFraction(float fraction)
{
    // Fractions are logged only under smooth vsync, to four places, as in F0.5000.
    if (mSmoothVSync)
        events.push_back(Tandry::FormatString("F%.4f", fraction));
    TandryAppBase::DoUpdateFraction(fraction);
}

void LoopApp::OnLoadingThreadDone()
{
    ++loadingDoneCalls;
}

void LoopApp::RunLoadingThread()
{
    // The loading thread runs whatever body a test gave, and does nothing otherwise.
    if (loadingBody)
        loadingBody();
}

void LoopApp::OnAppFocusGained()
{
    focusEvents.push_back("gained");
}

void LoopApp::OnAppFocusLost()
{
    focusEvents.push_back("lost");
}

void LoopApp::OnCloseRequested()
{
    ++closeRequests;
}

void LoopApp::ChangeScreenModeWindowed(bool windowed)
{
    // Every request is recorded, but it reaches the base only when a test asks.
    screenModeRequests.push_back(windowed);
    if (passScreenModeToBase)
        TandryAppBase::ChangeScreenModeWindowed(windowed);
}

void LoopApp::CreateAppWindow()
{
    ++windowsMade;
    TandryAppBase::CreateAppWindow();
}

bool LoopApp::HandleDebugKey(int key)
{
    // Each key is kept and the scripted result returned, without calling the base handler.
    debugKeys.push_back(key);
    return debugKeyResult;
}

bool LoopApp::InterceptKeyDown(int key, bool ctrl, bool alt)
{
    // A test's interceptor replaces the base check entirely, ignoring ctrl and alt.
    if (interceptKey)
        return interceptKey(key);
    return TandryAppBase::InterceptKeyDown(key, ctrl, alt);
}

void LoopApp::ApplyCursor()
{
    ++applyCursorCalls;
    TandryAppBase::ApplyCursor();
}

void LoopApp::BrowserLaunchDone(const std::string& url)
{
    browserEvents.push_back("done " + url);
    TandryAppBase::BrowserLaunchDone(url);
}

void LoopApp::BrowserLaunchFailed(const std::string& url)
{
    browserEvents.push_back("failed " + url);
    TandryAppBase::BrowserLaunchFailed(url);
}

void LoopApp::Mute(bool automatic)
{
    muteEvents.push_back(automatic ? "mute auto" : "mute");
    TandryAppBase::Mute(automatic);
}

void LoopApp::Unmute(bool automatic)
{
    muteEvents.push_back(automatic ? "unmute auto" : "unmute");
    TandryAppBase::Unmute(automatic);
}

void LoopFixture::SetUp()
{
    // The headless platform goes in first, since the factories, window classes and app below all
    // use it.
    mPlatform = &Platform::InstallHeadlessPlatform();
    Tandry::ResetAppFactories();
    Tandry::AppFactories& factories = Tandry::GetAppFactories();
    factories.widgetManager = [](Tandry::TandryAppBase* app) { return new CountingWidgetManager(app); };
    factories.demoSeam = [](Tandry::TandryAppBase*) { return std::make_unique<RecordingSeam>(); };
    // Runs when the app makes its display, and gives a test one chance, through mPrepareDisplay,
    // to script the display before it is used.
    factories.display = [this](Tandry::TandryAppBase* owner) {
        auto* display = new ScriptedDisplay(owner);
        if (mPrepareDisplay)
            mPrepareDisplay(*display);
        return display;
    };
    Tandry::ResetMainLoopGlobals();
    Tandry::ResetScreensaverFilter();

    Platform::WindowSystem& windows = mPlatform->Windows();
    Platform::WindowClass mainClass;
    mainClass.name = "MainWindow";
    mainClass.style = Platform::CS_DBLCLKS;
    mainClass.proc = &Tandry::TandryAppBase::MainWindowProc;
    // Both classes route to the app's window procedure, but only the main one asks for double
    // clicks.
    windows.RegisterWindowClass(mainClass);
    Platform::WindowClass invisClass;
    invisClass.name = "InvisWindow";
    invisClass.proc = &Tandry::TandryAppBase::MainWindowProc;
    windows.RegisterWindowClass(invisClass);

    mApp = std::make_unique<LoopApp>();
    // The thread running SetUp is recorded as the app's primary thread.
    mApp->mPrimaryThreadId = mPlatform->Threads().GetCurrentThreadId();
}

void LoopFixture::TearDown()
{
    // The app is destroyed first, while the platform and factories are still in place, and the
    // platform is reset last.
    mApp.reset();
    Tandry::ResetAppFactories();
    Tandry::ResetMainLoopGlobals();
    Tandry::ResetScreensaverFilter();
    Tandry::SectionProfiler::Reset();
    Tandry::gD3DSceneFailed = false;
    Platform::ResetPlatform();
    mPlatform = nullptr;
}

void LoopFixture::OpenWindow()
{
    mApp->CreateAppWindow();
    mPlatform->Windows().ShowWindow(mApp->mMainWindow, Platform::SW_SHOW);
    // Showing activated the window; the queued activation is handled as the loop would.
    ProcessAll();
    // Marked as initialised only after the queued activation has been handled.
    mApp->mInitDone = true;
}

void LoopFixture::RunCycle()
{
    // One cycle steps until mStepState reaches 3. If it never does, this never returns.
    do {
        mApp->RunUpdateStep(nullptr);
    } while (mApp->mStepState != 3);
}

bool LoopFixture::RunCyclesUntil(const std::function<bool()>& done, int limit)
{
    // done is checked before each cycle and once after the last, so a limit of 0 only checks it.
    for (int i = 0; i < limit; ++i) {
        if (done())
            return true;
        RunCycle();
    }
    return done();
}

void LoopFixture::StartTimingAndAdvance(uint32_t ms)
{
    // One cycle runs before the clock is moved on by ms.
    RunCycle();
    Clock().Advance(ms);
}

intptr_t LoopFixture::Send(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // Calls the window procedure directly rather than queueing the message.
    return Tandry::TandryAppBase::MainWindowProc(mApp->mMainWindow, message, wParam, lParam);
}

void LoopFixture::SendAndProcess(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    Send(message, wParam, lParam);
    ProcessAll();
}

void LoopFixture::ProcessAll()
{
    Platform::WindowMessage message;
    // Platform messages are drained first, then the app's deferred messages one at a time until
    // none is left.
    while (mPlatform->Windows().PeekMessage(message))
        mPlatform->Windows().DispatchMessage(message);
    while (mApp->ProcessDeferredMessage()) {
    }
}

std::vector<uint32_t> LoopFixture::QueuedMessages() const
{
    std::vector<uint32_t> messages;
    for (const Platform::WindowMessage& queued : mApp->mDeferredMessages)
        messages.push_back(queued.message);
    return messages;
}

void LoopFixture::PutCursorAt(int x, int y)
{
    Platform::InputEvent motion;
    motion.kind = Platform::InputEventKind::MouseMotion;
    motion.x = x;
    motion.y = y;
    mPlatform->Windows().Inject(motion);
}

ScriptedDisplay& LoopFixture::Display()
{
    // The cast holds because SetUp's display factory made a ScriptedDisplay.
    return *static_cast<ScriptedDisplay*>(mApp->mDDInterface);
}

RecordingSeam& LoopFixture::Seam()
{
    return static_cast<RecordingSeam&>(mApp->GetDemoSeam());
}

CountingWidgetManager& LoopFixture::Manager()
{
    // The cast holds because SetUp's widget manager factory made a CountingWidgetManager.
    return *static_cast<CountingWidgetManager*>(mApp->mWidgetManager);
}

CountingSoundManager& LoopFixture::Sound()
{
    // The cast holds because LoopApp's constructor made a CountingSoundManager.
    return *static_cast<CountingSoundManager*>(mApp->mSoundManager);
}

bool WaitFor(const std::function<bool()>& condition)
{
    // Uses a real 20-second deadline on the steady clock, not the headless one, polling every
    // millisecond. The condition is checked before the deadline, so a condition already true
    // returns at once, and false means the wait timed out.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace LoopTest
