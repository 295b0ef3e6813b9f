// The developer overlays: how their images are made and drawn, the mouse and
// demo-time texts, where the draw pass puts the images on the real headless
// display, and that the application's end deletes them before its display.
#include "DebugKeyTestSupport.h"
#include "DisplayAppFixture.h"
#include "app/AppFactories.h"
#include "app/DebugOverlays.h"
#include "app/OverlayDrawing.h"
#include "app/TandryAppBase.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/DDImage.h"
#include "graphics/display/DDInterface.h"
#include "platform/ddraw/DDrawRuntime.h"
#include "platform/headless/HeadlessPresenter.h"
#include "util/CritSectLock.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace {

using DebugKeyTest::ExpectedOverlay;
using DebugKeyTest::Picture;
using DebugKeyTest::KeyFixture;

// Takes the display lock before reading mMemoryImages, so the count cannot race a draw pass on the
// loading or main thread; the tests compare it before and after a call to see whether a new image
// was registered with the application.
size_t ImageCount(Tandry::TandryAppBase& app)
{
    Tandry::CritSectLock lock(app.GetDisplayLock());
    return app.mMemoryImages.size();
}

using Overlays = KeyFixture;

TEST_F(Overlays, TheFirstCallMakesThePreparedImageAndLaterCallsReuseIt)
{
    // The fixture starts with no overlays at all; the first drawing call is what brings them into
    // being.
    ASSERT_EQ(Tandry::FindDebugOverlays(), nullptr);
    const size_t imagesBefore = ImageCount(*mApp);
    // The first mouse call creates the overlays and their shared image: 50 pixels wide and the
    // font's height plus 4 tall, registered as one more memory image.
    Tandry::DrawMousePosOverlay(1, 2);
    Tandry::DebugOverlays* overlays = Tandry::FindDebugOverlays();
    ASSERT_NE(overlays, nullptr);
    Tandry::DDImage* image = overlays->debugImage;
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mWidth, 50);
    EXPECT_EQ(image->mHeight, DebugKeyTest::kFontPixels + 4);
    EXPECT_TRUE(image->mVolatile);
    EXPECT_TRUE(image->mForced);
    EXPECT_FALSE(image->mHasTrans);
    EXPECT_FALSE(image->mHasAlpha);
    EXPECT_TRUE(image->mWantSurface);
    EXPECT_FALSE(image->mWantDiscard);
    EXPECT_EQ(ImageCount(*mApp), imagesBefore + 1);
    EXPECT_EQ(overlays->demoTimeImage, nullptr);

    // The frame-rate overlay shares the image; the demo time has its own.
    Tandry::DrawFpsOverlay();
    // Neither the frame-rate call nor a second mouse call makes another image; both draw into the
    // one kept in debugImage.
    Tandry::DrawMousePosOverlay(3, 4);
    EXPECT_EQ(overlays->debugImage, image);
    EXPECT_EQ(ImageCount(*mApp), imagesBefore + 1);
    // The demo time gets a second image of its own, so the count rises to two above the start.
    Tandry::DrawDemoTimeOverlay();
    ASSERT_NE(overlays->demoTimeImage, nullptr);
    EXPECT_NE(overlays->demoTimeImage, image);
    EXPECT_EQ(ImageCount(*mApp), imagesBefore + 2);
}

TEST_F(Overlays, TheMouseOverlayDrawsItsTextOnEveryCall)
{
    Tandry::DrawMousePosOverlay(-5, 700);
    Tandry::DDImage& image = *Tandry::FindDebugOverlays()->debugImage;
    // Each call with the same text still bumps mChangeCount by exactly one, so the mouse overlay
    // never skips an unchanged text.
    const int changes = image.mChangeCount;
    for (int i = 1; i <= 3; ++i) {
        Tandry::DrawMousePosOverlay(-5, 700);
        EXPECT_EQ(image.mChangeCount, changes + i);
    }
    EXPECT_EQ(Tandry::FindDebugOverlays()->debugText, "-5,700");
}

