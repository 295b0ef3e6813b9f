/*
 * Checks how DDInterface presents its draw surface: windowed blits to the primary surface at the
 * client origin, full-screen flips, dirty rectangles and separate parts, and the software cursor
 * that is saved, drawn, presented and put back. Each test sets the desktop format and brings the
 * display up through the fixture, writes pixels into the draw surface under a lock, places a
 * cursor by writing the display's fields, then calls Redraw or RedrawParts. Results are read from
 * the headless presenter's last frame and window pixels, and from the recorded DirectDraw call
 * log, which tests clear just before the call under test so that only its calls remain.
 */
#include "graphics/display/DDInterface.h"

#include "graphics/display/DDImage.h"
#include "graphics/display/DisplayTestSupport.h"
#include "graphics/display/FrameScene.h"
#include "graphics/types/Color.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Platform;
using DisplayTest::AsShown;
using DisplayTest::CallsOf;
using DisplayTest::MakeImage;
using DisplayTest::ReadSurface;
using Tandry::Rect;

// Opaque red in ARGB; in 32-bit modes tests compare window pixels with it directly, while 16-bit
// modes need ShownColor.
constexpr uint32_t kRed = 0xFFFF0000;

// Passes a one-colour list through AsShown and takes its only entry, giving the value the window
// holds for that colour at the display's current depth.
uint32_t ShownColor(const Tandry::DDInterface& display, uint32_t argb)
{
    return AsShown(display, {argb}).front();
}

class Present : public DisplayTest::DisplayFixture {
protected:
    // The desktop format is set before the display is made, and init must return zero; a failure
    // stops only this helper, not the calling test.
    void Up(DDrawFormat format, bool windowed)
    {
        SetDesktopFormat(format);
        MakeDisplay();
        ASSERT_EQ(windowed ? InitWindowed() : InitFullScreen(), 0);
    }

