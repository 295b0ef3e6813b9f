/*
 * Sets up and tears down a DirectDraw display. Init holds the critical section and runs Cleanup,
 * then creates the DirectDraw objects through the entry points the constructor looked up. It runs
 * the capability test at most once to choose the Direct3D or 2D path, records the geometry, and
 * builds the windowed or full-screen surfaces, the clipper and the cursor areas. It then checks
 * the primary's depth and fills the per-channel add and conversion tables that additive drawing
 * reads. Every surface it creates goes through CreateSurface, which also refreshes the global
 * RGB-order flag from the primary. Cleanup releases all of it and runs before each Init and in the
 * destructor.
 */
#include "graphics/display/DDInterface.h"

#include "graphics/display/D3DTester.h"
#include "graphics/display/DDImage.h"
#include "graphics/display/DXErrorName.h"
#include "graphics/display/DisplayHost.h"
#include "graphics/display/DisplayResult.h"
#include "platform/Platform.h"
#include "platform/ddraw/DDrawConstants.h"
#include "platform/ddraw/DDrawPixelFormat.h"
#include "platform/window/WindowMessages.h"
#include "util/Format.h"

#include <algorithm>

namespace Tandry {

using namespace Platform;

// Filled by the constructor, and null when the library lacks the entry point; with both null,
// CreateDirectDraw keeps DDERR_NODIRECTDRAWSUPPORT and fails with RESULT_DD_CREATE_FAIL.
DirectDrawCreateProc gDirectDrawCreate = nullptr;
DirectDrawCreateExProc gDirectDrawCreateEx = nullptr;
// Rewritten by every CreateSurface call that reaches the primary: true when the primary's masks
// put blue lowest, green in the middle and red highest.
std::atomic<bool> gDisplayRGBOrdered{false};

// Returns the shared globals to their state before any DDInterface was constructed.
void ResetDisplayGlobals()
{
    gDirectDrawCreate = nullptr;
    gDirectDrawCreateEx = nullptr;
    gDisplayRGBOrdered = false;
}

namespace {

// Caps for the cursor areas and for the draw surface on the 2D path.
constexpr uint32_t kPlainCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;

// The display's questions go to the installed host; without one (tests of
// other layers, an application not wired yet) the defaults answer and the
// results go nowhere.
DisplaySettings CurrentSettings()
{
    DisplayHost* host = GetDisplayHost();
    return host != nullptr ? host->GetDisplaySettings() : DisplaySettings{};
}

DDSURFACEDESC2 Description(uint32_t flags, uint32_t caps)
{
    DDSURFACEDESC2 desc;
    desc.dwSize = sizeof(desc);
    desc.dwFlags = flags;
    desc.ddsCaps.dwCaps = caps;
    return desc;
}

void PrintSize(const wchar_t* format, int width, int height, const ReducedFraction& aspect)
{
    DebugPrintf(format, static_cast<unsigned long>(width), static_cast<unsigned long>(height), aspect.numerator,
                aspect.denominator);
}

// No real display has a channel wider than 16 bits; a malformed one gets a
// table for 16-bit sums rather than one of billions of entries.
void FillAddTable(std::vector<int>& table, int bits)
{
    // The bits >= 31 guard keeps the shift defined. Example: 5 bits gives max 31 and 63 entries,
    // so indices 0 to 31 map to themselves and 32 to 62 saturate at 31. That covers any sum of two
    // 5-bit values.
    const int max = bits >= 31 ? 0x7FFFFFFF : (1 << bits) - 1;
    table.assign(static_cast<size_t>(std::min(max, 0xFFFF)) * 2 + 1, 0);
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = std::min(static_cast<int>(i), max);
}

void FillConvTable(int (&table)[256], uint32_t mask)
{
    // Scales an 8-bit level into the channel's mask and cuts off the bits outside it. For mask
    // 0xF800, level 255 gives 0xF800, and level 128 gives 31868 (0x7C7C), masked to 0x7800.
    for (uint32_t l = 0; l < 256; ++l)
        table[l] = static_cast<int>((l * mask / 255) & mask);
}

} // namespace

// The constructor owns a new D3DInterface. It overwrites the shared entry-point globals on every
// construction.
DDInterface::DDInterface() : mD3DInterface(new D3DInterface())
{
    gDirectDrawCreate = reinterpret_cast<DirectDrawCreateProc>(GetDDrawProcAddress("DirectDrawCreate"));
    gDirectDrawCreateEx = reinterpret_cast<DirectDrawCreateExProc>(GetDDrawProcAddress("DirectDrawCreateEx"));
}

DDInterface::~DDInterface()
{
    // The lock stays held through Cleanup and the detaching of images.
    CritSectLock lock(mCritSect);
    mRedAddTable.clear();
    mGreenAddTable.clear();
    mBlueAddTable.clear();
    Cleanup();
    delete mD3DInterface;
    mD3DInterface = nullptr;
    delete mD3DTester;
    mD3DTester = nullptr;
    mErrorText.clear();
    // An image may outlive the display (the application deletes its own
    // images after the display): it keeps its picture in memory and never
    // calls back.
    const std::set<DDImage*> images = mImageSet;
    // Iterates a copy, so the loop stays valid whatever DetachDisplay does to mImageSet.
    for (DDImage* image : images)
        image->DetachDisplay();
    mImageSet.clear();
}

void DDInterface::PrintDrawingPath() const
{
    // When mIs3D no longer matches the choice the test recorded, the stored reason is replaced
    // rather than printed.
    std::string reason = mPathReason;
    if (reason.empty())
        reason = "no capability test was asked for";
    else if (mPathReasonIs3D != mIs3D)
        reason = "switched since the capability test, which chose the other one";
    DebugPrintf(L"Drawing path is %S: %S\n", mIs3D ? "Direct3D" : "2D", reason.c_str());
}

std::string DDInterface::ResultName(int code)
{
    return Tandry::ResultName(code);
}

// Only a negative HRESULT counts as an error, and only then is mErrorText overwritten. A success
// leaves an earlier message in place.
bool DDInterface::CheckDXError(const char* operation, HRESULT hr)
{
    if (hr >= 0)
        return false;
    mErrorText = FormatString("%s: %s", operation, DXErrorName(hr).c_str());
    return true;
}

bool DDInterface::RunCapabilityTest(HWND window)
{
    const DisplaySettings settings = CurrentSettings();
    // The tester is kept until the destructor, and Cleanup does not reset it, so the test runs
    // once per object. Later Inits return false here and keep the path already chosen.
    if (mD3DTester != nullptr || (!settings.test3D && !settings.autoEnable3D))
        return false;
    mD3DTester = new D3DTester();
    mD3DTester->mMinVidMemory = settings.minVidMemoryMB;
    mD3DTester->mRecVidMemory = settings.recVidMemoryMB;
    mD3DTester->Run(mDD7, window);
    const D3DTester& tester = *mD3DTester;
    // Suffix appended to every reason built from a result the tester did not compute fresh.
    const std::string cached = tester.mFreshResult ? "" : " (stored result)";
    mPathReason = settings.autoEnable3D ? "no choice stored, the capability test decides" : "the stored choice";
    // Decisions go in this order: an automatic pass without warning selects 3D; a failure forces
    // 2D; a fresh warning forces 2D; otherwise a stored warning is only appended. In any other
    // case mIs3D keeps the value it had.
    if (settings.autoEnable3D && tester.PassedWithoutWarning()) {
        mIs3D = true;
        mPathReason = "the capability test passed" + cached;
    }
    if (!tester.Passed()) {
        mIs3D = false;
        mPathReason = "the capability test failed" + cached + ": " + tester.mFailureReason;
    } else if (tester.mFreshResult && !tester.PassedWithoutWarning()) {
        // A result of its own with a warning leaves the choice to the player.
        mIs3D = false;
        mPathReason = "the capability test warned: " + tester.mWarning;
    } else if (!tester.mWarning.empty()) {
        mPathReason += "; the capability test warned" + cached + ": " + tester.mWarning;
    }
    // Recorded so PrintDrawingPath can tell when the path has been switched after the test.
    mPathReasonIs3D = mIs3D;
    return true;
}

int DDInterface::Init(HWND window, bool windowed)
{
    CritSectLock lock(mCritSect);
    mInitialized = false;
    Cleanup();
    mErrorText.clear();

    if (const int result = CreateDirectDraw(); result != RESULT_OK)
        return result;
    // mD3DTester is non-null whenever RunCapabilityTest returns true. The host is told only about
    // a result the tester computed fresh.
    if (RunCapabilityTest(window) && mD3DTester->mFreshResult) {
        if (DisplayHost* host = GetDisplayHost())
            host->On3DTestDone();
    }
    const DisplaySettings settings = CurrentSettings();
    ReadGeometry(settings, window, windowed);

    const int branch = windowed ? InitWindowed(settings) : InitFullScreen(settings);
    if (branch != RESULT_OK)
        return branch;

    PrintSize(L"Draw buffer is       %4lu x %4lu [%2d:%2d]\n", mWidth, mHeight, mAspect);
    PrintDrawingPath();
    ReadRefreshRate();
    if (const int result = CreateCursorAreas(); result != RESULT_OK)
        return result;
    // The depth check runs after all surfaces exist. AnalysePixelFormat builds the add tables that
    // additive fills and lines read through mRedAddTable and its siblings.
    if (mPrimarySurface != nullptr) {
        DDSURFACEDESC desc;
        desc.dwSize = sizeof(desc);
        mPrimarySurface->GetSurfaceDesc(&desc);
        const uint32_t bits = desc.ddpfPixelFormat.dwRGBBitCount;
        if (bits != 16 && bits != 32)
            return RESULT_INVALID_COLORDEPTH;
        AnalysePixelFormat(desc.ddpfPixelFormat);
    }
    // Reapplies the stored choice now that mDrawSurface exists; this is what creates mScreenImage.
    SetScreenInVideoMemory(mScreenInVideoMemory);
    // On any early return mInitialized stays false, and the surfaces remain until the next
    // Cleanup.
    if (mIs3D && !mD3DInterface->Init(this)) {
        mErrorText = "3D init error: " + gD3DErrorText;
        return RESULT_D3D_INIT_FAIL;
    }
    mInitialized = true;
    return RESULT_OK;
}

// The Ex path yields both mDD7 and mDD; the fallback yields only mDD. After a successful Ex path,
// the final check re-tests the QueryInterface result, which has already passed.
int DDInterface::CreateDirectDraw()
{
    HRESULT hr = DDERR_NODIRECTDRAWSUPPORT;
    if (gDirectDrawCreateEx != nullptr) {
        void* object = nullptr;
        hr = gDirectDrawCreateEx(nullptr, &object, IID_IDirectDraw7, nullptr);
        if (CheckDXError("DirectDrawCreateEx", hr))
            return RESULT_DD_CREATE_FAIL;
        mDD7 = static_cast<IDirectDraw7*>(object);
        object = nullptr;
        hr = mDD7->QueryInterface(IID_IDirectDraw, &object);
        if (CheckDXError("QueryrInterface IID_IDirectDraw", hr))
            return RESULT_DD_CREATE_FAIL;
        mDD = static_cast<IDirectDraw*>(object);
    } else if (gDirectDrawCreate != nullptr) {
        hr = gDirectDrawCreate(nullptr, &mDD, nullptr);
    }
    if (CheckDXError("DirectDrawCreate", hr))
        return RESULT_DD_CREATE_FAIL;
    return RESULT_OK;
}

void DDInterface::ReadGeometry(const DisplaySettings& settings, HWND window, bool windowed)
{
    mHWnd = window;
    mWidth = settings.width;
    mHeight = settings.height;
    mAspect.Assign(mWidth, mHeight);
    WindowSystem& windows = GetPlatform().GetWindows();
    mDesktopWidth = windows.GetSystemMetrics(SM_CXSCREEN);
    mDesktopHeight = windows.GetSystemMetrics(SM_CYSCREEN);
    // No screen information: reducing the aspect would divide by zero.
    if (mDesktopWidth <= 0 || mDesktopHeight <= 0) {
        mDesktopWidth = mWidth;
        mDesktopHeight = mHeight;
    }
    mDesktopAspect.Assign(mDesktopWidth, mDesktopHeight);
    // The display size starts equal to the logical size; only the full-screen Direct3D path widens
    // it.
    mDisplayWidth = mWidth;
    mDisplayHeight = mHeight;
    mDisplayAspect = mAspect;
    mAspectCorrected = false;
    mPresentationRect = Rect(0, 0, mWidth, mHeight);
    if (DisplayHost* host = GetDisplayHost())
        host->SetScreenBounds(mPresentationRect);
    mFullScreenBits = settings.fullScreenBits;
    mIsWindowed = windowed;
    mCursorAreaSaved = false;
    ForgetShownFrame();
    PrintSize(L"Application requests %4lu x %4lu [%2d:%2d]\n", mWidth, mHeight, mAspect);
}

int DDInterface::InitWindowed(const DisplaySettings& settings)
{
    DebugPrintf(L"Hack aspect is                   [%2d:%2d]\n", settings.aspectRatio.numerator,
                settings.aspectRatio.denominator);
    PrintSize(L"Window is            %4lu x %4lu [%2d:%2d]\n", mDisplayWidth, mDisplayHeight, mDisplayAspect);
    // The windowed path has only a primary and no back buffer, so mSecondarySurface stays null
    // unless SetScreenInVideoMemory creates one.
    mDD->SetCooperativeLevel(mHWnd, DDSCL_NORMAL);

    DDSURFACEDESC2 desc = Description(DDSD_CAPS, DDSCAPS_PRIMARYSURFACE | (mIs3D ? DDSCAPS_3DDEVICE : 0));
    const HRESULT hr = CreateSurface(&desc, &mPrimarySurface);
    // Tested before CheckDXError, so a rejected depth (including CreateSurface's own 16/32 check)
    // yields the colour-depth code and leaves mErrorText unset.
    if (hr == DDERR_INVALIDPIXELFORMAT)
        return RESULT_INVALID_COLORDEPTH;
    if (CheckDXError("CreateSurface Windowed Primary", hr))
        return RESULT_SURFACE_FAIL;
    return CreateDrawSurfaceAndClipper("CreateSurface Windowed DrawSurface", "CreateClipper Windowed");
}

int DDInterface::InitFullScreen(const DisplaySettings& settings)
{
    PrintSize(L"Desktop is           %4lu x %4lu [%2d:%2d]\n", mDesktopWidth, mDesktopHeight, mDesktopAspect);
    // Only Direct3D can stretch the logical screen to a wider display: it is
    // pillarboxed at the desktop's full height.
    if (mIs3D && mAspect < mDesktopAspect) {
        mAspectCorrected = true;
        mDisplayAspect = mDesktopAspect;
        mDisplayWidth = mDesktopWidth;
        mDisplayHeight = mDesktopHeight;
        const int width = static_cast<int>(static_cast<int64_t>(mWidth) * mDesktopHeight / mHeight);
        mPresentationRect = Rect((mDesktopWidth - width) / 2, 0, width, mDesktopHeight);
    }
    PrintSize(L"Display is           %4lu x %4lu [%2d:%2d]\n", mDisplayWidth, mDisplayHeight, mDisplayAspect);

    if (CheckDXError("SetCooperativeLevel FullScreen",
                     mDD->SetCooperativeLevel(mHWnd, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE)))
        return RESULT_EXCLUSIVE_FAIL;
    // Set as soon as exclusive mode is held, so RestoreDisplayMode drops it even if the mode
    // change below fails.
    mFullScreenActive = true;
    // Zero or negative means the desktop's current depth.
    if (mFullScreenBits <= 0)
        mFullScreenBits = DesktopDrawingBits();
    if (CheckDXError("SetDisplayMode FullScreen",
                     mDD->SetDisplayMode(static_cast<uint32_t>(mDisplayWidth), static_cast<uint32_t>(mDisplayHeight),
                                         static_cast<uint32_t>(mFullScreenBits))))
        return RESULT_DISPCHANGE_FAIL;

    // A flipping chain with one back buffer, which is fetched next as mSecondarySurface.
    DDSURFACEDESC2 desc = Description(DDSD_CAPS | DDSD_BACKBUFFERCOUNT, DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP |
                                                                            DDSCAPS_COMPLEX |
                                                                            (mIs3D ? DDSCAPS_3DDEVICE : 0));
    desc.dwBackBufferCount = 1;
    if (CheckDXError("CreateSurface FullScreen Primary", CreateSurface(&desc, &mPrimarySurface)))
        return RESULT_SURFACE_FAIL;
    DDSCAPS backCaps;
    backCaps.dwCaps = DDSCAPS_BACKBUFFER;
    if (CheckDXError("GetAttachedSurface", mPrimarySurface->GetAttachedSurface(&backCaps, &mSecondarySurface)))
        return RESULT_SURFACE_FAIL;
    // Zeroes both buffers so the bars outside the presentation rect start cleared.
    if (mAspectCorrected) {
        ClearSurface(mPrimarySurface);
        ClearSurface(mSecondarySurface);
    }
    if (const int result = CreateDrawSurfaceAndClipper("CreateSurface FullScreen DrawSurface", "CreateClipper FullScreen");
        result != RESULT_OK)
        return result;
    if (!settings.desktopPc)
        mDD->FlipToGDISurface();
    return RESULT_OK;
}

int DDInterface::DesktopDrawingBits()
{
    DDSURFACEDESC desc;
    desc.dwSize = sizeof(desc);
    if (mDD->GetDisplayMode(&desc) < 0)
        return 16;
    const uint32_t bits = desc.ddpfPixelFormat.dwRGBBitCount;
    return bits == 32 ? 32 : 16;
}

int DDInterface::CreateDrawSurfaceAndClipper(const char* surfaceText, const char* clipperText)
{
    // The draw surface has the logical size. On the 3D path it is a video-memory 3D device
    // surface.
    const uint32_t caps = mIs3D ? DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY : kPlainCaps;
    if (CheckDXError(surfaceText, CreatePlainSurface(mWidth, mHeight, caps, &mDrawSurface)))
        return RESULT_SURFACE_FAIL;
    IDirectDrawClipper* clipper = nullptr;
    if (CheckDXError(clipperText, mDD->CreateClipper(0, &clipper, nullptr)))
        return RESULT_FAIL;
    // A clipper that cannot be attached is not an error: it is released, mClipper keeps its
    // previous value, and RESULT_OK is returned.
    if (clipper->SetHWnd(0, mHWnd) >= 0 && mPrimarySurface->SetClipper(clipper) >= 0) {
        mClipper = clipper;
        return RESULT_OK;
    }
    clipper->Release();
    return RESULT_OK;
}

void DDInterface::ReadRefreshRate()
{
    uint32_t hz = 0;
    const HRESULT hr = mDD->GetMonitorFrequency(&hz);
    unsigned int rate = hz;
    bool broken = false;
    // Rates outside 60 to 100 Hz, or a failed query, are clamped and reported to the host as
    // broken vsync. Example: 75 Hz gives 1000/75 = 13 ms per refresh, and 144 Hz becomes 100 Hz,
    // giving 10 ms.
    if (hr < 0 || hz < 60) {
        rate = 60;
        broken = true;
    } else if (hz > 100) {
        rate = 100;
        broken = true;
    }
    if (broken) {
        if (DisplayHost* host = GetDisplayHost())
            host->SetVSyncBroken();
    }
    mRefreshRate = rate;
    mMillisPerRefresh = static_cast<int>(1000 / mRefreshRate);
}

int DDInterface::CreateCursorAreas()
{
    // Each system-memory cursor surface is wrapped in an image at once; Cleanup deletes those
    // images and releases the surfaces.
    if (CheckDXError("CreateSurface OldCursorArea",
                     CreatePlainSurface(mCursorAreaWidth, mCursorAreaHeight, kPlainCaps, &mOldCursorArea)))
        return RESULT_SURFACE_FAIL;
    mOldCursorAreaImage = AdoptInNewImage(mOldCursorArea);
    if (CheckDXError("CreateSurface NewCursorArea",
                     CreatePlainSurface(mCursorAreaWidth, mCursorAreaHeight, kPlainCaps, &mNewCursorArea)))
        return RESULT_SURFACE_FAIL;
    mNewCursorAreaImage = AdoptInNewImage(mNewCursorArea);
    return RESULT_OK;
}

DDImage* DDInterface::AdoptInNewImage(IDirectDrawSurface* surface)
{
    DDImage* image = new DDImage(this);
    image->AdoptSurface(surface);
    image->ForceAlphaFlags(false, false);
    return image;
}

HRESULT DDInterface::CreatePlainSurface(int width, int height, uint32_t caps, IDirectDrawSurface** out)
{
    DDSURFACEDESC2 desc = Description(DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT, caps);
    desc.dwWidth = static_cast<uint32_t>(width);
    desc.dwHeight = static_cast<uint32_t>(height);
    return CreateSurface(&desc, out);
}

void DDInterface::AnalysePixelFormat(const DDPIXELFORMAT& format)
{
    SetPixelFormat(static_cast<int>(format.dwRGBBitCount), format.dwRBitMask, format.dwGBitMask, format.dwBBitMask);
    // The add tables are sized from mRedBits, mGreenBits and mBlueBits, so those must already
    // describe this format when the tables are filled.
    FillAddTable(mRedAddTable, mRedBits);
    FillAddTable(mGreenAddTable, mGreenBits);
    FillAddTable(mBlueAddTable, mBlueBits);
    FillConvTable(mRedConvTable, format.dwRBitMask);
    FillConvTable(mGreenConvTable, format.dwGBitMask);
    FillConvTable(mBlueConvTable, format.dwBBitMask);
}

HRESULT DDInterface::CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface** out)
{
    // The lock serialises surface creation against Cleanup and Init on other threads.
    CritSectLock lock(mCritSect);
    *out = nullptr;
    // After a failed Init or a Cleanup an image may still ask (the loading
    // thread, a mode change): it stays in its memory form.
    if (mDD7 == nullptr && mDD == nullptr)
        return DDERR_NOTINITIALIZED;
    HRESULT hr;
    if (mDD7 != nullptr) {
        IDirectDrawSurface7* surface7 = nullptr;
        hr = mDD7->CreateSurface(desc, &surface7, nullptr);
        if (hr < 0)
            return hr;
        void* surface = nullptr;
        hr = surface7->QueryInterface(IID_IDirectDrawSurface, &surface);
        // The old interface holds its own reference, so the version-7 one is released on both
        // outcomes.
        surface7->Release();
        if (hr < 0)
            return hr;
        *out = static_cast<IDirectDrawSurface*>(surface);
    } else {
        // Without DirectDraw7, the version-2 description is copied field by field into the older
        // structure.
        DDSURFACEDESC first;
        first.dwSize = sizeof(first);
        first.dwFlags = desc->dwFlags;
        first.dwHeight = desc->dwHeight;
        first.dwWidth = desc->dwWidth;
        first.lPitch = desc->lPitch;
        first.dwBackBufferCount = desc->dwBackBufferCount;
        first.dwRefreshRate = desc->dwRefreshRate;
        first.dwAlphaBitDepth = desc->dwAlphaBitDepth;
        first.dwReserved = desc->dwReserved;
        first.lpSurface = desc->lpSurface;
        CopyPixelFormat(first.ddpfPixelFormat, desc->ddpfPixelFormat);
        first.ddsCaps.dwCaps = desc->ddsCaps.dwCaps;
        hr = mDD->CreateSurface(&first, out, nullptr);
        if (hr < 0)
            return hr;
    }
    // When the primary itself is being created, out is &mPrimarySurface, so the surface just
    // stored passes this check. Any other surface needs the primary to exist already.
    if (mPrimarySurface == nullptr) {
        Release(*out);
        return DDERR_NOTINITIALIZED;
    }
    DDSURFACEDESC primary;
    primary.dwSize = sizeof(primary);
    mPrimarySurface->GetSurfaceDesc(&primary);
    const DDPIXELFORMAT& format = primary.ddpfPixelFormat;
    gDisplayRGBOrdered = format.dwBBitMask < format.dwGBitMask && format.dwGBitMask < format.dwRBitMask;
    // A primary of unsupported depth is rejected here. When it is the surface being created,
    // Release also nulls mPrimarySurface.
    if (format.dwRGBBitCount != 32 && format.dwRGBBitCount != 16) {
        Release(*out);
        return DDERR_INVALIDPIXELFORMAT;
    }
    return hr;
}

