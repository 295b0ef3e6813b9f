// Screenshots of the running application on the headless DirectDraw stand-in:
// the picture in the file, the display left as it was, the numbering seen
// from the file names, and every way of getting no file.
#include "app/TandryAppBase.h"

#include "AppTestSupport.h"
#include "DisplayAppFixture.h"
#include "ScreenshotTestSupport.h"
#include "app/UserDataDir.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/D3DTester.h"
#include "graphics/display/DDImage.h"
#include "graphics/display/DDInterface.h"
#include "graphics/types/Color.h"
#include "platform/ddraw/DDrawConstants.h"
#include "platform/ddraw/DDrawRuntime.h"
#include "platform/fs/FileFinder.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/SafeWrite.h"
#include "resources/images/ImageLib.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using AppTest::LiveCounts;

using Platform::DDrawFormat;
using ShotTest::Exists;
using ShotTest::FileBytes;
using ShotTest::Listing;
using ShotTest::ShotApp;

// A word for every pixel, so that a row or column out of place shows.
uint32_t PatternWord(int x, int y)
{
    // The unsigned products wrap modulo 2^32, and the result mixes x and y so that swapped rows or
    // columns give different words.
    return static_cast<uint32_t>(x) * 2654435761u ^ static_cast<uint32_t>(y) * 40503u;
}

// The 32-bit word read back from a stored surface pixel: each channel's bits
// at the top of its byte, alpha 255.
uint32_t ReadBack(uint32_t stored, int bitsPerPixel)
{
    // At 32 bits the low 24 bits are kept. At 16 bits the layout is 5-6-5, and each channel is
    // shifted to the top of its byte: stored 0xF81F reads back as 0xFFF800F8.
    if (bitsPerPixel == 32)
        return 0xFF000000u | (stored & 0xFFFFFFu);
    const uint32_t red = (stored >> 11 & 0x1F) << 3;
    const uint32_t green = (stored >> 5 & 0x3F) << 2;
    const uint32_t blue = (stored & 0x1F) << 3;
    return 0xFF000000u | red << 16 | green << 8 | blue;
}

// Writes the pattern into the surface as stored pixels; the picture a
// screenshot of it must hold.
std::vector<uint32_t> StorePattern(Platform::IDirectDrawSurface* surface)
{
    std::vector<uint32_t> expected;
    Platform::DDSURFACEDESC desc;
    desc.dwSize = sizeof(desc);
    // On a failed lock the empty result makes the later size check fail.
    if (surface->Lock(nullptr, &desc, Platform::DDLOCK_WAIT, nullptr) < 0) {
        ADD_FAILURE() << "the draw surface cannot be locked";
        return expected;
    }
    const int bitsPerPixel = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount);
    const int width = static_cast<int>(desc.dwWidth);
    const int height = static_cast<int>(desc.dwHeight);
    expected.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        // Rows are lPitch bytes apart, which may be more than width times the pixel size.
        uint8_t* row = static_cast<uint8_t*>(desc.lpSurface) + static_cast<ptrdiff_t>(y) * desc.lPitch;
        for (int x = 0; x < width; ++x) {
            const uint32_t word = PatternWord(x, y);
            if (bitsPerPixel == 32) {
                std::memcpy(row + x * 4, &word, 4);
            } else {
                // At 16 bits only the low half of the word is stored, and the expected value is
                // computed from that same half.
                const auto half = static_cast<uint16_t>(word);
                std::memcpy(row + x * 2, &half, 2);
            }
            expected[static_cast<size_t>(y) * width + x] =
                ReadBack(bitsPerPixel == 32 ? word : word & 0xFFFF, bitsPerPixel);
        }
    }
    surface->Unlock(nullptr);
    return expected;
}

// AddRef followed by Release leaves the count as it was and returns it.
uint32_t ReferenceCount(Platform::IDirectDrawSurface* surface)
{
    surface->AddRef();
    return surface->Release();
}

class Screenshot : public AppTest::DisplayAppFixture {
protected:
    void SetUp() override
    {
        DisplayAppFixture::SetUp();
        // Written before any application starts, so each Init below reads it.
        StoreDword("ScreenMode", 0);
        mData = ProgramFolder() + "/data";
        Platform::MakeFolder(mData);
    }