    // Rewrites every pixel of the draw surface in place: word(x, y, old) is
    // the new pixel, cut to the surface's depth. Returns the new frame.
    template <class Word>
    std::vector<uint32_t> RewriteDrawSurface(const Word& word)
    {
        // dwSize must be filled in before Lock, which fills the rest of the description.
        DDSURFACEDESC desc;
        desc.dwSize = sizeof(desc);
        EXPECT_EQ(mDisplay->mDrawSurface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
        // Only 16-bit and 32-bit layouts are handled; any other depth is written as 32-bit words.
        const bool sixteen = desc.ddpfPixelFormat.dwRGBBitCount == 16;
        auto* row = static_cast<uint8_t*>(desc.lpSurface);
        // Rows advance by lPitch rather than width times pixel size, since the pitch may include
        // padding.
        for (uint32_t y = 0; y < desc.dwHeight; ++y, row += desc.lPitch) {
            for (uint32_t x = 0; x < desc.dwWidth; ++x) {
                if (sixteen) {
                    uint16_t& pixel = reinterpret_cast<uint16_t*>(row)[x];
                    pixel = static_cast<uint16_t>(word(x, y, pixel));
                } else {
                    uint32_t& pixel = reinterpret_cast<uint32_t*>(row)[x];
                    // The top byte is cleared so 32-bit pixels carry only the 24 colour bits the
                    // window shows.
                    pixel = word(x, y, pixel) & 0xFFFFFFu;
                }
            }
        }
        mDisplay->mDrawSurface->Unlock(nullptr);
        // The frame is read back after Unlock, so it holds the values as the surface stores them.
        return ReadSurface(mDisplay->mDrawSurface);
    }

    // A frame whose every pixel differs from its neighbours; returns it as
    // the window should show it.
    std::vector<uint32_t> DrawPattern()
    {
        // The row term is mixed in with XOR, so pixels in different rows of the same column differ
        // too; in 16-bit modes only the low 16 bits of the word are kept.
        return RewriteDrawSurface([](uint32_t x, uint32_t y, uint32_t) { return (x * 2654435761u) ^ (y * 40503u); });
    }

    std::vector<uint32_t> Shown() { return Presenter().GetLastFrame().pixels; }

    // Every pixel of the draw surface changes; returns the new frame.
    std::vector<uint32_t> InvertDrawSurface()
    {
        // XOR with the low 24 bits flips every colour bit, and in 16-bit modes every bit of the
        // kept 16; applying it twice gives back the first frame.
        return RewriteDrawSurface([](uint32_t, uint32_t, uint32_t old) { return old ^ 0x00FFFFFFu; });
    }

    // The pixels the window shows otherwise than frame, and the first of them.
    std::string ShownDifferently(const std::vector<uint32_t>& frame)
    {
        const std::vector<uint32_t> shown = Shown();
        if (shown.size() != frame.size())
            return "a window of another size";
        size_t differ = 0;
        size_t first = 0;
        for (size_t i = 0; i < frame.size(); ++i) {
            // The post-increment counts every mismatch but records the index only for the first.
            if (shown[i] != frame[i] && differ++ == 0)
                first = i;
        }
        // An empty result means the window matches frame exactly, which is why tests compare
        // against "".
        if (differ == 0)
            return {};
        // The index is turned into x and y assuming rows 1024 pixels wide, the size these tests
        // bring the display up at.
        return std::to_string(differ) + " pixels, the first at " + std::to_string(first % 1024) + "," +
               std::to_string(first / 1024);
    }

    // An opaque square cursor picture.
    void SetCursor(int size, uint32_t color)
    {
        // mCursor owns the picture; the display is given only its address.
        mCursor = MakeImage(size, size, std::vector<uint32_t>(static_cast<size_t>(size) * size, color));
        mDisplay->SetCursorImage(mCursor.get());
    }

    void MoveCursor(int x, int y)
    {
        // Writes the position straight into the display without presenting; it takes effect at the
        // next Redraw or RedrawParts.
        mDisplay->mCursorX = x;
        mDisplay->mCursorY = y;
    }

    // A red 32 x 32 cursor at (100, 100), presented with the whole frame.
    void ShowCursorWithTheFrame()
    {
        SetCursor(32, kRed);
        MoveCursor(100, 100);
        ASSERT_TRUE(mDisplay->Redraw(nullptr));
        // (90, 90) lies inside the 32 x 32 square centred on (100, 100), which covers 84 to 115;
        // callers wrap this helper in ASSERT_NO_FATAL_FAILURE so a failed precondition stops the
        // test.
        ASSERT_EQ(Presenter().GetWindowPixel(90, 90), kRed);
    }

    std::unique_ptr<Tandry::MemoryImage> mCursor;
};

TEST_F(Present, NothingBeforeASuccessfulInit)
{
    // Before init, Redraw must fail without issuing a single DirectDraw call.
    MakeDisplay();
    EXPECT_FALSE(mDisplay->Redraw(nullptr));
    EXPECT_TRUE(CallLog().empty());

    // An init that fails partway, here at clipper creation, must leave Redraw just as inert.
    Inject({DDrawOp::CreateClipper, DSERR_GENERIC});
    ASSERT_NE(InitWindowed(), 0);
    // The log is cleared so only calls made by Redraw are checked.
    DDrawRuntime::Get().ClearCallLog();
    EXPECT_FALSE(mDisplay->Redraw(nullptr));
    EXPECT_TRUE(CallLog().empty());
    EXPECT_EQ(Presenter().GetPresentCount(), 0u);
}

TEST_F(Present, WindowedShowsTheDrawSurface)
{
    for (DDrawFormat format : {DDrawFormat::X8R8G8B8, DDrawFormat::R5G6B5}) {
        SCOPED_TRACE(static_cast<int>(format));
        // Restart gives each format a fresh display, so no state carries over between iterations.
        Restart();
        Up(format, true);
        const std::vector<uint32_t> frame = DrawPattern();
        const uint32_t before = Presenter().GetPresentCount();
        ASSERT_TRUE(mDisplay->Redraw(nullptr));
        // One Redraw must present exactly once.
        EXPECT_EQ(Presenter().GetPresentCount(), before + 1);
        EXPECT_EQ(Shown(), frame);
    }
}

TEST_F(Present, ADirtyRectangleIsPresentedAtTheClientOrigin)
{
    Up(DDrawFormat::X8R8G8B8, true);
    // The first frame after set-up is presented whole whatever changed.
    ASSERT_TRUE(mDisplay->Redraw(nullptr));
    DDrawRuntime::Get().ClearCallLog();
    // Rect is x, y, width, height: the source becomes {10, 20, 40, 60}, and the client origin
    // (448, 156) shifts it to {458, 176, 488, 216} on the primary surface.
    Rect dirty(10, 20, 30, 40);
    ASSERT_TRUE(mDisplay->Redraw(&dirty));
    const std::vector<DDrawCall> blits = CallsOf(CallLog(), DDrawOp::Blt);
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0].caps & DDSCAPS_PRIMARYSURFACE, DDSCAPS_PRIMARYSURFACE);
    EXPECT_EQ(blits[0].destRect, (RECT{458, 176, 488, 216}));
    EXPECT_EQ(blits[0].sourceRect, (RECT{10, 20, 40, 60}));
    EXPECT_EQ(blits[0].flags, DDBLT_WAIT);
    // The draw surface is locked and unlocked once before presenting.
    const std::vector<DDrawCall> locks = CallsOf(CallLog(), DDrawOp::Lock);
    ASSERT_EQ(locks.size(), 1u);
    EXPECT_EQ(locks[0].flags, DDLOCK_WAIT | DDLOCK_READONLY);
}

