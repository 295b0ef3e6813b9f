// Warps the pointer through the SDL window service, as the hidden-object
// board's push does, on whatever display SDL opens: a window of 640 x 480 is
// made, the client point given is turned into a screen point and the pointer
// set there. Prints "warped <x> <y>" (the screen point) for the script that
// asks the X server where the pointer went.
//
// Usage: pointer_warp_probe <client x> <client y>
#include "platform/Platform.h"
#include "platform/sdl/SdlPlatform.h"
#include "platform/window/WindowMessages.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

intptr_t QuietProc(Platform::WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    return Platform::GetPlatform().GetWindows().DefWindowProc(window, message, wParam, lParam);
}

void Drain(Platform::WindowSystem& windows)
{
    Platform::WindowMessage record;
    while (windows.PeekMessage(record)) {
    }
}

} // namespace

int main(int argc, char** argv)
{
    using namespace Platform;
    if (argc != 3) {
        std::fprintf(stderr, "usage: pointer_warp_probe <client x> <client y>\n");
        return 2;
    }
    auto platform = kSdlBootstrap.create({"Hollowmere", "MoorglenWarp" + std::to_string(getpid()), {}});
    if (platform == nullptr) {
        std::fprintf(stderr, "no SDL platform\n");
        return 1;
    }
    InstallPlatform(std::move(platform));
    WindowSystem& windows = GetPlatform().GetWindows();
    windows.RegisterWindowClass({"MainWindow", CS_DBLCLKS, QuietProc, 0});
    WinRect outer{0, 0, 640, 480};
    windows.AdjustWindowRect(outer, WS_POPUP | WS_CAPTION | WS_SYSMENU);
    WindowHandle window = windows.CreateWindow("MainWindow", L"Warp", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0,
                                               100 + outer.left, 80 + outer.top, outer.Width(), outer.Height());
    if (window == nullptr) {
        std::fprintf(stderr, "no window\n");
        ResetPlatform();
        return 1;
    }
    windows.ShowWindow(window, SW_SHOW);
    // The server maps the window before the warp can land in it.
    for (int pass = 0; pass < 20; ++pass) {
        Drain(windows);
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    WinPoint point{std::atoi(argv[1]), std::atoi(argv[2])};
    windows.ClientToScreen(window, point);
    windows.SetCursorPos(point);
    for (int pass = 0; pass < 8; ++pass) {
        Drain(windows);
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    std::printf("warped %d %d\n", point.x, point.y);
    std::fflush(stdout);
    ResetPlatform();
    return 0;
}