    void TearDown() override
    {
        // A fault left set by a failing test would otherwise carry into the next one.
        Platform::SafeWrite::SetFaultForTests(Platform::SafeWrite::Fault::None);
        DisplayAppFixture::TearDown();
    }

    // Changes only the desktop format in the runtime settings; it must be called before Start for
    // the display to take it up.
    void SetDesktopFormat(DDrawFormat format)
    {
        Platform::DDrawSettings settings = Platform::DDrawRuntime::Get().GetSettings();
        settings.desktopFormat = format;
        Platform::DDrawRuntime::Get().SetSettings(settings);
    }

    // Starts the application and points its data folder at the test's own.
    void Start(ShotApp& app)
    {
        app.Init();
        ASSERT_TRUE(app.mInitDone);
        ASSERT_NE(app.mDDInterface, nullptr);
        // The data folder is set after Init, so screenshots land under this test's folder.
        Tandry::SetUserDataDir(std::wstring(mData.begin(), mData.end()));
    }

    std::string Shots() const { return mData + "/_screenshots"; }

    // The "old" content lets a test tell whether a file was overwritten.
    void Touch(const std::string& path)
    {
        FILE* file = Platform::OpenFile(path, "wb");
        ASSERT_NE(file, nullptr) << path;
        std::fputs("old", file);
        std::fclose(file);
    }

    std::string mData;
};

TEST_F(Screenshot, TheFileHoldsTheDrawSurfaceAndTheDisplayIsLeftAsItWas)
{
    const struct {
        DDrawFormat desktop;
        int bitsPerPixel;
    } cases[] = {
        {DDrawFormat::X8R8G8B8, 32},
        {DDrawFormat::R5G6B5, 16},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.desktop));
        // Each round starts from fresh runtime settings and its own data folder, so numbering
        // restarts at image1.
        Platform::DDrawRuntime::Get().Reset();
        SetDesktopFormat(c.desktop);
        mData = ProgramFolder() + "/data" + std::to_string(round++);
        ShotApp app;
        Start(app);
        Tandry::DDInterface& display = *app.mDDInterface;
        ASSERT_EQ(display.mRGBBits, c.bitsPerPixel);
        Platform::IDirectDrawSurface* drawSurface = display.mDrawSurface;
        ASSERT_NE(drawSurface, nullptr);
        const std::vector<uint32_t> expected = StorePattern(drawSurface);
        ASSERT_EQ(expected.size(), 1024u * 768u);
        // The surface's reference count and the live object counts are taken before the shot, so
        // any reference it keeps or object it leaks shows afterwards.
        const uint32_t references = ReferenceCount(drawSurface);
        const std::array<uint32_t, 4> live = LiveCounts();
        // The shot is expected to zero the timing backlog and move the last tick to the current
        // time, so time spent shooting is not caught up.
        app.mUpdateAccumMs = 250;
        app.mLastTimingTick = 0;
        mPlatform->Clock().Advance(40);

        app.TakeScreenshot();

        const std::unique_ptr<Tandry::ImageLib::Image> shot =
            Tandry::ImageLib::GetImage(Shots() + "/image1.png", false);
        ASSERT_NE(shot, nullptr);
        ASSERT_EQ(shot->width, 1024);
        ASSERT_EQ(shot->height, 768);
        const std::vector<uint32_t> got(shot->bits, shot->bits + expected.size());
        // Only the first differing pixel is reported, rather than one failure for each of 786432
        // pixels.
        size_t firstDiffering = 0;
        while (firstDiffering < got.size() && got[firstDiffering] == expected[firstDiffering])
            ++firstDiffering;
        if (firstDiffering < got.size())
            ADD_FAILURE() << "first differing pixel at " << firstDiffering % 1024 << "," << firstDiffering / 1024
                          << ": " << std::hex << got[firstDiffering] << " for " << expected[firstDiffering];
        EXPECT_EQ(Listing(Shots()), std::vector<std::string>{"image1.png"});

        EXPECT_EQ(display.mDrawSurface, drawSurface);
        EXPECT_EQ(display.mScreenImage->mSurface, drawSurface);
        EXPECT_EQ(ReferenceCount(drawSurface), references);
        EXPECT_EQ(LiveCounts(), live);
        EXPECT_EQ(app.mUpdateAccumMs, 0.0);
        EXPECT_EQ(app.mLastTimingTick, mPlatform->Clock().TimeGetTime());

        // The screen still presents, and the next screenshot takes the next number.
        EXPECT_TRUE(display.Redraw(nullptr));
        app.TakeScreenshot();
        EXPECT_EQ(Listing(Shots()), (std::vector<std::string>{"image1.png", "image2.png"}));
    }
}