TEST_F(Present, WithoutACursorImageNoCursorSurfaceIsTouched)
{
    Up(DDrawFormat::X8R8G8B8, true);
    MoveCursor(100, 100);
    DDrawRuntime::Get().ClearCallLog();
    ASSERT_TRUE(mDisplay->Redraw(nullptr));
    for (const DDrawCall& call : CallLog()) {
        // Without a cursor picture only the frame's lock, unlock and blit may appear; any cursor
        // save or restore would add other blits or surfaces.
        EXPECT_TRUE(call.op == DDrawOp::Lock || call.op == DDrawOp::Unlock || call.op == DDrawOp::Blt)
            << DDrawOpName(call.op);
        if (call.op == DDrawOp::Blt) {
            EXPECT_TRUE(call.caps & DDSCAPS_PRIMARYSURFACE);
        }
    }
    // The cursor area must not be left marked as saved when nothing was drawn.
    EXPECT_FALSE(mDisplay->mCursorAreaSaved);
}

TEST_F(Present, ACursorNearTheCornerIsCutToThePresentation)
{
    Up(DDrawFormat::X8R8G8B8, true);
    SetCursor(32, kRed);
    // The 128 x 128 area around (40, 40) would start at (-24, -24); cut to the surface it spans 0
    // to 104, and its first 24 rows and columns in the save area stay unused.
    MoveCursor(40, 40);
    DDrawRuntime::Get().ClearCallLog();
    ASSERT_TRUE(mDisplay->Redraw(nullptr));
    EXPECT_EQ(mDisplay->mCursorDrawnX.load(), 40);
    const std::vector<DDrawCall> blits = CallsOf(CallLog(), DDrawOp::Blt);
    // At least three blits: save the area, present, restore it.
    ASSERT_GE(blits.size(), 3u);
    // Saved from the draw surface into the old area, presented, put back.
    EXPECT_EQ(blits.front().destRect, (RECT{24, 24, 128, 128}));
    EXPECT_EQ(blits.front().sourceRect, (RECT{0, 0, 104, 104}));
    EXPECT_EQ(blits.back().destRect, (RECT{0, 0, 104, 104}));
    EXPECT_EQ(blits.back().sourceRect, (RECT{24, 24, 128, 128}));
    // Restoring clears the saved flag, so the next frame starts with a draw surface free of the
    // cursor.
    EXPECT_FALSE(mDisplay->mCursorAreaSaved);
}

