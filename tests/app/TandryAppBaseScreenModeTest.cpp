// The display's fall-backs at window creation, the switches of 3D and of the
// window mode, the screen in video memory and the walks over the image set,
// on a scripted display.
#include "LoopTestSupport.h"

#include "audio/DSoundManager.h"
#include "audio/SoundInstance.h"
#include "graphics/display/D3DTester.h"
#include "graphics/display/DDImage.h"
#include "graphics/display/DisplayResult.h"
#include "graphics/image/MemoryImage.h"
#include "platform/dsound/DSoundRuntime.h"
#include "platform/dsound/SoundMixer.h"
#include "platform/fs/ScratchFolder.h"
#include "platform/headless/HeadlessRegistry.h"
#include "platform/registry/RegistryStore.h"
#include "platform/window/VirtualKeys.h"
#include "platform/window/WindowMessages.h"
#include "platform/window/WindowSystemBase.h"
#include "tests/support/PcmFixtures.h"
#include "widgets/EditWidget.h"
#include "widgets/SysFont.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace LoopTest {
namespace {

// Counts the three walks' calls and whether the display lock was held for each.
class WalkedImage : public Tandry::MemoryImage {
public:
    explicit WalkedImage(Tandry::TandryAppBase& app) : MemoryImage(&app), mApp(app) {}

    void ApplyPendingConversions() override { Note(conversions); }
    void FreeDisplayFormatData() override { Note(displayData); }
    void FreeDerivedData() override { Note(derived); }

    int conversions = 0;
    int displayData = 0;
    int derived = 0;
    int unlockedCalls = 0;

private:
    void Note(int& count)
    {
        ++count;
        // Another thread cannot take a lock this thread holds.
        Tandry::CriticalSection& lock = mApp.GetDisplayLock();
        const bool free = std::async(std::launch::async, [&lock] {
                              const bool taken = lock.try_lock();
                              if (taken)
                                  lock.unlock();
                              return taken;
                          }).get();
        if (free)
            ++unlockedCalls;
    }

    Tandry::TandryAppBase& mApp;
};

class ScreenModes : public LoopFixture {
protected:
    void SetUp() override
    {
        LoopFixture::SetUp();
        mApp->passScreenModeToBase = true;
    }

    // The exit code of f, or -1 when it returned.
    static int ExitCodeOf(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const Platform::HeadlessExit& exit) {
            return exit.GetCode();
        }
        return -1;
    }

    // The window's timer 100 fires at the frame time.
    bool TimerRunsOn(Platform::WindowHandle window)
    {
        Clock().Advance(static_cast<uint32_t>(mApp->mFrameTimeMs));
        bool found = false;
        Platform::WindowMessage message;
        while (mPlatform->Windows().PeekMessage(message)) {
            if (message.message == Platform::WM_TIMER && message.wParam == 100 && message.hwnd == window)
                found = true;
        }
        return found;
    }

    // Runs the loop for ms of clock time.
    void RunFor(uint32_t ms)
    {
        const uint32_t end = Clock().GetTickCount() + ms;
        RunCyclesUntil([&] { return static_cast<int32_t>(Clock().GetTickCount() - end) >= 0; });
    }

    // A key as SDL delivers it: for the main window, or for a window that may be gone.
    void Key(uint32_t virtualKey, bool down, Platform::WindowHandle window = nullptr)
    {
        Platform::InputEvent key;
        key.kind = down ? Platform::InputEventKind::KeyDown : Platform::InputEventKind::KeyUp;
        key.virtualKey = virtualKey;
        key.window = window;
        mPlatform->Windows().Inject(key);
    }

    // Alt+Enter, run through the loop until the window is made again. Alt
    // is still held when the window goes, and SDL reports the releases of
    // the keys held in it for that window, which is gone when they are read.
    void AltEnter()
    {
        const Platform::WindowHandle old = mApp->mMainWindow;
        const int made = mApp->windowsMade;
        Key(Platform::VK_MENU, true);
        Key(Platform::VK_RETURN, true);
        ASSERT_TRUE(RunCyclesUntil([&] { return mApp->windowsMade > made; }, 100));
        Key(Platform::VK_RETURN, false, old);
        Key(Platform::VK_MENU, false, old);
    }