TEST_F(Screenshot, TheNextNumberFollowsTheHighestPresent)
{
    ShotApp app;
    Start(app);
    Platform::MakeFolder(Shots());
    // imagex.png and IMAGE30.PNG are not counted, so the highest number is 12 and the new file is
    // image13.png.
    for (const char* name : {"image7.png", "image12.png", "imagex.png", "IMAGE30.PNG"})
        Touch(Shots() + "/" + name);
    app.TakeScreenshot();
    EXPECT_TRUE(Exists(Shots() + "/image13.png"));
    EXPECT_EQ(Listing(Shots()).size(), 5u);
}

TEST_F(Screenshot, NoNumberLeftWritesNothingAndSaysWhy)
{
    // Neither name leaves a next number. The file list and the timing backlog stay unchanged, and
    // one debug line names image2147483647.png.
    for (const char* name : {"image2147483647.png", "image99999999999.png"}) {
        SCOPED_TRACE(name);
        mData = ProgramFolder() + "/data_" + name;
        ShotApp app;
        Start(app);
        Platform::MakeFolder(mData);
        Platform::MakeFolder(Shots());
        Touch(Shots() + "/" + name);
        const size_t linesBefore = mPlatform->Debug().GetTexts().size();
        app.mUpdateAccumMs = 250;
        app.TakeScreenshot();
        EXPECT_EQ(Listing(Shots()), std::vector<std::string>{name});
        EXPECT_EQ(app.mUpdateAccumMs, 250.0);
        const std::vector<std::string> lines = mPlatform->Debug().GetTexts();
        ASSERT_EQ(lines.size(), linesBefore + 1);
        EXPECT_NE(lines.back().find("image2147483647.png"), std::string::npos) << lines.back();
    }
}

TEST_F(Screenshot, NoDisplayOrNoDrawSurfaceMakesNoFolder)
{
    {
        // Without Init there is no display, and the shot must not even create the folder.
        AppTest::TestApp app;
        Tandry::SetUserDataDir(std::wstring(mData.begin(), mData.end()));
        ASSERT_EQ(app.mDDInterface, nullptr);
        app.TakeScreenshot();
        EXPECT_FALSE(Exists(Shots()));
    }
    ShotApp app;
    Start(app);
    Tandry::DDInterface& display = *app.mDDInterface;
    Platform::IDirectDrawSurface* drawSurface = display.mDrawSurface;
    display.mDrawSurface = nullptr;
    app.TakeScreenshot();
    // The surface is put back so the display is torn down with it.
    display.mDrawSurface = drawSurface;
    EXPECT_FALSE(Exists(Shots()));
}

TEST_F(Screenshot, ASurfaceThatCannotBeReadGivesNoFileAndNoTimingReset)
{
    ShotApp app;
    Start(app);
    Platform::IDirectDrawSurface* drawSurface = app.mDDInterface->mDrawSurface;
    const uint32_t references = ReferenceCount(drawSurface);
    app.mUpdateAccumMs = 250;
    // The lock fails, so no pixels are read: no file is written, and the backlog and the surface's
    // references stay as they were.
    Platform::DDrawRuntime::Get().InjectFailure({Platform::DDrawOp::Lock, Platform::DDERR_SURFACEBUSY, 10});
    app.TakeScreenshot();
    Platform::DDrawRuntime::Get().ClearFailures();
    EXPECT_TRUE(Listing(Shots()).empty());
    EXPECT_EQ(app.mUpdateAccumMs, 250.0);
    EXPECT_EQ(app.mDDInterface->mDrawSurface, drawSurface);
    EXPECT_EQ(ReferenceCount(drawSurface), references);
}