TEST_F(Present, TheCursorIsShownAndTheFrameKeptClean)
{
    for (DDrawFormat format : {DDrawFormat::X8R8G8B8, DDrawFormat::R5G6B5}) {
        SCOPED_TRACE(static_cast<int>(format));
        Restart();
        Up(format, true);
        const std::vector<uint32_t> frame = DrawPattern();
        SetCursor(32, kRed);
        MoveCursor(100, 100);
        ASSERT_TRUE(mDisplay->Redraw(nullptr));
        const auto& shown = Presenter();
        // In 16-bit modes red comes back converted, so the expected value is taken through
        // ShownColor.
        const uint32_t red = ShownColor(*mDisplay, kRed);
        // Centred on the position: the top-left corner lands at (84, 84).
        EXPECT_EQ(shown.GetWindowPixel(84, 84), red);
        EXPECT_EQ(shown.GetWindowPixel(115, 115), red);
        // Pixels one step outside the square show the frame, so the cursor is exactly 32 pixels
        // wide.
        EXPECT_EQ(shown.GetWindowPixel(83, 84), frame[84 * 1024 + 83]);
        EXPECT_EQ(shown.GetWindowPixel(116, 115), frame[115 * 1024 + 116]);
        // The cursor was drawn only for presentation; the draw surface is back to the pattern.
        EXPECT_EQ(ReadSurface(mDisplay->mDrawSurface), frame);
    }
}

// A frame drawn in one small part, far from the cursor that moved: the
// presentation still takes the cursor from its old place to its new one.
TEST_F(Present, ADirtyRectangleAlsoPresentsWhereTheCursorWasAndIs)
{
    Up(DDrawFormat::X8R8G8B8, true);
    const std::vector<uint32_t> frame = DrawPattern();
    ASSERT_NO_FATAL_FAILURE(ShowCursorWithTheFrame());
    MoveCursor(500, 400);
    Rect dirty(700, 600, 10, 10);
    ASSERT_TRUE(mDisplay->Redraw(&dirty));
    // (90, 90) lies in the old cursor square, well away from the dirty rectangle at (700, 600), so
    // it shows the frame only if the old cursor area was presented too.
    EXPECT_EQ(Presenter().GetWindowPixel(90, 90), frame[90 * 1024 + 90]);
    // The new square centred on (500, 400) spans 484 to 515, so (490, 390) is inside it.
    EXPECT_EQ(Presenter().GetWindowPixel(490, 390), kRed);
    EXPECT_EQ(ReadSurface(mDisplay->mDrawSurface), frame);
}

// A frame drawn in parts far apart: the window shows the new picture inside
// each part, keeps what it showed between them, and the cursor still moves.
TEST_F(Present, PartsPresentOnlyThemselvesAndTheCursor)
{
    Up(DDrawFormat::X8R8G8B8, true);
    const std::vector<uint32_t> first = DrawPattern();
    ASSERT_NO_FATAL_FAILURE(ShowCursorWithTheFrame());
    InvertDrawSurface();
    MoveCursor(500, 400);
    // The parts cover x 10 to 39, y 20 to 59, and x 900 to 919, y 700 to 709; (919, 709) is the
    // last pixel of the second.
    const std::vector<Rect> parts{Rect(10, 20, 30, 40), Rect(900, 700, 20, 10)};
    ASSERT_TRUE(mDisplay->RedrawParts(parts));
    const auto at = [&first](int x, int y) { return first[static_cast<size_t>(y) * 1024 + x]; };
    EXPECT_EQ(Presenter().GetWindowPixel(15, 25), at(15, 25) ^ 0xFFFFFFu);
    EXPECT_EQ(Presenter().GetWindowPixel(919, 709), at(919, 709) ^ 0xFFFFFFu);
    // The window keeps the first frame anywhere outside the parts and the cursor areas, even
    // though the draw surface was inverted everywhere.
    EXPECT_EQ(Presenter().GetWindowPixel(400, 300), at(400, 300)) << "between the parts nothing was shown";
    EXPECT_EQ(Presenter().GetWindowPixel(45, 25), at(45, 25)) << "beside a part nothing was shown";
    // The old cursor area is presented from the inverted draw surface, not from the first frame.
    EXPECT_EQ(Presenter().GetWindowPixel(90, 90), at(90, 90) ^ 0xFFFFFFu) << "where the cursor was";
    EXPECT_EQ(Presenter().GetWindowPixel(490, 390), kRed);
}