TEST_F(Overlays, TheDemoTimeShowsThePlaybackLeftAtItsPace)
{
    // Worked case: 1234 remaining updates times 10 ms is 12340 ms, shown as whole seconds, so
    // "00:00:12".
    mApp->mFrameTimeMs = 10;
    mApp->mUpdateCount = 500;
    mApp->mDemoEndUpdate = 500 + 1234;
    mApp->mDemoSpeed = 1.0;
    Tandry::DrawDemoTimeOverlay();
    Tandry::DebugOverlays& overlays = *Tandry::FindDebugOverlays();
    Tandry::DDImage& image = *overlays.demoTimeImage;
    EXPECT_EQ(overlays.demoTimeText, "00:00:12");

    // At double speed a redraw is due every 500 ms.
    mApp->mDemoSpeed = 2.0;
    // 360000 updates times 10 ms is 3,600,000 ms, one hour; speed does not shorten the shown time,
    // it only sets how often the text is redrawn.
    mApp->mDemoEndUpdate = 500 + 360000;
    const int changes = image.mChangeCount;
    // At speed 2, 499 ms is too soon: the text and change count stay as they were.
    Clock().Advance(499);
    Tandry::DrawDemoTimeOverlay();
    EXPECT_EQ(overlays.demoTimeText, "00:00:12");
    EXPECT_EQ(image.mChangeCount, changes);
    // The 500th millisecond makes the redraw due, so the new hour text appears and the image
    // changes once.
    Clock().Advance(1);
    Tandry::DrawDemoTimeOverlay();
    EXPECT_EQ(overlays.demoTimeText, "01:00:00");
    EXPECT_EQ(image.mChangeCount, changes + 1);

    struct Case {
        int endUpdate;
        int updateCount;
        int frameTimeMs;
        const char* shown;
    };
    // Each case advances 500 ms, enough at speed 2 for a redraw; the shown text is clamped at zero
    // and computed beyond int range.
    const Case cases[] = {
        {100, 200, 10, "00:00:00"},              // past the demo's end
        {6100, 0, 10, "00:01:01"},               //
        {INT_MAX, INT_MIN, 10, "11930:27:52"},   // a rest past the int range
        {INT_MIN, INT_MAX, INT_MAX, "00:00:00"}, // far past the end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        mApp->mDemoEndUpdate = c.endUpdate;
        mApp->mUpdateCount = c.updateCount;
        mApp->mFrameTimeMs = c.frameTimeMs;
        Clock().Advance(500);
        Tandry::DrawDemoTimeOverlay();
        EXPECT_EQ(overlays.demoTimeText, c.shown);
    }

    // A stopped demo keeps its text however long it waits.
    const std::string kept = overlays.demoTimeText;
    const int keptChanges = image.mChangeCount;
    // A speed of zero or below never makes a redraw due, even after 5000 ms and a new end, so
    // neither the text nor the change count moves.
    for (double speed : {0.0, -1.0}) {
        mApp->mDemoSpeed = speed;
        mApp->mDemoEndUpdate = 1000000;
        mApp->mUpdateCount = 0;
        Clock().Advance(5000);
        Tandry::DrawDemoTimeOverlay();
        EXPECT_EQ(overlays.demoTimeText, kept);
        EXPECT_EQ(image.mChangeCount, keptChanges);
    }
}

TEST_F(Overlays, TheFirstDemoTimeCallDrawsEvenWhileTheDemoStands)
{
    // With the demo standing, 6000 updates times 10 ms gives 60000 ms, "00:01:00", drawn because
    // no text exists yet.
    mApp->mDemoSpeed = 0;
    mApp->mFrameTimeMs = 10;
    mApp->mDemoEndUpdate = mApp->mUpdateCount + 6000;
    Tandry::DrawDemoTimeOverlay();
    Tandry::DebugOverlays& overlays = *Tandry::FindDebugOverlays();
    EXPECT_EQ(overlays.demoTimeText, "00:01:00");
    // Remaining time now zero, but the standing demo keeps the first text even after 10 seconds.
    mApp->mDemoEndUpdate = mApp->mUpdateCount;
    Clock().Advance(10000);
    Tandry::DrawDemoTimeOverlay();
    EXPECT_EQ(overlays.demoTimeText, "00:01:00");
}

// The real headless display, with a widget painting the whole screen red.
class OverlayDisplay : public AppTest::DisplayAppFixture {
protected:
    using App = DebugKeyTest::NamedApp;

    // Fills its whole area red, so any non-red pixel in the corner can only come from an overlay.
    class RedScreen : public Tandry::Widget {
    public:
        void Draw(Tandry::Graphics* g) override
        {
            g->SetColor(Tandry::Color(255, 0, 0));
            g->FillRect(0, 0, width, height);
        }
    };

    // The dynamic_cast to a reference throws std::bad_cast if the platform's presenter is not the
    // headless one.
    Platform::HeadlessPresenter& Presenter()
    {
        return dynamic_cast<Platform::HeadlessPresenter&>(mPlatform->GetPresenter());
    }