    // Each letter as SDL delivers it, its key, its text and its key-up, handled as the loop would.
    void Type(const std::string& letters)
    {
        for (char letter : letters) {
            const auto key = static_cast<uint32_t>(letter - 'a' + 'A');
            Key(key, true);
            Platform::InputEvent text;
            text.kind = Platform::InputEventKind::Text;
            text.text = std::string(1, letter);
            mPlatform->Windows().Inject(text);
            Key(key, false);
        }
        ProcessAll();
    }

    std::wstring OnlyPopup()
    {
        const auto boxes = mPlatform->Dialogs().GetBoxes();
        EXPECT_EQ(boxes.size(), 1u);
        return boxes.empty() ? L"" : boxes[0].text;
    }
};

TEST_F(ScreenModes, FallBacksAtWindowCreation)
{
    const std::wstring failed = L"Failed to initialize DirectDraw: ";
    struct Case {
        const char* name;
        bool windowed;
        bool forceWindowed;
        bool is3D;
        std::deque<int> results;
        int exitCode;          // -1: running
        std::wstring popup;    // empty: none
        int windowsMade;
        bool endsWindowed;
        bool forceFullScreen;
        bool forceWindowedAfter;
        bool is3DAfter;
    };
    const Case cases[] = {
        {"windowed, bad depth, then full screen", true, false, false, {6, 0}, -1, L"", 2, false, true, false,
         false},
        {"windowed only, bad depth", true, true, false, {6}, 1, L"Please set your desktop color depth to 16 bit.",
         1, true, false, true, false},
        {"full screen refused", false, false, false, {4, 0}, -1, L"", 2, true, false, true, false},
        {"display change refused", false, false, false, {5, 0}, -1, L"", 2, true, false, true, false},
        {"bad depth, then full screen refused", true, false, false, {6, 4}, 1,
         failed + L"RESULT_EXCLUSIVE_FAIL scripted failure", 2, false, true, false, false},
        {"3D fails", true, false, true, {7, 0}, -1, L"", 1, true, false, false, false},
        {"3D surface fails", true, false, true, {3, 0}, -1, L"", 1, true, false, false, false},
        {"3D and software fail", true, false, true, {7, 3}, 1, failed + L"RESULT_SURFACE_FAIL scripted failure",
         1, true, false, false, false},
        {"software surface fails", true, false, false, {3}, 1, failed + L"RESULT_SURFACE_FAIL scripted failure",
         1, true, false, false, false},
        {"an unknown code", true, false, false, {-1}, 1, failed + L"RESULT_UNKNOWN scripted failure", 1, true,
         false, false, false},
        {"Direct3D's code without 3D", true, false, false, {7}, 1, failed + L"RESULT_UNKNOWN scripted failure",
         1, true, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        mApp->mWindowed = c.windowed;
        mApp->mForceWindowed = c.forceWindowed;
        mPrepareDisplay = [&](ScriptedDisplay& display) {
            display.initResults = c.results;
            display.mIs3D = c.is3D;
        };
        EXPECT_EQ(ExitCodeOf([&] { mApp->CreateAppWindow(); }), c.exitCode);
        if (c.popup.empty())
            EXPECT_TRUE(mPlatform->Dialogs().GetBoxes().empty());
        else
            EXPECT_EQ(OnlyPopup(), c.popup);
        EXPECT_EQ(mApp->windowsMade, c.windowsMade);
        EXPECT_EQ(mApp->mIsWindowed, c.endsWindowed);
        EXPECT_EQ(mApp->mForceFullScreen, c.forceFullScreen);
        EXPECT_EQ(mApp->mForceWindowed, c.forceWindowedAfter);
        EXPECT_EQ(Display().mIs3D, c.is3DAfter);
        EXPECT_EQ(mApp->m3DChangedThisSession, c.is3D);
        if (c.exitCode == -1) {
            EXPECT_TRUE(Display().initResults.empty());
            EXPECT_EQ(Manager().drawImage, Display().mScreenImage);
            EXPECT_TRUE(TimerRunsOn(mApp->mMainWindow));
        }
    }
}

TEST_F(ScreenModes, ThreeDSwitches)
{
    OpenWindow();
    const int inits = Display().initCalls;
    const int dirty = Manager().markAllDirtyCalls;

    // The value in effect does nothing.
    mApp->Set3DAcceleration(false, true);
    EXPECT_EQ(Display().initCalls, inits);
    EXPECT_FALSE(mApp->m3DChangedThisSession);

    // Without re-initialising only the flags change.
    mApp->Set3DAcceleration(true, false);
    EXPECT_TRUE(Display().mIs3D);
    EXPECT_TRUE(mApp->m3DChangedThisSession);
    EXPECT_EQ(Display().initCalls, inits);

    // Back to software, re-initialised: the images and widgets are made for the new screen.
    WalkedImage image(*mApp);
    Manager().drawImage = nullptr;
    mApp->Set3DAcceleration(false, true);
    EXPECT_FALSE(Display().mIs3D);
    EXPECT_EQ(Display().initCalls, inits + 1);
    EXPECT_EQ(image.displayData, 1);
    EXPECT_EQ(image.conversions, 1);
    EXPECT_EQ(Manager().drawImage, Display().mScreenImage);
    EXPECT_EQ(Manager().markAllDirtyCalls, dirty + 1);

    // 3D that fails ends in software.
    Display().initResults = {Tandry::RESULT_D3D_INIT_FAIL};
    mApp->Set3DAcceleration(true, true);
    EXPECT_FALSE(Display().mIs3D);
    EXPECT_EQ(Display().initCalls, inits + 3);

    // Software that fails is fatal.
    mApp->Set3DAcceleration(true, false);
    Display().initResults = {Tandry::RESULT_SURFACE_FAIL};
    EXPECT_EQ(ExitCodeOf([&] { mApp->Set3DAcceleration(false, true); }), 1);
    EXPECT_EQ(OnlyPopup(), L"Failed to initialize DirectDraw: RESULT_SURFACE_FAIL scripted failure");
}

TEST_F(ScreenModes, ChangingTheMode)
{
    OpenWindow();
    Platform::WindowSystem& windows = mPlatform->Windows();
    const int inits = Display().initCalls;
    int made = mApp->windowsMade;

    // The mode in effect only switches 3D.
    mApp->ChangeScreenMode(true, true, false);
    EXPECT_EQ(mApp->windowsMade, made);
    EXPECT_TRUE(Display().mIs3D);
    EXPECT_EQ(Display().initCalls, inits + 1);
    EXPECT_TRUE(Sound().windows.empty());

    // Another mode re-creates the window, shows and activates it.
    mApp->ChangeScreenMode(false, false, false);
    EXPECT_EQ(mApp->windowsMade, ++made);
    EXPECT_FALSE(mApp->mIsWindowed);
    EXPECT_FALSE(Display().mIs3D);
    EXPECT_EQ(windows.GetActiveWindow(), mApp->mMainWindow);
    ASSERT_EQ(Sound().windows.size(), 1u);
    EXPECT_EQ(Sound().windows[0], std::make_pair(mApp->mMainWindow, false));

    // While a browser opens, the new window does not take the focus.
    mApp->mBrowserLaunchPending = true;
    mApp->ChangeScreenModeWindowed(true);
    EXPECT_TRUE(mApp->mIsWindowed);
    EXPECT_NE(windows.GetActiveWindow(), mApp->mMainWindow);
    EXPECT_EQ(Sound().windows.back(), std::make_pair(mApp->mMainWindow, true));
    mApp->mBrowserLaunchPending = false;

    // Re-creation keeps the mode.
    made = mApp->windowsMade;
    mApp->RecreateScreenMode();
    EXPECT_EQ(mApp->windowsMade, made + 1);
    EXPECT_TRUE(mApp->mIsWindowed);
    EXPECT_EQ(windows.GetActiveWindow(), mApp->mMainWindow);

    // With windowed mode impossible, asking for it gives full screen.
    mApp->mForceFullScreen = true;
    mApp->ChangeScreenModeWindowed(true);
    EXPECT_FALSE(mApp->mWindowed);
    EXPECT_FALSE(mApp->mIsWindowed);
    EXPECT_TRUE(TimerRunsOn(mApp->mMainWindow));
}

TEST_F(ScreenModes, AltEnterAndMaximisingReachTheModeChange)
{
    OpenWindow();
    SendAndProcess(Platform::WM_SYSKEYDOWN, Platform::VK_RETURN);
    EXPECT_FALSE(mApp->mIsWindowed);
    SendAndProcess(Platform::WM_SYSKEYDOWN, Platform::VK_RETURN);
    EXPECT_TRUE(mApp->mIsWindowed);
    SendAndProcess(Platform::WM_SIZE, Platform::SIZE_MAXIMIZED);
    EXPECT_FALSE(mApp->mIsWindowed);
}

constexpr int kTonePeriod = 100;
constexpr double kToneAmplitude = 10000.0;

// The way into full screen and back must not stop the sound: a looping tone
// plays on through five round trips, with no stretch of silence longer than
// one mixing block and no step between neighbouring samples larger than the
// tone's own steepest one.
TEST_F(ScreenModes, TheSoundGoesOnThroughFullScreenAndBack)
{
    Platform::DSoundRuntime::Get().Reset();
    TestSupport::ScratchFolder scratch(TestSupport::ScratchFolder::Enter);
    const std::vector<uint8_t> wav = TestSupport::MakeWav(1, 44100, 16, TestSupport::SampleBytes(TestSupport::SineLoop(44, kTonePeriod, kToneAmplitude)));
    TestSupport::WriteFile("tone.wav", std::string(wav.begin(), wav.end()));
    mPlatform->Audio().SetMode(Platform::HeadlessAudioOutput::Mode::ClockDriven);
    OpenWindow();
    // A window manager hands the focus to a new window a while after it shows.
    mPlatform->Windows().SetFocusDelay(60);
    delete mApp->mSoundManager;
    auto* sound = new Tandry::DSoundManager(mApp->mMainWindow, false);
    mApp->mSoundManager = sound;
    mApp->SetSfxVolume(mApp->mSfxVolume);
    ASSERT_TRUE(sound->LoadSoundIntoSlot(0, "tone"));
    Tandry::SoundInstance* tone = sound->NewSoundInstance(0);
    ASSERT_NE(tone, nullptr);
    ASSERT_TRUE(tone->Play(true, false));
    mApp->muteEvents.clear();

    RunFor(200);
    for (int trip = 0; trip < 5; ++trip) {
        AltEnter();
        EXPECT_FALSE(mApp->mIsWindowed);
        RunFor(200);
        AltEnter();
        EXPECT_TRUE(mApp->mIsWindowed);
        RunFor(200);
    }
    // Past the wait for the desktop's focus, which a window manager gave.
    RunFor(Platform::WindowSystemBase::kInheritedActivationWaitMs + 200);
    const std::vector<int16_t> heard = mPlatform->Audio().TakeCapture();
    tone->Discard();

    const size_t frames = heard.size() / 2;
    size_t first = 0;
    while (first < frames && heard[2 * first] == 0)
        ++first;
    ASSERT_GT(frames - first, 44100u) << "less than a second of sound";
    size_t longestSilence = 0;
    size_t silence = 0;
    int biggestStep = 0;
    for (size_t i = first; i < frames; ++i) {
        silence = heard[2 * i] == 0 && heard[2 * i + 1] == 0 ? silence + 1 : 0;
        longestSilence = std::max(longestSilence, silence);
        if (i > first)
            for (size_t channel = 0; channel < 2; ++channel)
                biggestStep = std::max(biggestStep, std::abs(heard[2 * i + channel] - heard[2 * (i - 1) + channel]));
    }
    EXPECT_LE(longestSilence, Platform::SoundMixer::kBlockFrames);
    EXPECT_LE(biggestStep, TestSupport::SineStepBound(kTonePeriod, kToneAmplitude));
    EXPECT_EQ(mApp->muteEvents, std::vector<std::string>{});
}

// A switch while another program takes the focus: the browser the game
// opens (the window is then shown without activation), or an Alt+Tab while
// the window is made again, whose loss of the focus is reported for the
// window that is gone. The game believes neither: it pauses and falls
// silent, the launch counts as done rather than failed, and the focus coming
// back brings the game and its sound back.
TEST_F(ScreenModes, ASwitchWhileAnotherProgramTakesTheFocusPausesTheGameUntilItComesBack)
{
    struct Case {
        const char* name;
        bool browserOpening;
        bool altTab;
    };
    const Case cases[] = {
        {"the browser opens", true, false},
        {"Alt+Tab during the switch", false, true},
        {"the browser takes the focus during the switch", true, true},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!first) {
            TearDown();
            SetUp();
        }
        first = false;
        mApp->mWindowed = false;
        OpenWindow();
        RunFor(100);
        ASSERT_TRUE(mApp->mActive);
        mApp->focusEvents.clear();
        mApp->muteEvents.clear();
        if (c.browserOpening) {
            ASSERT_TRUE(mApp->LaunchBrowser("https://example.invalid/", false));
        }
        // Its loss is read only after the window that had the focus is gone.
        if (c.altTab)
            mPlatform->Windows().GiveFocusToAnotherProgram();
        mApp->ChangeScreenModeWindowed(true);
        ASSERT_TRUE(mApp->mIsWindowed);

        RunFor(Platform::WindowSystemBase::kInheritedActivationWaitMs + 100);
        EXPECT_FALSE(mApp->mActive);
        EXPECT_TRUE(mApp->IsMuted());
        EXPECT_EQ(mApp->focusEvents, std::vector<std::string>{"lost"});
        if (c.browserOpening) {
            EXPECT_EQ(mApp->browserEvents, std::vector<std::string>{"done https://example.invalid/"});
        }
        // Past the watchdog's time for a browser that never opened.
        RunFor(13000);
        EXPECT_FALSE(mApp->mActive);
        EXPECT_EQ(mApp->focusEvents, std::vector<std::string>{"lost"});
        EXPECT_EQ(mApp->browserEvents.size(), c.browserOpening ? 1u : 0u);

        Platform::InputEvent back;
        back.kind = Platform::InputEventKind::FocusGained;
        mPlatform->Windows().Inject(back);
        RunFor(100);
        EXPECT_TRUE(mApp->mActive);
        EXPECT_FALSE(mApp->IsMuted());
        EXPECT_EQ(mApp->focusEvents, (std::vector<std::string>{"lost", "gained"}));
    }
}