TEST_F(Screenshot, AFailedWriteLeavesTheOlderFileOfThatName)
{
    ShotApp app;
    Start(app);
    Platform::MakeFolder(Shots());
    // Not counted, yet the new image1.png lands on it whatever the letter case.
    Touch(Shots() + "/IMAGE1.PNG");
    const std::string before = FileBytes(Shots() + "/IMAGE1.PNG");
    app.mUpdateAccumMs = 250;
    Platform::SafeWrite::SetFaultForTests(Platform::SafeWrite::Fault::Write);
    app.TakeScreenshot();
    Platform::SafeWrite::SetFaultForTests(Platform::SafeWrite::Fault::None);
    EXPECT_EQ(Listing(Shots()), std::vector<std::string>{"IMAGE1.PNG"});
    EXPECT_EQ(FileBytes(Shots() + "/IMAGE1.PNG"), before);
    // The pixels were read: the time spent is not caught up.
    EXPECT_EQ(app.mUpdateAccumMs, 0.0);
}

TEST_F(Screenshot, ADataFolderThatCannotBeMadeGivesNoFileAndNoBox)
{
    ShotApp app;
    Start(app);
    // A file stands where the data folder should be.
    Touch(ProgramFolder() + "/blocked");
    mData = ProgramFolder() + "/blocked/data";
    Tandry::SetUserDataDir(std::wstring(mData.begin(), mData.end()));
    // Neither the screenshot nor the image dump may make a folder, overwrite the blocking file or
    // open a dialog box.
    const size_t boxes = mPlatform->Dialogs().GetBoxes().size();
    app.TakeScreenshot();
    app.DumpImages();
    EXPECT_FALSE(Exists(Shots()));
    EXPECT_FALSE(Exists(mData + "/_dump"));
    EXPECT_EQ(ShotTest::FileBytes(ProgramFolder() + "/blocked"), "old");
    EXPECT_EQ(mPlatform->Dialogs().GetBoxes().size(), boxes);
}

TEST_F(Screenshot, WithoutADataFolderTheFolderIsMadeInTheCurrentOne)
{
    ShotApp app;
    Start(app);
    // With the data folder cleared, screenshots go under the current folder.
    Tandry::ResetUserDataDir();
    ASSERT_TRUE(Tandry::GetUserDataDir().empty());
    app.TakeScreenshot();
    EXPECT_TRUE(Exists(Platform::GetCurrentFolder() + "/_screenshots/image1.png"));
}

TEST_F(Screenshot, InThreeDTheShotShowsTheFrameDrawnThroughGraphics)
{
    Tandry::ResetD3DTesterGlobals();
    // The stand-in names the program file as its driver: with it the card counts as supported.
    Touch(ProgramFolder() + "/moorglen");
    ShotApp app(true);
    Start(app);
    Tandry::DDInterface& display = *app.mDDInterface;
    ASSERT_TRUE(display.mIs3D);
    {
        // Blue fills the whole frame, then a red 300 by 150 rectangle covers x 100 to 399 and y
        // 200 to 349. The checks below sample its corners and the pixels just outside them.
        Tandry::Graphics g(display.mScreenImage);
        g.SetColor(Tandry::Color(0, 0, 255));
        g.FillRect(0, 0, 1024, 768);
        g.SetColor(Tandry::Color(255, 0, 0));
        g.FillRect(100, 200, 300, 150);
    }
    display.Redraw(nullptr);
    app.TakeScreenshot();
    Tandry::ResetD3DTesterGlobals();

    const std::unique_ptr<Tandry::ImageLib::Image> shot = Tandry::ImageLib::GetImage(Shots() + "/image1.png", false);
    ASSERT_NE(shot, nullptr);
    ASSERT_EQ(shot->width, 1024);
    ASSERT_EQ(shot->height, 768);
    auto at = [&](int x, int y) { return shot->bits[static_cast<size_t>(y) * 1024 + x]; };
    for (const auto& [x, y] : {std::pair{100, 200}, std::pair{399, 349}, std::pair{250, 300}})
        EXPECT_EQ(at(x, y), 0xFFFF0000u) << x << "," << y;
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{99, 200}, std::pair{400, 349}, std::pair{1023, 767}})
        EXPECT_EQ(at(x, y), 0xFF0000FFu) << x << "," << y;
}

} // namespace
