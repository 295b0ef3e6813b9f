/*
 * Answers the DirectDraw object's first-version and version-7 calls: cooperative level, display
 * mode, device identity, video memory, and the creation of clippers, palettes, surfaces and the
 * Direct3D object. Each call runs its work as a lambda through the runtime's RunLogged with a call
 * record, and the "Locked" helpers run inside it under the runtime's mutex. The display state is
 * made once here and shared with every surface created, so the mode, window, exclusive flag and
 * primary are seen by all of them. SetCooperativeLevel must come first: a primary needs a level
 * set, and a flip chain or a new mode needs exclusive mode. Full-screen changes go to the
 * presenter only after the mutex is released.
 */
#include "platform/ddraw/DirectDrawObject.h"

#include "platform/Platform.h"
#include "platform/d3d/Direct3DObject.h"
#include "platform/ddraw/DDrawClipper.h"
#include "platform/ddraw/DDrawConstants.h"
#include "platform/ddraw/DDrawPalette.h"
#include "platform/ddraw/DDrawPixelFormat.h"

#include <algorithm>
#include <type_traits>

namespace Platform {
namespace {

// Cut to the record's size, always ending with a 0.
void CopyText(char (&to)[DDDEVICEIDENTIFIER2::kTextSize], const std::string& from)
{
    // Copies at most one byte less than the record holds and zero-fills the rest; with a
    // 5-character name and a 512-byte field, bytes 5 to 511 become 0, and a longer name is cut so
    // that the last byte stays 0.
    const size_t length = std::min(from.size(), sizeof(to) - 1);
    std::copy_n(from.data(), length, to);
    std::fill(to + length, to + sizeof(to), '\0');
}

} // namespace

// The display state is shared by pointer, so the surfaces made from this object keep it alive and
// see later mode and level changes.
DirectDrawObject::DirectDrawObject()
    : DDrawRefCount(DDrawObjectKind::DirectDraw), mDisplay(std::make_shared<DDrawDisplayState>())
{
}

DirectDrawObject::~DirectDrawObject()
{
    // Like a process that ends without going back to normal mode, the last
    // release gives the desktop back.
    HWND window = nullptr;
    // The flags are read and cleared under the mutex; the presenter is called once the guard's
    // scope has ended, so it runs without the mutex held.
    bool wasExclusive;
    {
        std::lock_guard hold(DDrawRuntime::Get().Mutex());
        wasExclusive = mDisplay->exclusive;
        window = mDisplay->window;
        mDisplay->exclusive = false;
        mDisplay->modeSet = false;
    }
    // Only an object that had entered exclusive mode has put its window full screen, so only then
    // is it taken out.
    if (wasExclusive)
        DDrawRuntime::Get().GetPresenter()->SetFullScreen(window, false);
}

HRESULT DirectDrawObject::QueryInterface(REFIID iid, void** out)
{
    // Direct3D is answered apart from the table because it makes or shares a separate object
    // instead of returning a view of this one.
    if (iid == IID_IDirect3D7)
        return QueryDirect3D(out);
    return AnswerQuery(iid, out, 0,
                       {{IID_IDirectDraw, AsDirectDraw()}, {IID_IDirectDraw7, AsDirectDraw7()},
                        {IID_IUnknown, AsDirectDraw()}});
}

HRESULT DirectDrawObject::QueryDirect3D(void** out)
{
    // Cleared before the logged call, so every failure leaves the caller's pointer null.
    if (out != nullptr)
        *out = nullptr;
    DDrawRuntime& runtime = DDrawRuntime::Get();
    return runtime.RunLogged(DDrawCall::OfInterface(DDrawOp::QueryInterface, 0, IID_IDirect3D7), [&]() -> HRESULT {
        if (out == nullptr)
            return DDERR_INVALIDPARAMS;
        // Without Direct3D the refusal keeps the display in 2D.
        if (!runtime.SettingsLocked().hasDirect3D)
            return E_NOINTERFACE;
        // There is at most one Direct3D object per DirectDraw object: a repeat query adds a
        // reference to the same one, and a new one is handed out with its creation reference.
        if (mDirect3D != nullptr)
            mDirect3D->AddRef();
        else
            mDirect3D = new Direct3DObject(AsDirectDraw7());
        *out = static_cast<IDirect3D7*>(mDirect3D);
        return DD_OK;
    });
}

// Compares the pointer, so an object that is no longer the current one cannot clear the slot;
// after a clear, the next query makes a new Direct3D object.
void DirectDrawObject::ForgetDirect3DLocked(const Direct3DObject* direct3D)
{
    if (mDirect3D == direct3D)
        mDirect3D = nullptr;
}

HRESULT DirectDrawObject::GetDeviceIdentifier(DDDEVICEIDENTIFIER2* identifier, uint32_t flags)
{
    // The default driver and the presenter are asked before the mutex is taken.
    std::optional<std::string> driver = DDrawRuntime::Get().GetSettings().driverName;
    const bool hardware = DDrawRuntime::Get().GetPresenter()->HasGraphicsHardware();
    // With no driver name in the settings, the process's module file name is reported as the
    // driver.
    if (!driver)
        driver = GetPlatform().GetProcess().GetModuleFileName();
    return DDrawRuntime::Get().RunLogged(DDrawCall::Of(DDrawOp::GetDeviceIdentifier, 0, flags), [&]() -> HRESULT {
        // Any nonzero flag value is refused.
        if (identifier == nullptr || flags != 0)
            return DDERR_INVALIDPARAMS;
        const DDrawSettings& settings = DDrawRuntime::Get().SettingsLocked();
        if (!hardware) {
            // What the device is where no card shows its frames: a software
            // rasteriser with no driver file of a card, under an identity of
            // its own, so that a result stored for the other one is not taken.
            CopyText(identifier->szDriver, "");
            // The software identity ignores the configured description and GUID.
            CopyText(identifier->szDescription, kSoftwareOnlyDescription);
            identifier->guidDeviceIdentifier = kSoftwareOnlyGuid;
            return DD_OK;
        }
        CopyText(identifier->szDriver, *driver);
        CopyText(identifier->szDescription, settings.deviceDescription);
        identifier->guidDeviceIdentifier = settings.deviceGuid;
        return DD_OK;
    });
}

HRESULT DirectDrawObject::GetAvailableVidMem(DDSCAPS2* caps, uint32_t* total, uint32_t* free)
{
    // The kind is read before the null check only for the log record, so a null caps logs 0 and
    // then fails inside.
    const uint32_t kind = caps != nullptr ? caps->dwCaps : 0;
    return DDrawRuntime::Get().RunLogged(DDrawCall::Of(DDrawOp::GetAvailableVidMem, kind), [&]() -> HRESULT {
        // At least one of the two outputs must be given; either may be left out.
        if (caps == nullptr || (total == nullptr && free == nullptr))
            return DDERR_INVALIDPARAMS;
        const DDrawSettings& settings = DDrawRuntime::Get().SettingsLocked();
        if (total != nullptr)
            *total = settings.videoMemoryTotal;
        if (free != nullptr)
            *free = settings.videoMemoryFree;
        return DD_OK;
    });
}

HRESULT DirectDrawObject::CreateClipper(uint32_t flags, IDirectDrawClipper** out, IUnknown* outer)
{
    if (out != nullptr)
        *out = nullptr;
    return DDrawRuntime::Get().RunLogged(DDrawCall::Of(DDrawOp::CreateClipper, 0, flags), [&]() -> HRESULT {
        // Aggregation is refused; the clipper is returned with its creation reference.
        if (flags != 0 || out == nullptr || outer != nullptr)
            return DDERR_INVALIDPARAMS;
        *out = new DDrawClipper();
        return DD_OK;
    });
}

HRESULT DirectDrawObject::CreatePalette(uint32_t flags, PALETTEENTRY* entries, IDirectDrawPalette** out,
                                        IUnknown* outer)
{
    if (out != nullptr)
        *out = nullptr;
    return DDrawRuntime::Get().RunLogged(DDrawCall::Of(DDrawOp::CreatePalette, 0, flags), [&]() -> HRESULT {
        // Only 256-entry palettes exist here.
        if ((flags & DDPCAPS_8BIT) == 0 || entries == nullptr || out == nullptr || outer != nullptr)
            return DDERR_INVALIDPARAMS;
        *out = new DDrawPalette(flags, entries);
        return DD_OK;
    });
}

// Shared by both CreateSurface versions: the request is copied out of the caller's record before
// the logged call, so the log carries its caps and flags.
template <class Desc, class Out>
HRESULT DirectDrawObject::CreateAs(Desc* desc, Out** out, IUnknown* outer)
{
    if (out != nullptr)
        *out = nullptr;
    SurfaceRequest request;
    if (desc != nullptr) {
        request.flags = desc->dwFlags;
        request.width = desc->dwWidth;
        request.height = desc->dwHeight;
        request.backBufferCount = desc->dwBackBufferCount;
        CopyPixelFormat(request.format, desc->ddpfPixelFormat);
        if (desc->dwFlags & DDSD_CAPS) {
            request.caps = desc->ddsCaps.dwCaps;
            // Only the version-7 record has a second caps word; first-version requests keep caps2
            // at 0.
            if constexpr (std::is_same_v<Desc, DDSURFACEDESC2>)
                request.caps2 = desc->ddsCaps.dwCaps2;
        }
    }
    return DDrawRuntime::Get().RunLogged(DDrawCall::Of(DDrawOp::CreateSurface, request.caps, request.flags),
                                         [&]() -> HRESULT {
        // The record's size must match the version exactly: a version-7 record passed to the
        // first-version call is refused.
        if (desc == nullptr || desc->dwSize != sizeof(Desc) || out == nullptr || outer != nullptr)
            return DDERR_INVALIDPARAMS;
        DDrawSurface* made = nullptr;
        // The primary-surface cap alone picks the path; on failure nothing is written to the
        // output.
        const HRESULT result = (request.caps & DDSCAPS_PRIMARYSURFACE) ? CreatePrimaryLocked(request, &made)
                                                                      : CreateOffscreenLocked(request, &made);
        if (result == DD_OK)
            *out = made;
        return result;
    });
}

HRESULT DirectDrawObject::CreateSurface(DDSURFACEDESC* desc, IDirectDrawSurface** out, IUnknown* outer)
{
    return CreateAs(desc, out, outer);
}

HRESULT DirectDrawObject::CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** out, IUnknown* outer)
{
    return CreateAs(desc, out, outer);
}