// The mode the player switches to, by Alt+Enter or by a button, reaches the
// settings file at once, as a setting confirmed with Done does: a kill right
// after the switch keeps it. Nothing else is saved with it, and a request for
// the mode in effect writes nothing.
TEST_F(ScreenModes, TheModeSwitchedToReachesTheSettingsFileAtOnce)
{
    mApp->mRegistryKey = "Hollowmere\\Moorglen";
    OpenWindow();
    RunCycle();
    Platform::HeadlessRegistry& registry = mPlatform->Registry();
    ASSERT_TRUE(registry.Flush());
    const auto stored = [&](const char* name) -> std::optional<uint32_t> {
        const Platform::RegistryStore store = registry.Snapshot();
        const Platform::RegistryValue* value = store.FindValue("SOFTWARE\\Hollowmere\\Moorglen", name);
        if (value == nullptr || value->type != Platform::REG_DWORD || value->data.size() != 4)
            return std::nullopt;
        return static_cast<uint32_t>(value->data[0] | value->data[1] << 8 | value->data[2] << 16 |
                                     value->data[3] << 24);
    };
    mApp->mMusicVolume = 0.25; // moved on the panel, not confirmed

    SendAndProcess(Platform::WM_SYSKEYDOWN, Platform::VK_RETURN);
    ASSERT_FALSE(mApp->mWindowed);
    EXPECT_FALSE(registry.HasUnsavedChanges());
    EXPECT_EQ(stored("ScreenMode"), 1u);
    EXPECT_EQ(stored("MusicVolume"), std::nullopt);

    const int writes = registry.GetWriteCount();
    mApp->ChangeScreenModeWindowed(false);
    EXPECT_EQ(registry.GetWriteCount(), writes);

    mApp->ChangeScreenModeWindowed(true);
    EXPECT_FALSE(registry.HasUnsavedChanges());
    EXPECT_EQ(stored("ScreenMode"), 0u);
    EXPECT_EQ(registry.GetWriteCount(), writes + 1);
}