    // The shown frame's pixels in the rectangle, without alpha.
    static std::vector<uint32_t> Cut(const Platform::HeadlessPresenter::Frame& frame, int x0, int y0, int width,
                                     int height)
    {
        // Pixels go row by row, width times height of them, with the alpha byte masked off so they
        // compare with the expected picture.
        std::vector<uint32_t> pixels;
        for (int y = y0; y < y0 + height; ++y) {
            for (int x = x0; x < x0 + width; ++x)
                pixels.push_back(frame.At(x, y) & 0xFFFFFF);
        }
        return pixels;
    }

    DebugKeyTest::BoxFonts mFonts;
};

TEST_F(OverlayDisplay, TheDrawPassPutsTheImagesInTheBottomRightCorner)
{
    App app;
    app.Init();
    ASSERT_NE(app.mDDInterface, nullptr);
    RedScreen screen;
    screen.Resize(0, 0, 1024, 768);
    app.mWidgetManager->AddWidget(&screen);
    app.mShowDebugOverlay = true;
    app.mDebugOverlayMode = 1;
    app.mWidgetManager->mouseX = 12;
    app.mWidgetManager->mouseY = 345;

    // The draw pass must present, since the newly added widget is dirty.
    ASSERT_TRUE(app.DrawDirtyStuff());
    const int h = DebugKeyTest::kFontPixels + 4;
    // Both corners keep a 10-pixel margin: with a 1024 by 768 screen, x is 964 and y is 768 minus
    // h minus 10.
    const int x = 1024 - 50 - 10;
    const int y = 768 - h - 10;
    Platform::HeadlessPresenter::Frame shown = Presenter().GetLastFrame();
    ASSERT_EQ(shown.width, 1024u);
    // Red as the desktop's format holds it.
    const uint32_t red = shown.At(0, 0) & 0xFFFFFF;
    // Red is checked loosely, high byte at least 0xF0 and the rest zero, since the desktop format
    // may not hold 255 exactly.
    ASSERT_GE(red >> 16, 0xF0u);
    ASSERT_EQ(red & 0xFFFF, 0u);
    EXPECT_EQ(Picture(Cut(shown, x, y, 50, h), 50), Picture(ExpectedOverlay("12,345", 50, h), 50));
    // Red around it: the image lies exactly there.
    EXPECT_EQ(shown.At(x - 1, y) & 0xFFFFFF, red);
    EXPECT_EQ(shown.At(x, y - 1) & 0xFFFFFF, red);
    EXPECT_EQ(shown.At(x + 50, y + h) & 0xFFFFFF, red);
    // Five pixels above, where the demo image would sit, is still red while no demo plays.
    EXPECT_EQ(shown.At(x, y - 5 - 1) & 0xFFFFFF, red);

    // While a demo plays, its remaining time stands 5 pixels above.
    app.mPlayingDemo = true;
    app.mDemoEndUpdate = app.mUpdateCount + 6000;
    app.mFrameTimeMs = 10;
    // Without marking all dirty the unchanged widget would give the draw pass nothing to redraw.
    app.mWidgetManager->MarkAllDirty();
    ASSERT_TRUE(app.DrawDirtyStuff());
    shown = Presenter().GetLastFrame();
    // The demo image sits one gap of 5 pixels plus its own height above the mouse image; 6000
    // updates at 10 ms read "00:01:00".
    const int demoY = y - 5 - h;
    EXPECT_EQ(Picture(Cut(shown, x, demoY, 50, h), 50), Picture(ExpectedOverlay("00:01:00", 50, h), 50));
    EXPECT_EQ(Picture(Cut(shown, x, y, 50, h), 50), Picture(ExpectedOverlay("12,345", 50, h), 50));
    EXPECT_EQ(shown.At(x, y - 1) & 0xFFFFFF, red);
    EXPECT_EQ(shown.At(x, demoY - 1) & 0xFFFFFF, red);
    app.mPlayingDemo = false;

    // Hidden, the corner shows the widgets alone.
    app.mShowDebugOverlay = false;
    app.mWidgetManager->MarkAllDirty();
    ASSERT_TRUE(app.DrawDirtyStuff());
    shown = Presenter().GetLastFrame();
    // The whole 50 by h rectangle is plain red once the overlays are hidden.
    EXPECT_EQ(Cut(shown, x, y, 50, h), std::vector<uint32_t>(50 * h, red));
    // The widget is a local declared after the application and is destroyed first, so it is taken
    // out of the manager before that.
    app.mWidgetManager->RemoveWidget(&screen);
}

