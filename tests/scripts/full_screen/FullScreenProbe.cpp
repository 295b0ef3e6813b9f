// The application's way into full screen and back on whatever display SDL
// opens, for the script that looks at the screen: a 1024 x 768 logical
// screen shows four coloured quarters (red, green; blue, white), each line
// read from standard input switches the mode ("full", "window") or ends the
// run ("quit"), and half a second after each switch the probe prints
// "ready <mode>", by which time it has presented again.
//
// Usage: full_screen_probe < commands
#include "app/TandryAppBase.h"
#include "graphics/context/Graphics.h"
#include "platform/Platform.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/window/WindowMessages.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

#include <atomic>
#include <cstdio>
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

enum Command { kNone, kFull, kWindow, kQuit };

class ProbeApp : public Tandry::TandryAppBase {
public:
    void UpdateTick() override
    {
        TandryAppBase::UpdateTick();
        // Presented every frame, as a scene with something moving is.
        mForceRedraw = true;
        if (mReadyAt != 0 && mUpdateCount >= mReadyAt) {
            mReadyAt = 0;
            std::printf("ready %s\n", mIsWindowed ? "window" : "full");
            std::fflush(stdout);
        }
        switch (command.exchange(kNone)) {
        case kFull:
            ChangeScreenModeWindowed(false);
            mReadyAt = mUpdateCount + 50;
            break;
        case kWindow:
            ChangeScreenModeWindowed(true);
            mReadyAt = mUpdateCount + 50;
            break;
        case kQuit:
            Platform::GetPlatform().GetWindows().PostMessage(mMainWindow, Platform::WM_CLOSE, 0, 0);
            break;
        default:
            break;
        }
    }

    std::atomic<int> command{kNone};
    int mReadyAt = 50;
};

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
            std::thread reader([&app] {
                std::string line;
                while (std::getline(std::cin, line)) {
                    const int command = line == "full" ? kFull : line == "window" ? kWindow : line == "quit" ? kQuit
                                                                                                             : kNone;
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
            app.mWidgetManager->RemoveWidget(&quarters);
        }
    }
    Platform::ResetPlatform();
    return status;
}
