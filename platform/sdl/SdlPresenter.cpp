/*
 * Shows the emulated primary surface through the window's SDL renderer. Show maps the primary's
 * DirectDraw pixel format to an SDL one and asks the base class for the shown rectangle.
 * PrepareTexture keeps one streaming texture that matches it, and Show uploads only the visible
 * changed rectangles. It then draws the texture aspect-fitted, or, with the unscaled software
 * renderer, only the changed parts through ShowParts. The Texture record is shared with two
 * window-system hooks: one wipes it when its renderer is destroyed, and the other marks it exposed
 * so the next present draws everything.
 */
#include "platform/sdl/SdlPresenter.h"

#include "platform/ddraw/DDrawConstants.h"
#include "platform/ddraw/DDrawPixelFormat.h"
#include "platform/sdl/AspectFit.h"
#include "platform/sdl/SdlWindowSystem.h"

#include <SDL.h>

#include <cstring>

namespace Platform {
namespace {

// Only RGB formats map; alpha is passed as 0. For example, 16 bits with masks 0xF800, 0x07E0 and
// 0x001F gives SDL_PIXELFORMAT_RGB565. Masks that SDL knows no format for give UNKNOWN, and Show
// then skips the present.
uint32_t SdlFormatOf(const DDPIXELFORMAT& format)
{
    if ((format.dwFlags & DDPF_RGB) == 0)
        return SDL_PIXELFORMAT_UNKNOWN;
    return SDL_MasksToPixelFormatEnum(static_cast<int>(format.dwRGBBitCount), format.dwRBitMask, format.dwGBitMask,
                                      format.dwBBitMask, 0);
}

} // namespace

SdlPresenter::SdlPresenter(SdlWindowSystem& windows)
    : WindowPresenter(windows), mSdlWindows(windows), mTexture(std::make_shared<Texture>())
{
    // The window system keeps both lambdas, so they hold only a weak_ptr and do nothing once the
    // presenter's Texture is gone.
    std::weak_ptr<Texture> texture = mTexture;
    mSdlWindows.SetRendererGoneHook([texture](WindowHandle window) {
        if (auto current = texture.lock(); current && current->window == window)
            *current = Texture{}; // the renderer takes its textures along
    });
    mSdlWindows.SetExposedHook([texture](WindowHandle window) {
        if (auto current = texture.lock(); current && current->window == window)
            current->exposed = true;
    });
}

SdlPresenter::~SdlPresenter()
{
    // Reached only while the renderer lives: its going clears the texture first.
    if (mTexture->texture != nullptr)
        SDL_DestroyTexture(mTexture->texture);
}

uint32_t SdlPresenter::GetMonitorFrequency(HWND window)
{
    SDL_Window* native = mSdlWindows.NativeWindow(window);
    // An unknown window, or a negative display index, falls back to display 0.
    const int display = native != nullptr ? SDL_GetWindowDisplayIndex(native) : 0;
    SDL_DisplayMode mode;
    // A failed mode query or a negative rate gives 0; SDL itself also reports 0 when the rate is
    // unspecified.
    if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) != 0 || mode.refresh_rate < 0)
        return 0;
    return static_cast<uint32_t>(mode.refresh_rate);
}

bool SdlPresenter::HasGraphicsHardware()
{
    return mSdlWindows.RendererAccelerated();
}

bool SdlPresenter::PrepareTexture(HWND window, SDL_Renderer* renderer, uint32_t format, int32_t width, int32_t height)
{
    Texture& t = *mTexture;
    // True only when a new texture was made. Reusing the texture gives false, and so does a failed
    // creation, which leaves t cleared so that Show stops.
    if (t.texture != nullptr && t.renderer == renderer && t.format == format && t.width == width &&
        t.height == height)
        return false;
    // Only a texture of this same renderer is destroyed here; t is reset either way before the new
    // texture is made.
    if (t.texture != nullptr && t.renderer == renderer)
        SDL_DestroyTexture(t.texture);
    t = Texture{};
    SDL_Texture* texture = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture == nullptr)
        return false;
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // Parts of the client area beyond the primary stay black.
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
        // pitch times height bytes clears the whole locked area, padding at the row ends included.
        std::memset(pixels, 0, static_cast<size_t>(pitch) * static_cast<size_t>(height));
        SDL_UnlockTexture(texture);
    }
    SDL_RendererInfo info{};
    // Decides whether Show may later take the partial ShowParts path.
    const bool software = SDL_GetRendererInfo(renderer, &info) == 0 && info.name != nullptr &&
                          std::strcmp(info.name, "software") == 0;
    // exposed starts true, so the first present with a new texture draws it whole.
    t = Texture{window, renderer, texture, format, width, height, software, true};
    return true;
}

void SdlPresenter::Present(HWND window, bool fullScreen, const PresentedSurface& primary, const RECT& changed)
{
    // The one changed rectangle is wrapped into a one-element list.
    Show(window, fullScreen, primary, std::vector<RECT>{changed});
}