// After Alt+Enter into full screen and back, letters still reach the field
// that has the focus, every time.
TEST_F(ScreenModes, LettersAreTypedAfterFullScreenAndBack)
{
    OpenWindow();
    Tandry::SysFont font("Arial Unicode MS", 10, 0);
    Tandry::EditWidget edit(nullptr);
    edit.SetFont(&font, nullptr);
    edit.Resize(0, 0, 200, 20);
    Manager().AddWidget(&edit);
    Manager().SetFocus(&edit);
    std::wstring typed;
    for (int trip = 1; trip <= 5; ++trip) {
        AltEnter();
        AltEnter();
        ASSERT_TRUE(mApp->mIsWindowed);
        Type("ab");
        typed += L"ab";
        EXPECT_EQ(edit.text, typed) << "after round trip " << trip;
    }
    Manager().RemoveWidget(&edit);
}

TEST_F(ScreenModes, ScreenInVideoMemoryIsSetOnce)
{
    OpenWindow();
    const int dirty = Manager().markAllDirtyCalls;
    mApp->SetScreenInVideoMemory(true);
    mApp->SetScreenInVideoMemory(true);
    EXPECT_TRUE(Display().mScreenInVideoMemory);
    EXPECT_EQ(Manager().markAllDirtyCalls, dirty + 1);
}

