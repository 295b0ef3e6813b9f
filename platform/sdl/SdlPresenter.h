// The SDL presenter: shows the display stand-in's primary in the platform's
// window through the window's one SDL renderer and one streaming texture in
// the primary's format. Each present uploads the changed part of the shown
// rectangle (the client area windowed, the whole primary in full screen),
// draws it scaled to the window's drawable with its aspect kept (black bars)
// and presents without waiting for the vertical retrace. A present that
// changed nothing shows nothing again unless the window lost its picture;
// through SDL's software renderer, unscaled, only the changed parts are drawn
// and sent to the screen. Main thread only.
#pragma once

#include "platform/ddraw/WindowPresenter.h"

#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;

namespace Platform {

class SdlWindowSystem;

class SdlPresenter final : public WindowPresenter {
public:
    explicit SdlPresenter(SdlWindowSystem& windows);
    ~SdlPresenter() override;
    SdlPresenter(const SdlPresenter&) = delete;
    SdlPresenter& operator=(const SdlPresenter&) = delete;

    uint32_t GetMonitorFrequency(HWND window) override;
    uint8_t GetNewSurfaceFill() override { return 0; }
    // SDL's renderer for the main window is accelerated (made now when it is not yet).
    bool HasGraphicsHardware() override;
    void Present(HWND window, bool fullScreen, const PresentedSurface& primary, const RECT& changed) override;
    void PresentParts(HWND window, bool fullScreen, const PresentedSurface& primary,
                      const std::vector<RECT>& parts) override;

    // For tests, which include no SDL header: what the renderer shows in the
    // window, as 0xAARRGGBB words row by row, with its size; empty without a renderer.
    std::vector<uint32_t> ReadWindowPixels(HWND window, int32_t& width, int32_t& height);

private:
    // Shared with the window service's hook, which clears it when the renderer goes.
    struct Texture {
        HWND window = nullptr;
        SDL_Renderer* renderer = nullptr;
        SDL_Texture* texture = nullptr;
        uint32_t format = 0;
        int32_t width = 0;
        int32_t height = 0;
        bool software = false; // SDL's software renderer, drawing into the window's surface
        bool exposed = false;  // the window must be shown whole at the next present
    };

    // The texture for this window, format and size; made (black) when the old one does not fit.
    bool PrepareTexture(HWND window, SDL_Renderer* renderer, uint32_t format, int32_t width, int32_t height);
    void Show(HWND window, bool fullScreen, const PresentedSurface& primary, const std::vector<RECT>& parts);
    // Shows only `parts` of the texture, in place, through the software
    // renderer's window surface; false when that cannot be done.
    bool ShowParts(HWND window, SDL_Renderer* renderer, const std::vector<SDL_Rect>& parts);

    SdlWindowSystem& mSdlWindows;
    std::shared_ptr<Texture> mTexture;
};

} // namespace Platform
