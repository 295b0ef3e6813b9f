/*
 * Tests a DirectDraw object through its version 1 and version 7 COM interfaces: cooperative
 * levels, display modes, primaries and flip chains, blits into the primary and through clip lists,
 * QueryInterface, monitor frequency, clippers and palettes. Most tests first install DDrawSettings
 * on the DDrawRuntime singleton, which supplies the desktop format, the 16-bit mode layout, the
 * accepted depths and whether Direct3D exists, and then make an object and drive it. The fixture's
 * recording presenter, mPresenter, captures full-screen switches and presentations, and the tests
 * check those records. Calls must come in order: a cooperative level before any primary, and
 * exclusive mode before SetDisplayMode or a flip chain.
 */
#include "platform/ddraw/DirectDrawObject.h"

#include "platform/ddraw/DDrawTestSupport.h"

#include <tuple>

namespace {

using namespace Platform;
using namespace DDrawTest;

// Builds the smallest request for a primary: only the caps are flagged, so size and pixel format
// come from the display mode the object has at that moment.
DDSURFACEDESC2 PrimaryDesc()
{
    DDSURFACEDESC2 desc;
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    return desc;
}

// Adds helpers that build a windowed primary and a window clipper on one fake window. They use
// EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning void;
// callers check the returned pointer for null instead.
class DirectDrawObjectTest : public DDrawFixture {
protected:
    // The primary of the test's window in the normal cooperative level; null when refused.
    IDirectDrawSurface7* WindowedPrimary(DirectDraw7& dd)
    {
        // The normal level must come first; without it CreateSurface of a primary returns
        // DDERR_NOCOOPERATIVELEVELSET, as the first test shows.
        EXPECT_EQ(dd->SetCooperativeLevel(mWindow, DDSCL_NORMAL), DD_OK);
        DDSURFACEDESC2 desc = PrimaryDesc();
        IDirectDrawSurface7* primary = nullptr;
        EXPECT_EQ(dd->CreateSurface(&desc, &primary, nullptr), DD_OK);
        return primary;
    }
    // A clipper bound to the window, set on the primary; the caller releases it.
    IDirectDrawClipper* WindowClipper(DirectDraw7& dd, IDirectDrawSurface7* primary)
    {
        IDirectDrawClipper* clipper = nullptr;
        EXPECT_EQ(dd->CreateClipper(0, &clipper, nullptr), DD_OK);
        // Returning before SetHWnd lets the caller's ASSERT_NE stop the test, so nothing is called
        // through a null clipper.
        if (clipper == nullptr)
            return nullptr;
        EXPECT_EQ(clipper->SetHWnd(0, mWindow), DD_OK);
        EXPECT_EQ(primary->SetClipper(clipper), DD_OK);
        return clipper;
    }

    // The one window handle every test here passes to SetCooperativeLevel and SetHWnd, and the key
    // into mPresenter->clientRects.
    const HWND mWindow = FakeWindow(1);
};

// Asks for a complex flipping primary with exactly one back buffer; the flip-chain test shows that
// a count of 2 is refused with DDERR_INVALIDPARAMS.
DDSURFACEDESC2 FlipChainDesc()
{
    DDSURFACEDESC2 desc;
    desc.dwSize = sizeof(desc);
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.dwBackBufferCount = 1;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    return desc;
}

// Sets dwSize so that GetSurfaceDesc accepts the struct; a failure is recorded by the EXPECT, but
// the struct is returned anyway.
DDSURFACEDESC2 Describe(IDirectDrawSurface7* surface)
{
    DDSURFACEDESC2 desc;
    desc.dwSize = sizeof(desc);
    EXPECT_EQ(surface->GetSurfaceDesc(&desc), DD_OK);
    return desc;
}

// For each desktop format, a windowed primary is 1920 by 1080 with that format's depth and red
// mask (P8 has none, so 0), starts black, and is the only primary its object may hold at once.
TEST_F(DirectDrawObjectTest, WindowedPrimaryHasTheDesktopsSizeAndFormatAndStartsBlack)
{
    const struct {
        DDrawFormat format;
        uint32_t bits;
        uint32_t red;
    } desktops[] = {{DDrawFormat::X8R8G8B8, 32, 0xFF0000}, {DDrawFormat::R5G6B5, 16, 0xF800},
                    {DDrawFormat::BGR565, 16, 0x001F},    {DDrawFormat::R8G8B8, 24, 0xFF0000},
                    {DDrawFormat::P8, 8, 0}};
    for (const auto& d : desktops) {
        SCOPED_TRACE(d.bits);
        DDrawSettings settings;
        settings.desktopFormat = d.format;
        // Each run starts from default settings and changes only desktopFormat, and does so before
        // the object is made.
        DDrawRuntime::Get().SetSettings(settings);
        DirectDraw7 dd;
        DDSURFACEDESC2 desc = PrimaryDesc();
        IDirectDrawSurface7* primary = nullptr;
        // A primary requested before any cooperative level is refused.
        EXPECT_EQ(dd->CreateSurface(&desc, &primary, nullptr), DDERR_NOCOOPERATIVELEVELSET);
        ASSERT_EQ(dd->SetCooperativeLevel(mWindow, DDSCL_NORMAL), DD_OK);
        ASSERT_EQ(dd->CreateSurface(&desc, &primary, nullptr), DD_OK);
        const DDSURFACEDESC2 seen = Describe(primary);
        EXPECT_EQ(seen.dwWidth, 1920u);
        EXPECT_EQ(seen.dwHeight, 1080u);
        EXPECT_EQ(seen.ddpfPixelFormat.dwRGBBitCount, d.bits);
        EXPECT_EQ(seen.ddpfPixelFormat.dwRBitMask, d.red);
        EXPECT_EQ(seen.ddsCaps.dwCaps, DDSCAPS_PRIMARYSURFACE);
        const std::vector<uint8_t> bytes = ReadBytes(primary);
        // The count of zero bytes equals the buffer's size only when every byte is zero, that is,
        // when the new primary is black.
        EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0), static_cast<std::ptrdiff_t>(bytes.size()));