// A mode set through SetDisplayMode wins; otherwise the presenter's desktop size and the
// configured desktop format are used. Caps stay 0 for the caller to fill.
DDrawSurface::Shape DirectDrawObject::DisplayShapeLocked()
{
    DDrawSurface::Shape shape;
    if (mDisplay->modeSet) {
        shape.width = mDisplay->modeWidth;
        shape.height = mDisplay->modeHeight;
        CopyPixelFormat(shape.format, mDisplay->modeFormat);
    } else {
        DDrawRuntime::Get().GetPresenter()->GetDesktopSize(shape.width, shape.height);
        shape.format = MakePixelFormat(DDrawRuntime::Get().SettingsLocked().desktopFormat);
    }
    return shape;
}

// The checks run in order: stray size or format flags, then the flip-chain caps (complex, a
// back-buffer count flag and a count of exactly 1), then the level, an existing primary, and
// exclusive mode.
HRESULT DirectDrawObject::CreatePrimaryLocked(const SurfaceRequest& request, DDrawSurface** out)
{
    // The primary is the display: it takes no size or format of its own.
    if (request.flags & (DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT))
        return DDERR_INVALIDPARAMS;
    const bool flipChain = (request.caps & DDSCAPS_FLIP) != 0;
    if (flipChain) {
        if ((request.caps & DDSCAPS_COMPLEX) == 0 || (request.flags & DDSD_BACKBUFFERCOUNT) == 0 ||
            request.backBufferCount != 1)
            return DDERR_INVALIDPARAMS;
    } else if (request.caps & (DDSCAPS_COMPLEX | DDSCAPS_BACKBUFFER)) {
        return DDERR_INVALIDCAPS;
    }
    if (!mDisplay->levelSet)
        return DDERR_NOCOOPERATIVELEVELSET;
    if (mDisplay->primary != nullptr)
        return DDERR_PRIMARYSURFACEALREADYEXISTS;
    if (flipChain && !mDisplay->exclusive)
        return DDERR_NOEXCLUSIVEMODE;

    DDrawSurface::Shape shape = DisplayShapeLocked();
    shape.caps = request.caps;
    shape.caps2 = request.caps2;
    const uint32_t padding = DDrawRuntime::Get().SettingsLocked().pitchPadding;
    HRESULT error = DD_OK;
    // The screen starts black.
    DDrawSurface* primary = DDrawSurface::Create(shape, 0, padding, mDisplay, error);
    if (primary == nullptr)
        return error;
    if (flipChain) {
        // The back buffer has the primary's size and format, with the primary cap swapped for the
        // back-buffer cap.
        DDrawSurface::Shape backShape = shape;
        backShape.caps = (request.caps & ~DDSCAPS_PRIMARYSURFACE) | DDSCAPS_BACKBUFFER;
        DDrawSurface* back = DDrawSurface::Create(backShape, 0, padding, mDisplay, error);
        // Releasing the primary drops its only reference; the display has not yet recorded it, so
        // no stale primary is left.
        if (back == nullptr) {
            primary->Release();
            return error;
        }
        // The primary takes over the back buffer's creation reference; the caller gets no separate
        // reference to it.
        primary->AttachBackBuffer(back);
    }
    // Recorded so that a second primary request fails with PRIMARYSURFACEALREADYEXISTS.
    mDisplay->primary = primary;
    *out = primary;
    return DD_OK;
}