void DDInterface::Release(IDirectDrawSurface*& surface)
{
    if (surface != nullptr)
        surface->Release();
    // Nulling the pointer makes a repeated Cleanup harmless.
    surface = nullptr;
}

void DDInterface::Cleanup()
{
    CritSectLock lock(mCritSect);
    mInitialized = false;
    mD3DInterface->Cleanup();
    // The images that wrap surfaces are deleted before those surfaces are released. The
    // cooperative level returns to normal before mDD is released.
    delete mOldCursorAreaImage;
    mOldCursorAreaImage = nullptr;
    delete mNewCursorAreaImage;
    mNewCursorAreaImage = nullptr;
    delete mScreenImage;
    mScreenImage = nullptr;
    Release(mOldCursorArea);
    Release(mNewCursorArea);
    Release(mDrawSurface);
    Release(mSecondarySurface);
    Release(mPrimarySurface);
    if (mClipper != nullptr) {
        mClipper->Release();
        mClipper = nullptr;
    }
    if (mDD != nullptr) {
        mDD->SetCooperativeLevel(mHWnd, DDSCL_NORMAL);
        mDD->Release();
        mDD = nullptr;
    }
    if (mDD7 != nullptr) {
        mDD7->Release();
        mDD7 = nullptr;
    }
    mFullScreenActive = false;
}