// The window moved between two frames: the second, drawn in parts far apart,
// is presented whole, since the window no longer shows the first where it
// was presented.
TEST_F(Present, AfterTheWindowMovedTheNextFrameIsPresentedWhole)
{
    Up(DDrawFormat::X8R8G8B8, true);
    DrawPattern();
    ASSERT_TRUE(mDisplay->Redraw(nullptr));
    // Moves the window by (7, 5) from the client origin the other tests rely on, so what it showed
    // no longer lines up.
    ASSERT_TRUE(mPlatform->Windows().MoveWindow(mWindow, 448 + 7, 156 + 5, 1024, 768));
    const std::vector<uint32_t> second = InvertDrawSurface();
    ASSERT_TRUE(mDisplay->RedrawParts({Rect(10, 20, 30, 40), Rect(900, 700, 20, 10)}));
    const auto at = [&second](int x, int y) { return second[static_cast<size_t>(y) * 1024 + x]; };
    EXPECT_EQ(Presenter().GetWindowPixel(15, 25), at(15, 25)) << "inside a part";
    EXPECT_EQ(Presenter().GetWindowPixel(400, 300), at(400, 300)) << "between the parts";
    EXPECT_EQ(Presenter().GetWindowPixel(1000, 5), at(1000, 5)) << "outside their box";
    // The whole window matches the second frame, not just the parts.
    EXPECT_EQ(ShownDifferently(second), "");

    // At the same place again, parts are enough.
    const std::vector<uint32_t> third = InvertDrawSurface();
    ASSERT_TRUE(mDisplay->RedrawParts({Rect(10, 20, 30, 40)}));
    EXPECT_EQ(Presenter().GetWindowPixel(15, 25), third[25 * 1024 + 15]);
    // Back at a steady place, only the part is presented and (400, 300) keeps the second frame.
    EXPECT_EQ(Presenter().GetWindowPixel(400, 300), at(400, 300));
}

// A software cursor taken away while frames are drawn in small parts elsewhere:
// the next frame takes it off the window.
TEST_F(Present, ACursorTakenAwayLeavesWithTheNextFrameDrawnInParts)
{
    Up(DDrawFormat::X8R8G8B8, true);
    const std::vector<uint32_t> frame = DrawPattern();
    ASSERT_NO_FATAL_FAILURE(ShowCursorWithTheFrame());
    // Returns true because the picture changed from the red square to none.
    EXPECT_TRUE(mDisplay->SetCursorImage(nullptr));
    ASSERT_TRUE(mDisplay->RedrawParts({Rect(700, 600, 10, 10)}));
    EXPECT_EQ(Presenter().GetWindowPixel(90, 90), frame[90 * 1024 + 90]) << "where the cursor was";
    // With the cursor gone, the whole window equals the frame drawn before it.
    EXPECT_EQ(ShownDifferently(frame), "");
}

// Something outside the display changed what the window shows: the next
// frame is presented whole, and the one after it in parts again.
TEST_F(Present, AFrameTheWindowMayNoLongerShowIsPresentedWholeNextTime)
{
    Up(DDrawFormat::X8R8G8B8, true);
    DrawPattern();
    ASSERT_TRUE(mDisplay->Redraw(nullptr));
    const std::vector<uint32_t> second = InvertDrawSurface();
    // Tells the display that the window may no longer show what was last presented.
    mDisplay->ForgetShownFrame();
    ASSERT_TRUE(mDisplay->RedrawParts({Rect(10, 20, 30, 40)}));
    EXPECT_EQ(ShownDifferently(second), "");
    InvertDrawSurface();
    ASSERT_TRUE(mDisplay->RedrawParts({Rect(10, 20, 30, 40)}));
    // The following frame is presented only in its part, so outside it the window still shows the
    // second frame.
    EXPECT_EQ(Presenter().GetWindowPixel(400, 300), second[300 * 1024 + 400]) << "outside the part";
}