TEST_F(OverlayDisplay, InThreeDEachNewTextReachesTheScreen)
{
    // The runtime must report Direct3D before Init, or Set3DAcceleration cannot switch the display
    // to 3D, as the next assertion checks.
    Platform::DDrawSettings settings = Platform::DDrawRuntime::Get().GetSettings();
    settings.hasDirect3D = true;
    Platform::DDrawRuntime::Get().SetSettings(settings);
    App app;
    app.Init();
    ASSERT_NE(app.mDDInterface, nullptr);
    app.Set3DAcceleration(true, true);
    ASSERT_TRUE(app.mDDInterface->mIs3D);
    RedScreen screen;
    screen.Resize(0, 0, 1024, 768);
    app.mWidgetManager->AddWidget(&screen);
    app.mShowDebugOverlay = true;
    app.mDebugOverlayMode = 1;

    const int h = DebugKeyTest::kFontPixels + 4;
    const int x = 1024 - 50 - 10;
    const int y = 768 - h - 10;
    // The screen shows the text of each pass, not the first one kept.
    for (const auto& [mouseX, text] : {std::pair{12, "12,0"}, std::pair{3, "3,0"}}) {
        app.mWidgetManager->mouseX = mouseX;
        app.mWidgetManager->mouseY = 0;
        app.mWidgetManager->MarkAllDirty();
        ASSERT_TRUE(app.DrawDirtyStuff());
        const Platform::HeadlessPresenter::Frame shown = Presenter().GetLastFrame();
        EXPECT_EQ(Picture(Cut(shown, x, y, 50, h), 50), Picture(ExpectedOverlay(text, 50, h), 50)) << text;
    }
    app.mWidgetManager->RemoveWidget(&screen);
}

TEST_F(OverlayDisplay, TheImageIsBlackWithTheTextInWhite)
{
    App app;
    app.Init();
    ASSERT_NE(app.mDDInterface, nullptr);
    Tandry::DrawMousePosOverlay(-5, 700);
    Tandry::DDImage& image = *Tandry::FindDebugOverlays()->debugImage;
    const int w = image.mWidth;
    EXPECT_EQ(Picture(DebugKeyTest::OverlayPixels(image), w), Picture(ExpectedOverlay("-5,700", w, image.mHeight), w));

    // A shorter text leaves nothing of the longer one behind.
    Tandry::DrawMousePosOverlay(0, 0);
    EXPECT_EQ(Picture(DebugKeyTest::OverlayPixels(image), w), Picture(ExpectedOverlay("0,0", w, image.mHeight), w));

    app.mDemoEndUpdate = app.mUpdateCount + 1234;
    app.mFrameTimeMs = 10;
    Tandry::DrawDemoTimeOverlay();
    Tandry::DDImage& demo = *Tandry::FindDebugOverlays()->demoTimeImage;
    EXPECT_EQ(Picture(DebugKeyTest::OverlayPixels(demo), w), Picture(ExpectedOverlay("00:00:12", w, demo.mHeight), w));
}

// Notes, as it goes, whether the overlays were already gone.
class NotingDisplay : public Tandry::DDInterface {
public:
    // Records, at the moment the display is deleted, whether the overlays were already gone.
    ~NotingDisplay() override { overlaysGoneFirst.push_back(Tandry::FindDebugOverlays() == nullptr); }
    static inline std::vector<bool> overlaysGoneFirst;
};

TEST_F(OverlayDisplay, TheApplicationsEndDeletesTheOverlaysBeforeItsDisplay)
{
    // Every application made from here on gets a NotingDisplay, so each run's end is recorded.
    Tandry::GetAppFactories().display = [](Tandry::TandryAppBase*) { return new NotingDisplay(); };
    NotingDisplay::overlaysGoneFirst.clear();
    // Two runs check that the second application makes fresh overlays tied to its own display, not
    // the first one's.
    for (int run = 0; run < 2; ++run) {
        App app;
        app.Init();
        ASSERT_NE(app.mDDInterface, nullptr);
        app.mShowDebugOverlay = true;
        app.DrawDirtyStuff();
        ASSERT_NE(Tandry::FindDebugOverlays(), nullptr);
        Tandry::DDImage* image = Tandry::FindDebugOverlays()->debugImage;
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->mDDInterface, app.mDDInterface);
    }
    EXPECT_EQ(Tandry::FindDebugOverlays(), nullptr);
    // Both displays saw the overlays already deleted when their own destructor ran.
    EXPECT_EQ(NotingDisplay::overlaysGoneFirst, (std::vector<bool>{true, true}));
}

} // namespace