HRESULT DirectDrawObject::CreateOffscreenLocked(const SurfaceRequest& request, DDrawSurface** out)
{
    // Offscreen surfaces cannot be flip chains; a zero width or height is refused as well as a
    // missing one.
    if (request.caps & (DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_BACKBUFFER))
        return DDERR_INVALIDCAPS;
    if ((request.flags & DDSD_WIDTH) == 0 || (request.flags & DDSD_HEIGHT) == 0 || request.width == 0 ||
        request.height == 0)
        return DDERR_INVALIDPARAMS;
    DDrawSurface::Shape shape;
    // A given format must have the record's exact size and be creatable; without one the surface
    // takes the current display format.
    if (request.flags & DDSD_PIXELFORMAT) {
        if (request.format.dwSize != sizeof(DDPIXELFORMAT))
            return DDERR_INVALIDPARAMS;
        if (!IsCreatablePixelFormat(request.format))
            return DDERR_INVALIDPIXELFORMAT;
        CopyPixelFormat(shape.format, request.format);
    } else {
        shape.format = DisplayShapeLocked().format;
    }
    shape.width = request.width;
    shape.height = request.height;
    shape.caps = request.caps;
    shape.caps2 = request.caps2;
    DDrawRuntime& runtime = DDrawRuntime::Get();
    const DDrawSettings& settings = runtime.SettingsLocked();
    // A limit of 0 means none; with a width limit of 256, a 512-wide texture fails with
    // TOOBIGSIZE, while a non-texture surface of that width is allowed.
    if ((request.caps & DDSCAPS_TEXTURE) != 0 &&
        ((settings.maxTextureWidth > 0 && request.width > settings.maxTextureWidth) ||
         (settings.maxTextureHeight > 0 && request.height > settings.maxTextureHeight)))
        return DDERR_TOOBIGSIZE;
    // A configured fill byte wins over the presenter's choice.
    const uint8_t fill = settings.fillByte ? *settings.fillByte : runtime.GetPresenter()->GetNewSurfaceFill();
    HRESULT error = DD_OK;
    DDrawSurface* surface = DDrawSurface::Create(shape, fill, settings.pitchPadding, mDisplay, error);
    if (surface == nullptr)
        return error;
    *out = surface;
    return DD_OK;
}

