// The application's way into full screen and back on whatever display SDL
// opens, for the script that looks at the screen and listens: a 1024 x 768
// logical screen shows four coloured quarters (red, green; blue, white), and
// each line read from standard input switches the mode ("full", "window"),
// asks for what was typed ("text") or where the pointer lies on the logical
// screen ("mouse", answered "mouse <x> <y>"), or ends the run ("quit").
// "browser" stands for a web site the game opens: the launch is pending as
// the game's would be, the probe says "browser" and then, without reading
// any event for a second and a half (time for another program to take the
// focus), switches to a window; the launch's end is said as "browser done"
// or "browser failed". The probe says
// "switching" as a switch begins, asked for or made with Alt+Enter, and
// "ready <mode>" half a second after it, by which time it has presented
// again. An edit field without a size holds the focus: "text" prints
// "text <what it holds>" and empties it. Each change of the application's
// focus is printed as "focus lost" or "focus gained". A tone plays in a loop
// throughout: 441 Hz at an amplitude of 10000, so no step between two of its
// samples is larger than 2 x 10000 x sin(pi / 100), about 628.
//
// Usage: full_screen_probe < commands
#include "app/TandryAppBase.h"
#include "audio/SoundInstance.h"
#include "audio/SoundManager.h"
#include "graphics/context/Graphics.h"
#include "platform/Platform.h"
#include "platform/codepage/CodePages.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/window/WindowMessages.h"
#include "tests/support/PcmFixtures.h"
#include "widgets/EditWidget.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

class Quarters : public Tandry::Widget {
public:
    void Draw(Tandry::Graphics* g) override
    {
        const int w = width / 2;
        const int h = height / 2;
        g->SetColor(Tandry::Color(255, 0, 0));
        g->FillRect(0, 0, w, h);
        g->SetColor(Tandry::Color(0, 255, 0));
        g->FillRect(w, 0, width - w, h);
        g->SetColor(Tandry::Color(0, 0, 255));
        g->FillRect(0, h, w, height - h);
        g->SetColor(Tandry::Color(255, 255, 255));
        g->FillRect(w, h, width - w, height - h);
    }
};

enum Command { kNone, kFull, kWindow, kText, kMouse, kBrowser, kQuit };

void Say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

class ProbeApp : public Tandry::TandryAppBase {
public:
    void UpdateTick() override
    {
        TandryAppBase::UpdateTick();
        // Presented every frame, as a scene with something moving is.
        mForceRedraw = true;
        if (mReadyAt != 0 && mUpdateCount >= mReadyAt) {
            mReadyAt = 0;
            Say(mIsWindowed ? "ready window" : "ready full");
        }
        switch (command.exchange(kNone)) {
        case kFull:
            ChangeScreenModeWindowed(false);
            break;
        case kWindow:
            ChangeScreenModeWindowed(true);
            break;
        case kText:
            Say("text " + Platform::WideCharToMultiByte(Platform::CP_UTF8, edit->text));
            edit->SetText(L"", true);
            break;
        case kMouse:
            Say("mouse " + std::to_string(mWidgetManager->mouseX) + " " + std::to_string(mWidgetManager->mouseY));
            break;
        case kBrowser:
            mBrowserLaunchPending = true;
            mBrowserUrl = "https://example.invalid/";
            mBrowserLaunchTick = Platform::GetPlatform().GetClock().GetTickCount();
            Say("browser");
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            ChangeScreenModeWindowed(true);
            break;
        case kQuit:
            Platform::GetPlatform().GetWindows().PostMessage(mMainWindow, Platform::WM_CLOSE, 0, 0);
            break;
        default:
            break;
        }
    }

    void ChangeScreenMode(bool windowed, bool is3D, bool force) override
    {
        Say("switching");
        TandryAppBase::ChangeScreenMode(windowed, is3D, force);
        mReadyAt = mUpdateCount + 50;
    }

    void OnAppFocusLost() override { Say("focus lost"); }
    void BrowserLaunchDone(const std::string& url) override
    {
        Say("browser done");
        TandryAppBase::BrowserLaunchDone(url);
    }
    void BrowserLaunchFailed(const std::string& url) override
    {
        Say("browser failed");
        TandryAppBase::BrowserLaunchFailed(url);
    }
    void OnAppFocusGained() override { Say("focus gained"); }

    std::atomic<int> command{kNone};
    Tandry::EditWidget* edit = nullptr;
    int mReadyAt = 50;
};

int CommandOf(const std::string& line)
{
    if (line == "full")
        return kFull;
    if (line == "window")
        return kWindow;
    if (line == "text")
        return kText;
    if (line == "mouse")
        return kMouse;
    if (line == "browser")
        return kBrowser;
    if (line == "quit")
        return kQuit;
    return kNone;
}

Tandry::SoundInstance* PlayTone(Tandry::SoundManager& sound, const std::filesystem::path& folder)
{
    const std::vector<uint8_t> wav =
        TestSupport::MakeWav(1, 44100, 16, TestSupport::SampleBytes(TestSupport::SineLoop(44, 100, 10000.0)));
    std::ofstream(folder / "tone.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    const int id = sound.LoadSoundFile((folder / "tone").string());
    Tandry::SoundInstance* tone = id < 0 ? nullptr : sound.NewSoundInstance(id);
    if (tone != nullptr)
        tone->Play(true, false);
    return tone;
}

} // namespace

int main()
{
    const std::string product = "MoorglenFullScreen" + std::to_string(getpid());
    auto platform = Platform::kSdlBootstrap.create({"Hollowmere", product, {}});
    if (platform == nullptr) {
        std::fprintf(stderr, "no SDL platform\n");
        return 1;
    }
    Platform::InstallPlatform(std::move(platform));
    int status = 0;
    std::string scratch = (std::filesystem::temp_directory_path() / "moorglen-probe-XXXXXX").string();
    if (mkdtemp(scratch.data()) == nullptr) {
        std::fprintf(stderr, "no scratch folder\n");
        return 1;
    }
    {
        ProbeApp app;
        app.mProductName = product;
        app.mRegistryKey = "Hollowmere\\" + product;
        app.mWidth = 1024;
        app.mHeight = 768;
        app.Init();
        if (!app.mInitDone) {
            std::fprintf(stderr, "the application did not start\n");
            status = 1;
        } else {
            Quarters quarters;
            quarters.Resize(0, 0, app.mWidth, app.mHeight);
            app.mWidgetManager->AddWidget(&quarters);
            // Without a size it draws nothing over the quarters, yet takes the keys.
            Tandry::EditWidget edit(nullptr);
            app.mWidgetManager->AddWidget(&edit);
            app.mWidgetManager->SetFocus(&edit);
            app.edit = &edit;
            Tandry::SoundInstance* tone = PlayTone(*app.mSoundManager, scratch);
            if (tone == nullptr)
                std::fprintf(stderr, "the tone does not play\n");
            std::thread reader([&app] {
                std::string line;
                while (std::getline(std::cin, line)) {
                    const int command = CommandOf(line);
                    // A command waits for the one before it to be taken.
                    for (int expected = kNone; !app.command.compare_exchange_weak(expected, command);
                         expected = kNone)
                        std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    if (command == kQuit)
                        return;
                }
                app.command = kQuit;
            });
            app.Start();
            reader.join();
            if (tone != nullptr)
                tone->Discard();
            app.mWidgetManager->RemoveWidget(&edit);
            app.mWidgetManager->RemoveWidget(&quarters);
        }
    }
    std::filesystem::remove_all(scratch);
    Platform::ResetPlatform();
    return status;
}
