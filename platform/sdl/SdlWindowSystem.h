// The SDL window service: a captioned, fixed-size SDL window for a windowed
// style and a borderless top-most one for the full-screen style, placed by
// their client areas (the window manager's frame lies outside them), the
// client area kept black until something presents into it, and SDL's events
// turned into translator input. SDL's video code is only ever called on the
// main thread; other threads get the values the base keeps under its lock.
#pragma once

#include "platform/sdl/SdlRendererChoice.h"
#include "platform/window/WindowSystemBase.h"

#include <SDL.h>

#include <atomic>
#include <functional>
#include <unordered_map>

namespace Platform {

class SdlWindowSystem : public WindowSystemBase {
public:
    SdlWindowSystem(Clock& clock, SingleInstance& instance);
    ~SdlWindowSystem() override;

    WinRect GetWorkArea() override;
    uint32_t GetScreenSaveTimeout() override { return 0; }
    bool IsScreenSaveActive() override { return false; }
    bool GetScreenSaverRunning(bool& running) override;
    void SetScreenSaverRunning(bool) override {}
    // SDL's keyboard state, as of the last pump, through the one key table.
    bool IsKeyHeld(uint32_t virtualKey) override;

    // The SDL window of a handle, or null (the invisible window has none).
    SDL_Window* NativeWindow(WindowHandle window);
    // Drops the input that arrived while a modal box or prompt was up, as a
    // disabled owner window would never have received it.
    void DropPendingInput();
    // The one renderer of a window, made on first use (it also keeps the client
    // area black until something is presented); null without an SDL window.
    // It goes with the window, after the hook below has been told.
    SDL_Renderer* NativeRenderer(WindowHandle window);
    // Whether the renderers are accelerated, learnt from the main window's
    // (made now when no window has one yet); true while nothing tells.
    bool RendererAccelerated();
    // Borders to assume until SDL reports some (tests: the dummy driver reports none).
    void AssumeBorders(const WinRect& borders) { mBorders = borders; }
    // Told before a window's renderer is destroyed, so that textures made on it are forgotten.
    void SetRendererGoneHook(std::function<void(WindowHandle)> hook) { mRendererGone = std::move(hook); }
    // Told when a window lost what it showed (exposed, or sized by the window
    // manager), so that the next present shows the whole picture again.
    void SetExposedHook(std::function<void(WindowHandle)> hook) { mExposed = std::move(hook); }

    // Warped in the main window at the client position (scaled onto the
    // picture in a desktop full screen); SDL's motion event brings it back.
    void SetCursorPos(WinPoint point) override;

protected:
    void NativeCreate(WindowObject& window) override;
    void NativeDestroy(WindowObject& window) override;
    void NativeShow(WindowObject& window, int showCommand, bool wasMinimized) override;
    void NativeMove(WindowObject& window) override;
    void NativeTitleChanged(WindowObject& window) override;
    void NativeRaise(WindowObject& window) override;
    void NativeCapture(WindowHandle window) override;
    void NativePresentedChanged(WindowObject& window) override;
    void NativeDesktopFullScreenChanged(WindowObject& window) override;
    void PollNativeEvents() override;
    WinRect FrameFor(uint32_t style) override;
    WinPoint ScreenSize() override;
    WinPoint FullScreenClientSize() override;
    bool PointerMayBeOver(const WindowObject& window) override;
    bool NativeHasFocus(const WindowObject& window) override;

private:
    WindowObject* FromSdlId(uint32_t windowId);
    void Convert(const SDL_Event& event);
    void ConvertWindowEvent(const SDL_WindowEvent& event);
    bool TypesWithAltGr(const SDL_KeyboardEvent& key);
    void FillBlack(WindowObject& window);
    SDL_Renderer* RendererOf(WindowObject& window);
    // Where no window manager acts on full screen, puts the shown window
    // where its mode wants it: over the screen, or at its client area.
    void PlaceWithoutManager(WindowObject& window);
    void LearnBorders(SDL_Window* window);
    // On the first move a window manager reports for a window just shown:
    // puts its client area where the window was made to be, once the frame
    // is known. True when the report was such a misplacement, now mended.
    bool PlaceAfterFrameKnown(WindowObject& window, WinPoint reported);
    // In desktop full screen the window shows its client area scaled to the
    // screen; mouse positions come back to client coordinates.
    void MapMouse(const WindowObject& window, int32_t& x, int32_t& y);

    // Of a captioned window, once SDL has told them; only to see whether a
    // windowed mode fits the desktop.
    WinRect mBorders;
    std::atomic<uint32_t> mMouseFocus{0}; // SDL id of the window under the pointer
    std::unordered_map<const WindowObject*, SDL_Renderer*> mRenderers;
    // Client-area places of windows just shown, until the manager's first report.
    std::unordered_map<const WindowObject*, WinPoint> mPendingPlaces;
    SdlRendererChoice mRendererChoice;
    std::function<void(WindowHandle)> mRendererGone;
    std::function<void(WindowHandle)> mExposed;
    bool mRightAltIsAltGr = false;   // learnt from the first right-Alt chord that types its own character
    bool mRightAltDownAsAltGr = false; // so the release matches the press
};

} // namespace Platform