void DDInterface::SetScreenInVideoMemory(bool on)
{
    CritSectLock lock(mCritSect);
    mScreenInVideoMemory = on;
    // Before the display is up there is nothing to move; Init places the
    // screen image as asked.
    if (mDrawSurface == nullptr)
        return;
    // Video memory uses the existing back buffer or a new plain video-memory surface; if creation
    // fails, the screen image falls back to the draw surface.
    if (mSecondarySurface == nullptr && CreatePlainSurface(mWidth, mHeight, DDSCAPS_VIDEOMEMORY, &mSecondarySurface) < 0)
        mScreenInVideoMemory = false;
    delete mScreenImage;
    mScreenImage = new DDImage(this);
    mScreenImage->AdoptSurface(mScreenInVideoMemory ? mSecondarySurface : mDrawSurface);
    mScreenImage->mVideoMemory = mScreenInVideoMemory;
    // A screen image in video memory is marked mNoDraw, so the image's surface fills and lines
    // return without locking.
    mScreenImage->mNoDraw = mScreenInVideoMemory;
    mScreenImage->ForceAlphaFlags(false, false);
}

void DDInterface::FlipToGDISurface()
{
    CritSectLock lock(mCritSect);
    if (mDD != nullptr)
        mDD->FlipToGDISurface();
}