HRESULT DirectDrawObject::FlipToGDISurface()
{
    // Only logs and succeeds; the display state is not touched.
    return DDrawRuntime::Get().RunLogged(DDrawCall::Of(DDrawOp::FlipToGDISurface), [] { return DD_OK; });
}

HRESULT DirectDrawObject::GetMonitorFrequency(uint32_t* hz)
{
    return DDrawRuntime::Get().RunLogged(DDrawCall::Of(DDrawOp::GetMonitorFrequency), [&]() -> HRESULT {
        if (hz == nullptr)
            return DDERR_INVALIDPARAMS;
        *hz = DDrawRuntime::Get().GetPresenter()->GetMonitorFrequency(mDisplay->window);
        return DD_OK;
    });
}

HRESULT DirectDrawObject::GetDisplayMode(DDSURFACEDESC* desc)
{
    return DDrawRuntime::Get().RunLogged(DDrawCall::Of(DDrawOp::GetDisplayMode), [&]() -> HRESULT {
        // Only the first-version record size is accepted here.
        if (desc == nullptr || desc->dwSize != sizeof(DDSURFACEDESC))
            return DDERR_INVALIDPARAMS;
        const DDrawSurface::Shape shape = DisplayShapeLocked();
        desc->dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
        desc->dwWidth = shape.width;
        desc->dwHeight = shape.height;
        CopyPixelFormat(desc->ddpfPixelFormat, shape.format);
        return DD_OK;
    });
}