        IDirectDrawSurface7* second = nullptr;
        // A second primary is refused while the first lives, and the out pointer is left null.
        EXPECT_EQ(dd->CreateSurface(&desc, &second, nullptr), DDERR_PRIMARYSURFACEALREADYEXISTS);
        EXPECT_EQ(second, nullptr);
        primary->Release();
        // Once the first is gone another may be made.
        ASSERT_EQ(dd->CreateSurface(&desc, &second, nullptr), DD_OK);
        second->Release();
    }
}

// An offscreen surface made without a pixel format takes the depth of the current mode. Each call
// of the lambda makes and releases an 8 by 8 surface: 32 bits from the desktop, 16 after
// SetDisplayMode, and 32 again after a return to the normal level.
TEST_F(DirectDrawObjectTest, OffscreenSurfacesTakeTheDisplaysFormatOfTheMoment)
{
    DDrawSettings settings;
    settings.desktopFormat = DDrawFormat::X8R8G8B8;
    DDrawRuntime::Get().SetSettings(settings);
    DirectDraw7 dd;
    ASSERT_EQ(dd->SetCooperativeLevel(mWindow, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE), DD_OK);
    const auto offscreenBits = [&] {
        DDSURFACEDESC2 desc = OffscreenDesc(8, 8);
        IDirectDrawSurface7* surface = nullptr;
        EXPECT_EQ(dd->CreateSurface(&desc, &surface, nullptr), DD_OK);
        const uint32_t bits = Describe(surface).ddpfPixelFormat.dwRGBBitCount;
        surface->Release();
        return bits;
    };
    EXPECT_EQ(offscreenBits(), 32u);
    IDirectDraw* first = nullptr;
    // SetDisplayMode is reached through the version 1 interface that QueryInterface hands out on
    // the same object.
    ASSERT_EQ(dd->QueryInterface(IID_IDirectDraw, reinterpret_cast<void**>(&first)), DD_OK);
    ASSERT_EQ(first->SetDisplayMode(1024, 768, 16), DD_OK);
    EXPECT_EQ(offscreenBits(), 16u);
    // Back to normal mode brings the desktop's mode back.
    ASSERT_EQ(dd->SetCooperativeLevel(mWindow, DDSCL_NORMAL), DD_OK);
    EXPECT_EQ(offscreenBits(), 32u);
    first->Release();
}

// The display's mode as the object sees it: the desktop's, then the mode
// it set in exclusive mode, then the desktop's again in normal mode.
TEST_F(DirectDrawObjectTest, GetDisplayModeAnswersTheDesktopsModeUntilOneIsSet)
{
    // The desktop is X8R8G8B8, so its green mask is 0xFF00; the 16-bit mode set below reports
    // 0x07E0, the 565 green mask.
    DDrawSettings settings;
    settings.desktopFormat = DDrawFormat::X8R8G8B8;
    DDrawRuntime::Get().SetSettings(settings);
    IDirectDraw* dd = nullptr;
    ASSERT_EQ(DirectDrawCreate(nullptr, &dd, nullptr), DD_OK);
    const auto mode = [&] {
        DDSURFACEDESC desc;
        desc.dwSize = sizeof(desc);
        EXPECT_EQ(dd->GetDisplayMode(&desc), DD_OK);
        // GetDisplayMode must flag exactly the width, the height and the pixel format, and nothing
        // else.
        EXPECT_EQ(desc.dwFlags, DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT);
        return std::tuple(desc.dwWidth, desc.dwHeight, desc.ddpfPixelFormat.dwRGBBitCount,
                          desc.ddpfPixelFormat.dwGBitMask);
    };
    EXPECT_EQ(mode(), std::tuple(1920u, 1080u, 32u, 0xFF00u));
    ASSERT_EQ(dd->SetCooperativeLevel(mWindow, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE), DD_OK);
    // Entering exclusive mode alone does not change the reported mode.
    EXPECT_EQ(mode(), std::tuple(1920u, 1080u, 32u, 0xFF00u));
    ASSERT_EQ(dd->SetDisplayMode(1024, 768, 16), DD_OK);
    EXPECT_EQ(mode(), std::tuple(1024u, 768u, 16u, 0x07E0u));
    ASSERT_EQ(dd->SetCooperativeLevel(mWindow, DDSCL_NORMAL), DD_OK);
    EXPECT_EQ(mode(), std::tuple(1920u, 1080u, 32u, 0xFF00u));

    DDSURFACEDESC wrongSize;
    // A version 1 struct whose dwSize names the larger version 7 struct is refused, just as a null
    // pointer is.
    wrongSize.dwSize = sizeof(DDSURFACEDESC2);
    EXPECT_EQ(dd->GetDisplayMode(&wrongSize), DDERR_INVALIDPARAMS);
    EXPECT_EQ(dd->GetDisplayMode(nullptr), DDERR_INVALIDPARAMS);
    dd->Release();
}