void DDInterface::RestoreDisplayMode()
{
    CritSectLock lock(mCritSect);
    // Only the cooperative level is restored, and only when exclusive full-screen was taken.
    if (mDD != nullptr && mFullScreenActive)
        mDD->SetCooperativeLevel(mHWnd, DDSCL_NORMAL);
    mFullScreenActive = false;
}

HRESULT ClearSurface(IDirectDrawSurface* surface)
{
    // A null surface counts as success.
    if (surface == nullptr)
        return DD_OK;
    DDSURFACEDESC desc;
    desc.dwSize = sizeof(desc);
    const HRESULT locked = surface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_WRITEONLY, nullptr);
    if (locked < 0)
        return locked;
    // Clears only the visible bytes of each row and steps by lPitch, which may exceed the row's
    // width times its bytes per pixel. Example: an 800-wide 16-bit surface clears 1600 bytes per
    // row.
    const size_t rowBytes = static_cast<size_t>(desc.dwWidth) * desc.ddpfPixelFormat.dwRGBBitCount / 8;
    auto* row = static_cast<uint8_t*>(desc.lpSurface);
    for (uint32_t y = 0; y < desc.dwHeight; ++y, row += desc.lPitch)
        std::fill_n(row, rowBytes, uint8_t{0});
    return surface->Unlock(nullptr);
}

} // namespace Tandry