void SdlPresenter::PresentParts(HWND window, bool fullScreen, const PresentedSurface& primary,
                                const std::vector<RECT>& parts)
{
    Show(window, fullScreen, primary, parts);
}

void SdlPresenter::Show(HWND window, bool fullScreen, const PresentedSurface& primary, const std::vector<RECT>& parts)
{
    RECT shown;
    const uint32_t format = SdlFormatOf(primary.format);
    // Nothing is shown when the format has no SDL match, the base class reports no shown
    // rectangle, or that rectangle is empty.
    if (format == SDL_PIXELFORMAT_UNKNOWN || !GetShownRect(window, fullScreen, primary, shown) ||
        shown.Width() <= 0 || shown.Height() <= 0)
        return;
    SDL_Renderer* renderer = mSdlWindows.NativeRenderer(window);
    if (renderer == nullptr)
        return;
    // A new texture takes everything the window shows, not just what changed.
    const bool fresh = PrepareTexture(window, renderer, format, shown.Width(), shown.Height());
    Texture& t = *mTexture;
    if (t.texture == nullptr)
        return;
    const RECT whole{0, 0, static_cast<int32_t>(primary.width), static_cast<int32_t>(primary.height)};
    std::vector<SDL_Rect> changed;
    // With a fresh texture, the whole primary replaces the reported parts.
    for (const RECT& part : fresh ? std::vector<RECT>{whole} : parts) {
        const RECT visible = VisiblePart(shown, part, primary);
        if (visible.right <= visible.left)
            continue;
        // In texture coordinates: with the shown rectangle at (100,50) and a visible part of
        // (120,60)-(220,160), into is {20,10,100,100}.
        const SDL_Rect into{visible.left - shown.left, visible.top - shown.top, visible.Width(), visible.Height()};
        // The part's first pixel in the primary is rows times pitch plus left times bytes per
        // pixel; int64_t keeps the product from overflowing 32 bits.
        const uint8_t* from = primary.pixels + int64_t{visible.top} * primary.pitch +
                              int64_t{visible.left} * (primary.format.dwRGBBitCount / 8);
        SDL_UpdateTexture(t.texture, &into, from, primary.pitch);
        changed.push_back(into);
    }
    // The window shows this frame already.
    if (changed.empty() && !t.exposed)
        return;
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
    // Unscaled only when the renderer's output matches the shown size exactly, so texture pixels
    // map one to one onto the window.
    const bool unscaled = outputWidth == shown.Width() && outputHeight == shown.Height();
    // An exposed window no longer holds the last frame, so it always takes the full draw; a
    // failing ShowParts also falls through to it.
    if (unscaled && t.software && !t.exposed && ShowParts(window, renderer, changed))
        return;
    // Keeps the aspect ratio: 640x480 into a 1920x1080 output is limited by height to 1440x1080,
    // which leaves bars at the sides.
    const FitRect fit = FitKeepingAspect(shown.Width(), shown.Height(), outputWidth, outputHeight);
    const SDL_Rect target{fit.x, fit.y, fit.width, fit.height};
    // Bars only where the picture leaves some; a full cover needs no clearing.
    if (fit.width != outputWidth || fit.height != outputHeight) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    SDL_RenderCopy(renderer, t.texture, nullptr, &target);
    SDL_RenderPresent(renderer);
    // Cleared only after a full draw, so the next present may take the partial path again.
    t.exposed = false;
    // From now on the window shows frames; the window service's black fill stops.
    Windows().SetClientPresented(window, true);
}

bool SdlPresenter::ShowParts(HWND window, SDL_Renderer* renderer, const std::vector<SDL_Rect>& parts)
{
    // SDL's software renderer draws into the window's surface and presents
    // by sending all of it to the screen; the rest of the surface still
    // holds the last frame, so only the parts are drawn and sent.
    SDL_Window* native = mSdlWindows.NativeWindow(window);
    if (native == nullptr)
        return false;
    for (const SDL_Rect& part : parts) {
        // Source and destination are the same rectangle, because on this path the output and the
        // texture have the same size.
        if (SDL_RenderCopy(renderer, mTexture->texture, &part, &part) != 0)
            return false;
    }
    // The flush makes the software renderer finish drawing into the surface before only those
    // rectangles are sent to the screen.
    return SDL_RenderFlush(renderer) == 0 &&
           SDL_UpdateWindowSurfaceRects(native, parts.data(), static_cast<int>(parts.size())) == 0;
}

std::vector<uint32_t> SdlPresenter::ReadWindowPixels(HWND window, int32_t& width, int32_t& height)
{
    // Zeroed first, so every failure leaves a size of 0 with an empty vector.
    width = height = 0;
    SDL_Renderer* renderer = mSdlWindows.NativeRenderer(window);
    if (renderer == nullptr || SDL_GetRendererOutputSize(renderer, &width, &height) != 0)
        return {};
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
    // Pitch is width times 4 bytes, because each ARGB8888 pixel fills one uint32_t.
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), width * 4) != 0) {
        width = height = 0;
        return {};
    }
    return pixels;
}

} // namespace Platform