// The depth passed to SetDisplayMode is checked against the accepted depths; the mode16Format
// setting picks the 16-bit layout, so the red mask of a later primary is 0xF800 for 565 and 0x7C00
// for X1R5G5B5. Without exclusive mode the result is DDERR_NOEXCLUSIVEMODE, and with the default
// settings 24 and 8 bits give DDERR_INVALIDMODE.
TEST_F(DirectDrawObjectTest, DisplayModes)
{
    const struct {
        const char* name;
        bool exclusive;
        uint32_t bits;
        DDrawFormat mode16;
        HRESULT result;
        uint32_t red; // of the primary made afterwards
    } cases[] = {
        {"not exclusive", false, 16, DDrawFormat::R5G6B5, DDERR_NOEXCLUSIVEMODE, 0},
        {"565", true, 16, DDrawFormat::R5G6B5, DD_OK, 0xF800},
        {"555 by the setting", true, 16, DDrawFormat::X1R5G5B5, DD_OK, 0x7C00},
        {"32", true, 32, DDrawFormat::R5G6B5, DD_OK, 0xFF0000},
        {"24 is not in the list", true, 24, DDrawFormat::R5G6B5, DDERR_INVALIDMODE, 0},
        {"8 is not in the list", true, 8, DDrawFormat::R5G6B5, DDERR_INVALIDMODE, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DDrawSettings settings;
        settings.mode16Format = c.mode16;
        DDrawRuntime::Get().SetSettings(settings);
        IDirectDraw* dd = nullptr;
        ASSERT_EQ(DirectDrawCreate(nullptr, &dd, nullptr), DD_OK);
        // The level always succeeds, so only SetDisplayMode's result varies from case to case.
        ASSERT_EQ(dd->SetCooperativeLevel(mWindow, c.exclusive ? DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE : DDSCL_NORMAL),
                  DD_OK);
        EXPECT_EQ(dd->SetDisplayMode(1024, 768, c.bits), c.result);
        // Only an accepted mode is checked further, through a version 1 primary that must show
        // 1024 by 768 at the requested depth and mask.
        if (c.result == DD_OK) {
            DDSURFACEDESC desc;
            desc.dwSize = sizeof(desc);
            desc.dwFlags = DDSD_CAPS;
            desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
            IDirectDrawSurface* primary = nullptr;
            ASSERT_EQ(dd->CreateSurface(&desc, &primary, nullptr), DD_OK);
            DDSURFACEDESC seen;
            seen.dwSize = sizeof(seen);
            ASSERT_EQ(primary->GetSurfaceDesc(&seen), DD_OK);
            EXPECT_EQ(seen.dwWidth, 1024u);
            EXPECT_EQ(seen.dwHeight, 768u);
            EXPECT_EQ(seen.ddpfPixelFormat.dwRGBBitCount, c.bits);
            EXPECT_EQ(seen.ddpfPixelFormat.dwRBitMask, c.red);
            primary->Release();
        }
        dd->Release();
    }
    // The accepted depths are a setting too.
    DDrawSettings wide;
    // With the depth list widened, 24 bits is accepted; 15 is still absent from the list, and a
    // zero width is refused even at a listed depth.
    wide.modeDepths = {8, 16, 24, 32};
    DDrawRuntime::Get().SetSettings(wide);
    DirectDraw7 dd;
    IDirectDraw* first = nullptr;
    ASSERT_EQ(dd->QueryInterface(IID_IDirectDraw, reinterpret_cast<void**>(&first)), DD_OK);
    ASSERT_EQ(dd->SetCooperativeLevel(mWindow, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE), DD_OK);
    EXPECT_EQ(first->SetDisplayMode(800, 600, 24), DD_OK);
    EXPECT_EQ(first->SetDisplayMode(800, 600, 15), DDERR_INVALIDMODE);
    EXPECT_EQ(first->SetDisplayMode(0, 600, 32), DDERR_INVALIDMODE);
    first->Release();
}

// The presenter sees full-screen calls only on real switches: invalid requests (FULLSCREEN without
// EXCLUSIVE, or a null window) and the normal level record nothing. Entering exclusive mode
// records (window, true) and leaving it records (window, false).
TEST_F(DirectDrawObjectTest, CooperativeLevelsMoveTheWindowInAndOutOfFullScreen)
{
    {
        DirectDraw7 dd;
        EXPECT_EQ(dd->SetCooperativeLevel(mWindow, DDSCL_FULLSCREEN), DDERR_INVALIDPARAMS);
        EXPECT_EQ(dd->SetCooperativeLevel(nullptr, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE), DDERR_INVALIDPARAMS);
        EXPECT_TRUE(mPresenter->fullScreenCalls.empty());
        ASSERT_EQ(dd->SetCooperativeLevel(mWindow, DDSCL_NORMAL), DD_OK);
        EXPECT_TRUE(mPresenter->fullScreenCalls.empty());
        ASSERT_EQ(dd->SetCooperativeLevel(mWindow, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE), DD_OK);
        ASSERT_EQ(dd->SetCooperativeLevel(mWindow, DDSCL_NORMAL), DD_OK);
        EXPECT_EQ(mPresenter->fullScreenCalls,
                  (std::vector<std::pair<HWND, bool>>{{mWindow, true}, {mWindow, false}}));
        // Released while exclusive, the object gives the desktop back.
        ASSERT_EQ(dd->SetCooperativeLevel(mWindow, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE), DD_OK);
    }
    // The object went out of scope at the closing brace while exclusive, which recorded the fourth
    // call with false.
    EXPECT_EQ(mPresenter->fullScreenCalls.back(), (std::pair<HWND, bool>{mWindow, false}));
    EXPECT_EQ(mPresenter->fullScreenCalls.size(), 4u);
}

TEST_F(DirectDrawObjectTest, FlipChainNeedsExclusiveModeAndFlipCopiesTheBackBuffer)
{
    DirectDraw7 dd;
    DDSURFACEDESC2 desc = FlipChainDesc();
    IDirectDrawSurface7* primary = nullptr;
    ASSERT_EQ(dd->SetCooperativeLevel(mWindow, DDSCL_NORMAL), DD_OK);
    // A flip chain is refused at the normal level.
    EXPECT_EQ(dd->CreateSurface(&desc, &primary, nullptr), DDERR_NOEXCLUSIVEMODE);
    ASSERT_EQ(dd->SetCooperativeLevel(mWindow, DDSCL_FULLSCREEN | DDSCL_EXCLUSIVE), DD_OK);
    IDirectDraw* first = nullptr;
    ASSERT_EQ(dd->QueryInterface(IID_IDirectDraw, reinterpret_cast<void**>(&first)), DD_OK);
    ASSERT_EQ(first->SetDisplayMode(640, 480, 16), DD_OK);
    DDSURFACEDESC2 twoBuffers = FlipChainDesc();
    twoBuffers.dwBackBufferCount = 2;
    // Only one back buffer is accepted.
    EXPECT_EQ(dd->CreateSurface(&twoBuffers, &primary, nullptr), DDERR_INVALIDPARAMS);
    ASSERT_EQ(dd->CreateSurface(&desc, &primary, nullptr), DD_OK);

    DDSCAPS2 caps;
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    IDirectDrawSurface7* back = nullptr;
    // A BACKBUFFER caps lookup finds the chain's back buffer, which took the 640 by 480, 16-bit
    // mode set just before.
    ASSERT_EQ(primary->GetAttachedSurface(&caps, &back), DD_OK);
    ASSERT_NE(back, nullptr);
    const DDSURFACEDESC2 backDesc = Describe(back);
    EXPECT_EQ(backDesc.dwWidth, 640u);
    EXPECT_EQ(backDesc.ddpfPixelFormat.dwRGBBitCount, 16u);
    // The back buffer carries BACKBUFFER but not PRIMARYSURFACE, and the primary reports one back
    // buffer.
    EXPECT_EQ(backDesc.ddsCaps.dwCaps & (DDSCAPS_BACKBUFFER | DDSCAPS_PRIMARYSURFACE), DDSCAPS_BACKBUFFER);
    EXPECT_EQ(Describe(primary).dwBackBufferCount, 1u);
    // GetAttachedSurface added a reference: two now, the primary's and ours.
    EXPECT_EQ(back->AddRef(), 3u);
    EXPECT_EQ(back->Release(), 2u);
    DDSCAPS2 other;
    other.dwCaps = DDSCAPS_TEXTURE;
    // The out pointer starts non-null, so the next check proves that DDERR_NOTFOUND clears it.
    IDirectDrawSurface7* none = back;
    EXPECT_EQ(primary->GetAttachedSurface(&other, &none), DDERR_NOTFOUND);
    EXPECT_EQ(none, nullptr);
    // The back buffer has no back buffer of its own attached.
    EXPECT_EQ(back->GetAttachedSurface(&caps, &none), DDERR_NOTFOUND);

    std::vector<uint32_t> picture(640 * 480);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<uint32_t>(i * 31 + 7) & 0xFFFF;
    WritePixels(back, picture);
    // Clearing the records first means the flip's presentation is the only one counted.
    mPresenter->presents.clear();
    ASSERT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DD_OK);
    // Flip copies rather than swaps: primary and back buffer both hold the picture afterwards, and
    // one full-screen presentation covers the whole 640 by 480.
    EXPECT_EQ(ReadPixels(primary), picture);
    EXPECT_EQ(ReadPixels(back), picture);
    ASSERT_EQ(mPresenter->presents.size(), 1u);
    EXPECT_TRUE(mPresenter->presents[0].fullScreen);
    EXPECT_EQ(mPresenter->presents[0].changed, (RECT{0, 0, 640, 480}));

    EXPECT_EQ(primary->Flip(nullptr, 0x8 /* no vertical sync */), DDERR_INVALIDPARAMS);
    // Only the chain's primary can flip; neither its back buffer nor a plain offscreen surface
    // can.
    EXPECT_EQ(back->Flip(nullptr, DDFLIP_WAIT), DDERR_NOTFLIPPABLE);
    IDirectDrawSurface7* offscreen = MakeSurface(dd.dd, 4, 4, DDrawFormat::R5G6B5);
    EXPECT_EQ(offscreen->Flip(nullptr, DDFLIP_WAIT), DDERR_NOTFLIPPABLE);
    DDSURFACEDESC2 lock;
    lock.dwSize = sizeof(lock);
    // While the back buffer is locked, a flip returns DDERR_SURFACEBUSY.
    ASSERT_EQ(back->Lock(nullptr, &lock, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(primary->Flip(nullptr, DDFLIP_WAIT), DDERR_SURFACEBUSY);
    ASSERT_EQ(back->Unlock(nullptr), DD_OK);

    // The back buffer outlives our reference as long as the primary holds it.
    back->Release();
    // Three surfaces remain: the primary, the back buffer it holds, and the offscreen surface;
    // once the primary is released only the offscreen surface is left, so the back buffer went
    // with it.
    EXPECT_EQ(DDrawRuntime::Get().LiveCount(DDrawObjectKind::Surface), 3u);
    primary->Release();
    EXPECT_EQ(DDrawRuntime::Get().LiveCount(DDrawObjectKind::Surface), 1u);
    offscreen->Release();
    first->Release();
}

// Only blits into the primary are presented: a blit between offscreen surfaces adds no record, and
// a destination that runs past 1920 is DDERR_INVALIDRECT and shows nothing. The single record
// names the window, is not full screen, is 1920 wide and reports the destination as changed.
TEST_F(DirectDrawObjectTest, BlitsIntoThePrimaryArePresented)
{
    DirectDraw7 dd;
    IDirectDrawSurface7* primary = WindowedPrimary(dd);
    ASSERT_NE(primary, nullptr);
    IDirectDrawSurface7* draw = MakeSurface(dd.dd, 100, 100, DDrawFormat::X8R8G8B8);
    IDirectDrawSurface7* other = MakeSurface(dd.dd, 100, 100, DDrawFormat::X8R8G8B8);

    RECT to{10, 20, 110, 120};
    ASSERT_EQ(primary->Blt(&to, draw, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    ASSERT_EQ(other->Blt(nullptr, draw, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    RECT outside{1900, 0, 2000, 100};
    EXPECT_EQ(primary->Blt(&outside, draw, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
    ASSERT_EQ(mPresenter->presents.size(), 1u);
    EXPECT_EQ(mPresenter->presents[0].window, mWindow);
    EXPECT_FALSE(mPresenter->presents[0].fullScreen);
    EXPECT_EQ(mPresenter->presents[0].width, 1920u);
    EXPECT_EQ(mPresenter->presents[0].changed, to);
    primary->Release();
    draw->Release();
    other->Release();
}

// A blit that changes nothing shows nothing, one that changes a pixel shows
// little more; after a lock of the primary, whose writes were never shown,
// or at another place (a window that moved), a blit shows all it writes;
// another part of the picture at the same place shows what changed.
TEST_F(DirectDrawObjectTest, BlitsIntoThePrimaryShowWhatChanged)
{
    DirectDraw7 dd;
    IDirectDrawSurface7* primary = WindowedPrimary(dd);
    ASSERT_NE(primary, nullptr);
    IDirectDrawSurface7* draw = MakeSurface(dd.dd, 100, 100, DDrawFormat::X8R8G8B8);
    std::vector<uint32_t> picture(100 * 100);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<uint32_t>(i * 2654435761u) | 1;
    WritePixels(draw, picture);
    RECT to{10, 20, 110, 120};
    // Returns the changed rectangle of the single presentation, or a sentinel of -1s when none was
    // made, so that presents[0] is never read from an empty vector.
    const auto blit = [&](RECT at) {
        mPresenter->presents.clear();
        EXPECT_EQ(primary->Blt(&at, draw, nullptr, DDBLT_WAIT, nullptr), DD_OK);
        EXPECT_EQ(mPresenter->presents.size(), 1u);
        return mPresenter->presents.empty() ? RECT{-1, -1, -1, -1} : mPresenter->presents[0].changed;
    };
    EXPECT_EQ(blit(to), to);
    // The same picture at the same place changes nothing, so the changed rectangle is empty.
    EXPECT_EQ(blit(to), RECT{});
    // Source pixel (40, 70) lands at (40+10, 70+20) = (50, 90) in the primary, so only row 90 may
    // change, and across at most 16 pixels.
    picture[size_t{70} * 100 + 40] ^= 0x10;
    WritePixels(draw, picture);
    const RECT one = blit(to);
    EXPECT_TRUE(one.left <= 50 && one.right > 50 && one.top == 90 && one.bottom == 91)
        << one.left << "," << one.top << "," << one.right << "," << one.bottom;
    EXPECT_LE(one.right - one.left, 16);
    const std::vector<uint32_t> shown = ReadPixels(primary); // a lock: its holder may have written
    EXPECT_EQ(shown[size_t{90} * 1920 + 50], picture[size_t{70} * 100 + 40]);
    // After the lock the whole destination is shown again, although the picture is the same.
    EXPECT_EQ(blit(to), to);
    EXPECT_EQ(blit(to), RECT{});
    const RECT moved{11, 20, 111, 120};
    // One pixel to the right is another place, so all of the destination is shown.
    EXPECT_EQ(blit(moved), moved);
    // Parts of the picture at the same place, as a frame drawn in parts is
    // presented: each shows only what differs from what the window shows.
    const auto blitPart = [&](RECT from) {
        mPresenter->presents.clear();
        // Offset 11, 20 puts each part where the moved blit drew it.
        RECT at{from.left + 11, from.top + 20, from.right + 11, from.bottom + 20};
        EXPECT_EQ(primary->Blt(&at, draw, &from, DDBLT_WAIT, nullptr), DD_OK);
        EXPECT_EQ(mPresenter->presents.size(), 1u);
        return mPresenter->presents.empty() ? RECT{-1, -1, -1, -1} : mPresenter->presents[0].changed;
    };
    // This part matches what the window already shows, so nothing is shown.
    EXPECT_EQ(blitPart(RECT{0, 0, 30, 40}), RECT{});
    // Source pixel (60, 50) lands at (60+11, 50+20) = (71, 70), inside the part blitted next.
    picture[size_t{50} * 100 + 60] ^= 0x10;
    WritePixels(draw, picture);
    const RECT part = blitPart(RECT{40, 30, 90, 80});
    EXPECT_TRUE(part.left <= 71 && part.right > 71 && part.top == 70 && part.bottom == 71)
        << part.left << "," << part.top << "," << part.right << "," << part.bottom;
    EXPECT_LE(part.right - part.left, 16);
    // After the part blit, the whole picture matches what is shown, so again nothing changes.
    EXPECT_EQ(blitPart(RECT{0, 0, 100, 100}), RECT{});
    primary->Release();
    draw->Release();
}

// A frame presented in parts through the clipper's list: the blit writes
// only inside the listed rectangles, and the one presentation shows only what
// changed there, however far apart they lie.
TEST_F(DirectDrawObjectTest, AClipListCutsABlitIntoThePrimaryToItsRectangles)
{
    DirectDraw7 dd;
    IDirectDrawSurface7* primary = WindowedPrimary(dd);
    ASSERT_NE(primary, nullptr);
    // The window's client area is given as the whole 1920 by 1080 primary.
    mPresenter->clientRects[mWindow] = RECT{0, 0, 1920, 1080};
    IDirectDrawClipper* clipper = WindowClipper(dd, primary);
    ASSERT_NE(clipper, nullptr);
    IDirectDrawSurface7* draw = MakeSurface(dd.dd, 100, 100, DDrawFormat::X8R8G8B8);
    std::vector<uint32_t> picture(100 * 100, 0x00123456u);
    WritePixels(draw, picture);
    RECT to{10, 20, 110, 120};
    // The first blit fills the destination with the plain colour, so later changes stand out
    // against it.
    ASSERT_EQ(primary->Blt(&to, draw, nullptr, DDBLT_WAIT, nullptr), DD_OK);

    // Changes in both listed rectangles and one outside them.
    picture[size_t{5} * 100 + 5] = 0x00FF0000u;
    picture[size_t{90} * 100 + 90] = 0x0000FF00u;
    picture[size_t{50} * 100 + 50] = 0x000000FFu;
    WritePixels(draw, picture);
    const RECT listed[] = {RECT{10, 20, 30, 40}, RECT{90, 100, 110, 120}};
    // SetClipList refuses non-zero flags and a null list with a non-zero count.
    EXPECT_EQ(clipper->SetClipList(listed, 2, 1), DDERR_INVALIDPARAMS);
    EXPECT_EQ(clipper->SetClipList(nullptr, 2, 0), DDERR_INVALIDPARAMS);
    ASSERT_EQ(clipper->SetClipList(listed, 2, 0), DD_OK);
    mPresenter->presents.clear();
    ASSERT_EQ(primary->Blt(&to, draw, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    ASSERT_EQ(mPresenter->presents.size(), 1u);
    const RECT shown = mPresenter->presents[0].changed;
    // The recording presenter shows the rectangle around the parts.
    EXPECT_TRUE(shown.left <= 15 && shown.top == 25 && shown.right > 100 && shown.bottom == 111)
        << shown.left << "," << shown.top << "," << shown.right << "," << shown.bottom;
    std::vector<uint32_t> onScreen = ReadPixels(primary);
    EXPECT_EQ(onScreen[size_t{25} * 1920 + 15], 0x00FF0000u);
    EXPECT_EQ(onScreen[size_t{110} * 1920 + 100], 0x0000FF00u);
    EXPECT_EQ(onScreen[size_t{70} * 1920 + 60], 0x00123456u) << "outside the list nothing is written";

    // Without the list the whole blit goes through again.
    ASSERT_EQ(clipper->SetClipList(nullptr, 0, 0), DD_OK);
    ASSERT_EQ(primary->Blt(&to, draw, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    onScreen = ReadPixels(primary);
    // Without a list, the pixel outside the former rectangles is written at last.
    EXPECT_EQ(onScreen[size_t{70} * 1920 + 60], 0x000000FFu);
    clipper->Release();
    primary->Release();
    draw->Release();
}

// The window moved, and the next blit goes through a clip list of a few
// parts: the window, which now lies over another part of the primary, shows
// all of it, what lies between the parts too, and so shows what the primary
// holds again.
TEST_F(DirectDrawObjectTest, AfterTheWindowMovedABlitThroughAClipListShowsTheWholeWindow)
{
    DirectDraw7 dd;
    IDirectDrawSurface7* primary = WindowedPrimary(dd);
    ASSERT_NE(primary, nullptr);
    // The client area first matches the destination, so the first blit lands where the window is.
    mPresenter->clientRects[mWindow] = RECT{100, 50, 200, 150};
    IDirectDrawClipper* clipper = WindowClipper(dd, primary);
    ASSERT_NE(clipper, nullptr);
    IDirectDrawSurface7* draw = MakeSurface(dd.dd, 100, 100, DDrawFormat::X8R8G8B8);
    WritePixels(draw, std::vector<uint32_t>(100 * 100, 0x00123456u));
    RECT to{100, 50, 200, 150};
    ASSERT_EQ(primary->Blt(&to, draw, nullptr, DDBLT_WAIT, nullptr), DD_OK);

    // The window moves by 7 across and 5 down.
    const RECT client{107, 55, 207, 155};
    mPresenter->clientRects[mWindow] = client;
    // The box around the parts, as a frame drawn in parts is blitted.
    const RECT listed[] = {RECT{110, 60, 120, 70}, RECT{190, 140, 200, 150}};
    ASSERT_EQ(clipper->SetClipList(listed, 2, 0), DD_OK);
    RECT box{110, 60, 200, 150};
    // Box and source are both 90 by 90, and box minus from is (107, 55), the moved client's
    // origin, so the picture is placed as if drawn whole at the window.
    RECT from{3, 5, 93, 95};
    mPresenter->presents.clear();
    ASSERT_EQ(primary->Blt(&box, draw, &from, DDBLT_WAIT, nullptr), DD_OK);
    ASSERT_EQ(mPresenter->presents.size(), 1u);
    // Because the window moved, the whole client area is shown, not just the listed parts.
    EXPECT_EQ(mPresenter->presents[0].changed, client);

    // Where it stays, the parts alone are shown again.
    mPresenter->presents.clear();
    ASSERT_EQ(primary->Blt(&box, draw, &from, DDBLT_WAIT, nullptr), DD_OK);
    ASSERT_EQ(mPresenter->presents.size(), 1u);
    // At the same place the parts match what is shown, so the changed rectangle is empty.
    EXPECT_EQ(mPresenter->presents[0].changed, RECT{});
    clipper->Release();
    primary->Release();
    draw->Release();
}

TEST_F(DirectDrawObjectTest, QueryInterfaceBetweenVersionsAndNoDirect3D)
{
    // With Direct3D turned off, the IID_IDirect3D7 query below must fail.
    ChangeSettings([](DDrawSettings& s) { s.hasDirect3D = false; });
    IDirectDraw* first = nullptr;
    ASSERT_EQ(DirectDrawCreate(nullptr, &first, nullptr), DD_OK);
    IDirectDraw7* seventh = nullptr;
    ASSERT_EQ(first->QueryInterface(IID_IDirectDraw7, reinterpret_cast<void**>(&seventh)), DD_OK);
    // Both interfaces lead to one DirectDrawObject, and asking the version 7 interface for version
    // 1 returns the very pointer made first.
    EXPECT_EQ(DirectDrawObject::From(first), DirectDrawObject::From(seventh));
    IDirectDraw* again = nullptr;
    ASSERT_EQ(seventh->QueryInterface(IID_IDirectDraw, reinterpret_cast<void**>(&again)), DD_OK);
    EXPECT_EQ(again, first);
    // The out pointer starts non-null (its own address), so the check proves that E_NOINTERFACE
    // clears it.
    void* direct3D = &direct3D;
    EXPECT_EQ(seventh->QueryInterface(IID_IDirect3D7, &direct3D), E_NOINTERFACE);
    EXPECT_EQ(direct3D, nullptr);
    EXPECT_EQ(seventh->QueryInterface(IID_IDirectDraw, nullptr), DDERR_INVALIDPARAMS);
    // The object made by DirectDrawCreate and the two successful queries share one count of three,
    // so the releases go 2, 1, 0 whichever interface they go through.
    EXPECT_EQ(again->Release(), 2u);
    EXPECT_EQ(seventh->Release(), 1u);
    EXPECT_EQ(first->Release(), 0u);
}

TEST_F(DirectDrawObjectTest, MonitorFrequencyClippersPalettesAndTheGdiFlip)
{
    DirectDraw7 dd;
    // GetMonitorFrequency reports the presenter's frequency.
    mPresenter->frequency = 75;
    uint32_t hz = 0;
    ASSERT_EQ(dd->GetMonitorFrequency(&hz), DD_OK);
    EXPECT_EQ(hz, 75u);
    EXPECT_EQ(dd->GetMonitorFrequency(nullptr), DDERR_INVALIDPARAMS);
    // FlipToGDISurface succeeds even with no cooperative level and no flip chain.
    EXPECT_EQ(dd->FlipToGDISurface(), DD_OK);

    IDirectDrawClipper* clipper = nullptr;
    // A non-zero clipper flag is refused and leaves the out pointer null.
    EXPECT_EQ(dd->CreateClipper(1, &clipper, nullptr), DDERR_INVALIDPARAMS);
    EXPECT_EQ(clipper, nullptr);

    PALETTEENTRY entries[256];
    for (int i = 0; i < 256; ++i)
        entries[i] = PALETTEENTRY{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 3),
                                  static_cast<uint8_t>(i ^ 0x5A)};
    IDirectDrawPalette* palette = nullptr;
    // ALLOW256 without 8BIT is refused, and so is a null entry array.
    EXPECT_EQ(dd->CreatePalette(DDPCAPS_ALLOW256, entries, &palette, nullptr), DDERR_INVALIDPARAMS);
    EXPECT_EQ(dd->CreatePalette(DDPCAPS_8BIT, nullptr, &palette, nullptr), DDERR_INVALIDPARAMS);
    ASSERT_EQ(dd->CreatePalette(DDPCAPS_8BIT | DDPCAPS_ALLOW256 | DDPCAPS_ALPHA, entries, &palette, nullptr), DD_OK);
    entries[0].peRed = 99; // the palette keeps its own copy
    PALETTEENTRY back[256];
    ASSERT_EQ(palette->GetEntries(0, 0, 256, back), DD_OK);
    // i = 0 gave red 0, green 255, blue 0 and flags 0 ^ 0x5A; the flags come back unchanged with
    // DDPCAPS_ALPHA.
    EXPECT_EQ(back[0], (PALETTEENTRY{0, 255, 0, 0x5A}));
    for (int i = 1; i < 256; ++i)
        ASSERT_EQ(back[i], entries[i]) << i;
    PALETTEENTRY part[2];
    // Start 254 with count 2 reads the last two entries; start 255 with count 2 would run past
    // entry 255 and is refused, as is a null output array.
    ASSERT_EQ(palette->GetEntries(0, 254, 2, part), DD_OK);
    EXPECT_EQ(part[1], entries[255]);
    EXPECT_EQ(palette->GetEntries(0, 255, 2, part), DDERR_INVALIDPARAMS);
    EXPECT_EQ(palette->GetEntries(0, 0, 1, nullptr), DDERR_INVALIDPARAMS);
    palette->Release();
}

} // namespace