TEST_F(Present, ALargeCursorLeavesNoTrace)
{
    Up(DDrawFormat::X8R8G8B8, true);
    const std::vector<uint32_t> frame = DrawPattern();
    SetCursor(200, kRed);
    MoveCursor(300, 300);
    // A 200-pixel picture centred on (300, 300) would cover 200 to 399; it is cut to the 128 x 128
    // area, 236 to 363.
    ASSERT_TRUE(mDisplay->Redraw(nullptr));
    // Cut to the 128 x 128 area around the position.
    EXPECT_EQ(Presenter().GetWindowPixel(236, 236), kRed);
    EXPECT_EQ(Presenter().GetWindowPixel(363, 363), kRed);
    // Pixels just outside the cut area, at 235 and 364, show the frame.
    EXPECT_EQ(Presenter().GetWindowPixel(235, 300), frame[300 * 1024 + 235]);
    EXPECT_EQ(Presenter().GetWindowPixel(364, 300), frame[300 * 1024 + 364]);
    EXPECT_EQ(ReadSurface(mDisplay->mDrawSurface), frame);
}

TEST_F(Present, WithTheScreenInVideoMemoryTheCursorIsComposed)
{
    Up(DDrawFormat::X8R8G8B8, true);
    mDisplay->SetScreenInVideoMemory(true);
    ASSERT_TRUE(mDisplay->mScreenInVideoMemory);
    // With the screen in video memory the secondary surface is what gets presented, so the
    // expected frame is read from it.
    const std::vector<uint32_t> screen = ReadSurface(mDisplay->mSecondarySurface);
    SetCursor(32, kRed);
    MoveCursor(100, 100);
    ASSERT_TRUE(mDisplay->Redraw(nullptr));
    EXPECT_EQ(Presenter().GetWindowPixel(84, 84), kRed);
    EXPECT_EQ(Presenter().GetWindowPixel(83, 84), screen[84 * 1024 + 83]);
    // The cursor is composed only into the presented picture; the secondary surface is left as it
    // was.
    EXPECT_EQ(ReadSurface(mDisplay->mSecondarySurface), screen);
}

TEST_F(Present, FullScreenFlipsTheFrameWithTheCursor)
{
    for (DDrawFormat mode16 : {DDrawFormat::R5G6B5, DDrawFormat::X1R5G5B5}) {
        SCOPED_TRACE(static_cast<int>(mode16));
        Restart();
        // The desktop stays 32-bit while the 16-bit mode format varies, covering both 16-bit
        // layouts in full screen.
        DDrawSettings settings = Settings();
        settings.mode16Format = mode16;
        SetSettings(settings);
        Up(DDrawFormat::X8R8G8B8, false);
        std::vector<uint32_t> frame = DrawPattern();
        SetCursor(32, kRed);
        MoveCursor(100, 100);
        DDrawRuntime::Get().ClearCallLog();
        ASSERT_TRUE(mDisplay->Redraw(nullptr));
        // A full-screen frame is presented with exactly one flip.
        EXPECT_EQ(CallsOf(CallLog(), DDrawOp::Flip).size(), 1u);
        const Platform::HeadlessPresenter::Frame shown = Presenter().GetLastFrame();
        ASSERT_EQ(shown.width, 1024u);
        ASSERT_EQ(shown.height, 768u);
        // The expected frame is the pattern with the 32 x 32 square from 84 to 115 replaced by red
        // as the mode shows it.
        for (int y = 84; y < 116; ++y) {
            for (int x = 84; x < 116; ++x)
                frame[static_cast<size_t>(y) * 1024 + x] = ShownColor(*mDisplay, kRed);
        }
        EXPECT_EQ(shown.pixels, frame);
        // The back buffer does not keep the cursor.
        EXPECT_EQ(ReadSurface(mDisplay->mSecondarySurface)[100 * 1024 + 100],
                  ReadSurface(mDisplay->mDrawSurface)[100 * 1024 + 100]);
    }
}

TEST_F(Present, FullScreenUnderASystemDialogBlitsWithoutTheCursor)
{
    Up(DDrawFormat::X8R8G8B8, false);
    const std::vector<uint32_t> frame = DrawPattern();
    SetCursor(32, kRed);
    MoveCursor(100, 100);
    // With a system popup showing, a flip would cover it, so the frame is blitted to the primary
    // surface instead.
    mHost.settings.systemPopupShowing = true;
    DDrawRuntime::Get().ClearCallLog();
    ASSERT_TRUE(mDisplay->Redraw(nullptr));
    EXPECT_TRUE(CallsOf(CallLog(), DDrawOp::Flip).empty());
    const std::vector<DDrawCall> blits = CallsOf(CallLog(), DDrawOp::Blt);
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_TRUE(blits[0].caps & DDSCAPS_PRIMARYSURFACE);
    // The blitted frame has no cursor drawn into it.
    EXPECT_EQ(Presenter().GetLastFrame().pixels, frame);
}