// Only the exact flag sets NORMAL and FULLSCREEN|EXCLUSIVE are accepted. NORMAL ends exclusive
// mode and drops any set mode, and the given window is recorded in either case. The presenter is
// told after the logged call: on failure, leaving and entering stay false and nothing changes.
HRESULT DirectDrawObject::SetCooperativeLevel(HWND window, uint32_t flags)
{
    HWND leave = nullptr;
    bool leaving = false;
    bool entering = false;
    const HRESULT result =
        DDrawRuntime::Get().RunLogged(DDrawCall::Of(DDrawOp::SetCooperativeLevel, 0, flags), [&]() -> HRESULT {
            if (flags == DDSCL_NORMAL) {
                leaving = mDisplay->exclusive;
                leave = mDisplay->window;
                mDisplay->exclusive = false;
                mDisplay->modeSet = false; // the desktop's mode comes back
            } else if (flags == (DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE)) {
                if (window == nullptr)
                    return DDERR_INVALIDPARAMS;
                // The old window only leaves full screen when exclusive mode moves to another
                // window; re-entering with the same window just enters again. Leaving runs before
                // entering, so the old window is restored first.
                leaving = mDisplay->exclusive && mDisplay->window != window;
                leave = mDisplay->window;
                entering = true;
                mDisplay->exclusive = true;
            } else {
                return DDERR_INVALIDPARAMS;
            }
            mDisplay->levelSet = true;
            mDisplay->window = window;
            return DD_OK;
        });
    // Called outside the mutex, which RunLogged has already released.
    const std::shared_ptr<DisplayPresenter> presenter = DDrawRuntime::Get().GetPresenter();
    if (leaving)
        presenter->SetFullScreen(leave, false);
    if (entering)
        presenter->SetFullScreen(window, true);
    return result;
}

HRESULT DirectDrawObject::SetDisplayMode(uint32_t width, uint32_t height, uint32_t bitsPerPixel)
{
    DDrawCall call = DDrawCall::Of(DDrawOp::SetDisplayMode, 0, bitsPerPixel);
    // The size travels in the record's rectangle for the log only.
    call.destRect = RECT{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
    return DDrawRuntime::Get().RunLogged(call, [&]() -> HRESULT {
        if (!mDisplay->exclusive)
            return DDERR_NOEXCLUSIVEMODE;
        const DDrawSettings& settings = DDrawRuntime::Get().SettingsLocked();
        // The depth must be in the configured list and also one of 8, 16, 24 or 32; with a list of
        // {16, 32}, a request for 800×600 at 24 bits fails with INVALIDMODE.
        const bool accepted = std::find(settings.modeDepths.begin(), settings.modeDepths.end(), bitsPerPixel) !=
                              settings.modeDepths.end();
        if (width == 0 || height == 0 || !accepted)
            return DDERR_INVALIDMODE;
        DDrawFormat format;
        switch (bitsPerPixel) {
        case 8: format = DDrawFormat::P8; break;
        // 16-bit modes take their layout from the settings; the other depths have fixed formats.
        case 16: format = settings.mode16Format; break;
        case 24: format = DDrawFormat::R8G8B8; break;
        case 32: format = DDrawFormat::X8R8G8B8; break;
        default: return DDERR_INVALIDMODE;
        }
        mDisplay->modeSet = true;
        mDisplay->modeWidth = width;
        mDisplay->modeHeight = height;
        mDisplay->modeFormat = MakePixelFormat(format);
        return DD_OK;
    });
}

} // namespace Platform