TEST_F(ScreenModes, TheCapabilityTestsAnswers)
{
    OpenWindow();
    EXPECT_FALSE(mApp->Is3DTestPassed());
    EXPECT_FALSE(mApp->Is3DTestPassedWithoutWarning());
    Display().GiveTester(true, false);
    EXPECT_TRUE(mApp->Is3DTestPassed());
    EXPECT_TRUE(mApp->Is3DTestPassedWithoutWarning());
    Display().mD3DTester->mWarning = "slow";
    EXPECT_TRUE(mApp->Is3DTestPassed());
    EXPECT_FALSE(mApp->Is3DTestPassedWithoutWarning());
    Display().GiveTester(false, false);
    EXPECT_FALSE(mApp->Is3DTestPassed());
    EXPECT_FALSE(mApp->Is3DTestPassedWithoutWarning());
}

TEST_F(ScreenModes, TheImageWalksVisitEveryImageUnderTheLock)
{
    OpenWindow();
    WalkedImage first(*mApp);
    WalkedImage second(*mApp);
    mApp->RebuildAllImages();
    mApp->DropNativeImageData();
    mApp->DropExtraImageBuffers();
    for (const WalkedImage* image : {&first, &second}) {
        EXPECT_EQ(image->conversions, 1);
        EXPECT_EQ(image->displayData, 1);
        EXPECT_EQ(image->derived, 1);
        EXPECT_EQ(image->unlockedCalls, 0);
    }
}

TEST_F(ScreenModes, ModeChangesWhileAnotherThreadMakesImages)
{
    OpenWindow();
    std::atomic<bool> stop{false};
    std::thread maker([this, &stop] {
        while (!stop) {
            delete new Tandry::MemoryImage(mApp.get());
        }
    });
    for (int i = 0; i < 100; ++i)
        mApp->ChangeScreenModeWindowed(!mApp->mWindowed);
    stop = true;
    maker.join();
    EXPECT_TRUE(mApp->mIsWindowed);
}

} // namespace
} // namespace LoopTest