TEST_F(Present, FailuresAreReportedWithTheirOperation)
{
    struct Case {
        const char* name;
        bool windowed;
        bool popup;
        DDrawFault fault;
        std::string text;
    };
    // The error text names the mode, and in full screen also the operation, followed by the
    // DirectDraw error name.
    const Case cases[] = {
        {"windowed blit", true, false, {DDrawOp::Blt, DDERR_SURFACELOST, 1, DDSCAPS_PRIMARYSURFACE},
         "Redraw Windowed: DDERR_SURFACELOST"},
        {"flip", false, false, {DDrawOp::Flip, DDERR_SURFACELOST}, "Redraw FullScreen Flip: DDERR_SURFACELOST"},
        {"full-screen blit", false, true, {DDrawOp::Blt, DDERR_SURFACELOST, 1, DDSCAPS_PRIMARYSURFACE},
         "Redraw FullScreen Blt: DDERR_SURFACELOST"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Restart();
        Up(DDrawFormat::X8R8G8B8, c.windowed);
        // The popup flag picks the full-screen blit path instead of the flip.
        mHost.settings.systemPopupShowing = c.popup;
        Inject(c.fault);
        EXPECT_FALSE(mDisplay->Redraw(nullptr));
        EXPECT_EQ(mDisplay->mErrorText, c.text);
        // The next presentation works again.
        EXPECT_TRUE(mDisplay->Redraw(nullptr));
    }
}

TEST_F(Present, ADirect3DErrorEnds3D)
{
    Up(DDrawFormat::X8R8G8B8, true);
    mDisplay->mIs3D = true;
    // While no Direct3D error text is set, 3D presentation works and 3D stays on.
    EXPECT_TRUE(mDisplay->Redraw(nullptr));
    EXPECT_TRUE(mDisplay->mIs3D);
    Tandry::gD3DErrorText = "DrawPrimitive: D3DERR_INVALIDCALL";
    DDrawRuntime::Get().ClearCallLog();
    // Once gD3DErrorText holds text, Redraw fails before any DirectDraw call and turns 3D off.
    EXPECT_FALSE(mDisplay->Redraw(nullptr));
    EXPECT_FALSE(mDisplay->mIs3D);
    EXPECT_TRUE(CallLog().empty());
}

TEST_F(Present, SetCursorImageTellsWhetherItChanged)
{
    MakeDisplay();
    auto picture = MakeImage(1, 1, {kRed});
    EXPECT_TRUE(mDisplay->SetCursorImage(picture.get()));
    // Setting the same picture again reports no change; nullptr counts as a value of its own in
    // the same way.
    EXPECT_FALSE(mDisplay->SetCursorImage(picture.get()));
    EXPECT_TRUE(mDisplay->SetCursorImage(nullptr));
    EXPECT_FALSE(mDisplay->SetCursorImage(nullptr));
}

TEST_F(Present, FramesDrawnThroughGraphicsReachTheWindow)
{
    for (const DisplayTest::FrameCase& c : DisplayTest::kFrameCases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.desktop) << (c.windowed ? " windowed" : " full"));
        Restart();
        // Each case sets the full-screen depth for its mode before the display is brought up.
        mHost.settings.fullScreenBits = c.FullScreenBits();
        Up(c.desktop, c.windowed);
        DisplayTest::FrameScene scene;
        scene.Draw(*mDisplay);
        ASSERT_TRUE(mDisplay->Redraw(nullptr));
        const Platform::HeadlessPresenter::Frame shown = Presenter().GetLastFrame();
        ASSERT_EQ(shown.width, 1024u);
        // The scene's expected colours pass through AsShown, so depth conversion is applied before
        // comparing.
        EXPECT_TRUE(shown.pixels == AsShown(*mDisplay, scene.Expected()));
        // The display is left with no cursor picture at the end of each iteration.
        mDisplay->SetCursorImage(nullptr);
    }
}

} // namespace
