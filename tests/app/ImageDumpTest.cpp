// The image dump of the application's images: the page, the files beside it,
// the images left with every form they had, images without pixels, the real
// display's surfaces and a thread making images meanwhile.
#include "app/TandryAppBase.h"

#include "AppTestSupport.h"
#include "DisplayAppFixture.h"
#include "ScreenshotTestSupport.h"
#include "app/ImageDumpPage.h"
#include "app/UserDataDir.h"
#include "graphics/display/DDImage.h"
#include "graphics/display/DDInterface.h"
#include "graphics/display/TextureData.h"
#include "graphics/image/MemoryImage.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/FindData.h"
#include "platform/fs/SafeWrite.h"
#include "platform/time/LocalDateTime.h"
#include "resources/images/ImageLib.h"
#include "resources/images/ImageWriters.h"
#include "util/CritSectLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using ShotTest::Exists;
using ShotTest::FileBytes;
using Tandry::MemoryImage;

// Strips both LF and CR, so a page can be compared against one long expected string however its
// lines end.
std::string WithoutLineBreaks(std::string text)
{
    std::erase(text, '\n');
    std::erase(text, '\r');
    return text;
}

// Fills the image's pixel array with distinct opaque words.
void Paint(MemoryImage& image, uint32_t seed)
{
    // The low 24 bits are the index times a fixed multiplier plus the seed, wrapping modulo 2^32.
    // With seed 2, pixel 0 is 0xFF000002, so two images painted with different seeds differ at
    // least at pixel 0.
    uint32_t* bits = image.GetBits();
    for (int i = 0; i < image.mWidth * image.mHeight; ++i)
        bits[i] = 0xFF000000u | ((static_cast<uint32_t>(i) * 2654435761u + seed) & 0xFFFFFFu);
    // The change is marked only once the whole array has been written through the raw pointer.
    image.MarkBitsChanged();
}

std::vector<uint32_t> Pixels(MemoryImage& image)
{
    const uint32_t* bits = image.GetBits();
    // Copies width times height words, widening the width to size_t first so the product is not
    // formed in int. Tests take this copy before dumping, so the files are checked against the
    // pixels as they were.
    return std::vector<uint32_t>(bits, bits + static_cast<size_t>(image.mWidth) * image.mHeight);
}

std::vector<uint32_t> Decoded(const std::string& path)
{
    // Reads a written file back as width times height words. A missing or unreadable file gives an
    // empty vector, which compares unequal to any non-empty expectation, so the checks below also
    // catch absent files.
    const std::unique_ptr<Tandry::ImageLib::Image> image = Tandry::ImageLib::GetImage(path, false);
    if (image == nullptr)
        return {};
    return std::vector<uint32_t>(image->bits, image->bits + static_cast<size_t>(image->width) * image->height);
}

// The user data folder inside the test's program folder, made and set.
std::string UseDataFolder(const std::string& programFolder)
{
    // The trailing slash lets the fixture form the dump folder as data plus "_dump/".
    const std::string data = programFolder + "/data/";
    Platform::MakeFolder(data);
    // The wide path is built by widening each char on its own.
    Tandry::SetUserDataDir(std::wstring(data.begin(), data.end()));
    return data;
}

// Each test gets its own user data folder and a clock pinned to one local time, so the heading at
// the top of every page is a fixed string that can be compared in full.
class ImageDump : public AppTest::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        mData = UseDataFolder(ProgramFolder());
        Platform::LocalDateTime time;
        time.year = 2026;
        time.month = 3;
        time.day = 7;
        time.hour = 9;
        time.minute = 5;
        time.second = 3;
        time.weekday = 6;
        mPlatform->Clock().SetLocalTime(time);
    }

    std::string Dump() const { return mData + "_dump/"; }
    // The page is always imagelist.html inside the dump folder, read back with its line breaks
    // stripped.
    std::string Page() const { return WithoutLineBreaks(FileBytes(Dump() + "imagelist.html")); }

    std::string mData;
};

TEST_F(ImageDump, ThePageListsTheImagesLargestFirstWithTheirForms)
{
    AppTest::TestApp app;
    // A fresh app has no registered images, so the two made below are the only rows and the totals
    // are theirs alone.
    ASSERT_TRUE(app.mMemoryImages.empty());
    // Held only as ARGB words with a run-length alpha table.
    MemoryImage small(&app);
    small.Create(200, 100);
    Paint(small, 1);
    // Builds the run-length alpha table that the page lists as RLAlpha: 20,000 bytes for this 200
    // x 100 image, the same as its pixel count.
    small.GetAlphaRunTable();
    // Cleared so the HasAlpha and HasTrans cells of this row stay blank, unlike the large image's.
    small.mHasAlpha = false;
    small.mHasTrans = false;

    MemoryImage large(&app);
    large.Create(400, 100);
    Paint(large, 2);
    Tandry::TextureData texture;
    // A local texture whose format and size fill the large row's Texture cell.
    texture.mFormat = Tandry::kTextureA8R8G8B8;
    texture.mTexMemSize = 65536;
    large.mTextureData = &texture;
    large.mVolatile = true;
    large.mForced = true;
    large.mHasAlpha = true;
    large.mHasTrans = true;
    large.mFileName = "images\\large";
    // Snapshots taken before the dump, to show that the written PNGs hold exactly these words.
    const std::vector<uint32_t> smallPixels = Pixels(small);
    const std::vector<uint32_t> largePixels = Pixels(large);

    app.DumpImages();

    // The large row is 400 x 100 x 4 = 160,000 bytes of mBits plus the 65,536-byte texture, giving
    // 225,536. The small row is 80,000 of mBits plus 20,000 of RLAlpha, giving 100,000, and the
    // two make the 325,536 at the top. The larger image is listed first, so it takes img0000 and
    // thumb0000, and the Totals row sums each column, such as 240,000 for mBits.
    const std::string expected =
        "<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>Sat Mar  7 09:05:03 2026</B></FONT><BR>"
        "Total Image Allocation: 325,536 bytes<BR><TABLE BORDER=1 CELLSPACING=0 CELLPADDING=4>"
        "<TR><TD><A HREF=img0000.png><IMG SRC=thumb0000.jpg WIDTH=64 HEIGHT=64></A></TD>"
        "<TD ALIGN=RIGHT>400 x 100<BR>225,536 bytes</TD><TD>mBits<BR>160,000</TD><TD>&nbsp;</TD><TD>&nbsp;</TD>"
        "<TD>Texture<BR>A8R8G8B8<BR>65,536</TD><TD>Volatile</TD><TD>Forced</TD><TD>HasAlpha</TD><TD>HasTrans</TD>"
        "<TD>&nbsp;</TD><TD>&nbsp;</TD><TD>&nbsp;</TD><TD>images\\large</TD></TR>"
        "<TR><TD><A HREF=img0001.png><IMG SRC=thumb0001.jpg WIDTH=64 HEIGHT=64></A></TD>"
        "<TD ALIGN=RIGHT>200 x 100<BR>100,000 bytes</TD><TD>mBits<BR>80,000</TD><TD>&nbsp;</TD><TD>&nbsp;</TD>"
        "<TD>&nbsp;</TD><TD>&nbsp;</TD><TD>&nbsp;</TD><TD>&nbsp;</TD><TD>&nbsp;</TD>"
        "<TD>&nbsp;</TD><TD>RLAlpha<BR>20,000</TD><TD>&nbsp;</TD><TD>&nbsp;</TD></TR>"
        "<TR><TD>Totals</TD><TD>325,536</TD><TD>240,000</TD><TD>0</TD><TD>0</TD><TD>65,536</TD>"
        "<TD>&nbsp;</TD><TD>&nbsp;</TD><TD>&nbsp;</TD><TD>&nbsp;</TD><TD>0</TD><TD>20,000</TD><TD>0</TD>"
        "<TD>&nbsp;</TD></TR></TABLE></CENTER></BODY></HTML>";
    EXPECT_EQ(Page(), expected);

    // File numbers follow the page's order, so the larger image's pixels are in img0000.
    EXPECT_EQ(Decoded(Dump() + "img0000.png"), largePixels);
    EXPECT_EQ(Decoded(Dump() + "img0001.png"), smallPixels);
    // Thumbnails are 64 x 64 whatever the shape of the source, here both a 4:1 and a 2:1 image.
    for (const char* thumb : {"thumb0000.jpg", "thumb0001.jpg"}) {
        const std::unique_ptr<Tandry::ImageLib::Image> image = Tandry::ImageLib::GetImage(Dump() + thumb, false);
        ASSERT_NE(image, nullptr) << thumb;
        EXPECT_EQ(image->width, 64);
        EXPECT_EQ(image->height, 64);
    }
    // The copies the dump made are gone again.
    EXPECT_EQ(app.mMemoryImages.size(), 2u);
    // Cleared before the locals go out of scope, since the texture is declared after the image and
    // is therefore destroyed first.
    large.mTextureData = nullptr;
}

TEST_F(ImageDump, TheFolderIsMadeAfreshWithOneWaitAndTheDateOfTheClock)
{
    Platform::MakeFolder(Dump());
    FILE* stale = Platform::OpenFile(Dump() + "stale.png", "wb");
    ASSERT_NE(stale, nullptr);
    std::fclose(stale);
    // Counted before the app is made, so the check below covers both the app's construction and
    // the dump.
    const size_t sleepsBefore = mPlatform->Clock().GetSleeps().size();

    AppTest::TestApp app;
    app.DumpImages();

    EXPECT_FALSE(Exists(Dump() + "stale.png"));
    const std::vector<Platform::HeadlessClock::SleepRecord> sleeps = mPlatform->Clock().GetSleeps();
    // Exactly one more sleep, of 100 ms, is expected across making the app and dumping.
    ASSERT_EQ(sleeps.size(), sleepsBefore + 1);
    EXPECT_EQ(sleeps.back().milliseconds, 100u);
    // With no images the page keeps only the heading, a zero total and a Totals row of zeros and
    // blanks.
    EXPECT_EQ(Page(), "<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>Sat Mar  7 09:05:03 2026</B></FONT><BR>"
                      "Total Image Allocation: 0 bytes<BR><TABLE BORDER=1 CELLSPACING=0 CELLPADDING=4>"
                      "<TR><TD>Totals</TD><TD>0</TD><TD>0</TD><TD>0</TD><TD>0</TD><TD>0</TD>"
                      "<TD>&nbsp;</TD><TD>&nbsp;</TD><TD>&nbsp;</TD><TD>&nbsp;</TD><TD>0</TD><TD>0</TD><TD>0</TD>"
                      "<TD>&nbsp;</TD></TR></TABLE></CENTER></BODY></HTML>");
}

TEST_F(ImageDump, AFailedWriteLeavesNoPageAtAll)
{
    AppTest::TestApp app;
    MemoryImage image(&app);
    image.Create(20, 10);
    Paint(image, 5);
    // SafeWrite writes fail until the fault is reset, so the reset follows the dump at once.
    Platform::SafeWrite::SetFaultForTests(Platform::SafeWrite::Fault::Write);
    app.DumpImages();
    Platform::SafeWrite::SetFaultForTests(Platform::SafeWrite::Fault::None);
    // Nothing half written, and no temporary file left behind.
    ASSERT_TRUE(Exists(mData + "_dump"));
    // The folder is still made, but the failed writes leave it empty, with no page, PNG or JPEG in
    // it.
    EXPECT_EQ(ShotTest::Listing(mData + "_dump"), std::vector<std::string>());
}

TEST_F(ImageDump, ASinglePixelFillsItsThumbnail)
{
    AppTest::TestApp app;
    MemoryImage dot(&app);
    dot.Create(1, 1);
    dot.GetBits()[0] = 0xFF3080C0;
    app.DumpImages();
    const std::unique_ptr<Tandry::ImageLib::Image> thumb = Tandry::ImageLib::GetImage(Dump() + "thumb0000.jpg", false);
    ASSERT_NE(thumb, nullptr);
    ASSERT_EQ(thumb->width, 64);
    ASSERT_EQ(thumb->height, 64);
    // The thumbnail is a JPEG, so each channel may drift. Red, green and blue may each be off by
    // up to 4 steps, and alpha is not checked.
    for (int i = 0; i < 64 * 64; ++i) {
        const uint32_t pixel = thumb->bits[i];
        for (int shift : {16, 8, 0}) {
            const int got = static_cast<int>(pixel >> shift & 0xFF);
            const int want = static_cast<int>(0xFF3080C0u >> shift & 0xFF);
            ASSERT_LE(std::abs(got - want), 4) << "pixel " << i << " channel " << shift;
        }
    }
    // The PNG holds the one word exactly.
    EXPECT_EQ(Decoded(Dump() + "img0000.png"), std::vector<uint32_t>{0xFF3080C0});
}

TEST_F(ImageDump, EveryImageKeepsItsForms)
{
    AppTest::TestApp app;
    MemoryImage palettized(&app);
    palettized.Create(30, 20);
    uint32_t* bits = palettized.GetBits();
    for (int i = 0; i < 30 * 20; ++i)
        bits[i] = i % 3 == 0 ? 0xFF112233u : 0xFF445566u;
    palettized.MarkBitsChanged();
    // Copied before palletizing, since that leaves mBits null and only the indices and the table
    // hold the picture.
    const std::vector<uint32_t> pixels(bits, bits + 30 * 20);
    ASSERT_TRUE(palettized.Palletize());
    ASSERT_EQ(palettized.mBits, nullptr);
    // The change count after palletizing: the dump must read the image without bumping it or
    // rebuilding mBits.
    const int changes = palettized.mChangeCount;

    app.DumpImages();

    EXPECT_EQ(palettized.mBits, nullptr);
    EXPECT_NE(palettized.mColorIndices, nullptr);
    EXPECT_NE(palettized.mColorTable, nullptr);
    EXPECT_EQ(palettized.mChangeCount, changes);
    // The Palletized cell gives the byte size of the index and table form.
    EXPECT_NE(Page().find("<TD>Palletized<BR>1,624</TD>"), std::string::npos);
    EXPECT_EQ(Decoded(Dump() + "img0000.png"), pixels);
}

TEST_F(ImageDump, ImagesWithoutPixelsKeepTheirRowsButGetNoFiles)
{
    AppTest::TestApp app;
    // Each of these has zero area: 0 x 0, 100 x 0 and 0 x 100.
    MemoryImage none(&app);
    none.Create(0, 0);
    none.GetBits();
    MemoryImage flat(&app);
    flat.Create(100, 0);
    flat.GetBits();
    MemoryImage tall(&app);
    tall.Create(0, 100);
    tall.GetBits();

    app.DumpImages();

    const std::string page = Page();
    for (const char* size : {"0 x 0<BR>0 bytes", "100 x 0<BR>0 bytes", "0 x 100<BR>0 bytes"})
        EXPECT_NE(page.find(size), std::string::npos) << size;
    // They still take numbers 0 to 2 and their rows link to files, but none of those files is
    // written.
    for (const char* link : {"HREF=img0000.png", "HREF=img0001.png", "HREF=img0002.png"})
        EXPECT_NE(page.find(link), std::string::npos) << link;
    for (const char* file : {"img0000.png", "img0001.png", "img0002.png", "thumb0000.jpg", "thumb0001.jpg",
                             "thumb0002.jpg"})
        EXPECT_FALSE(Exists(Dump() + file)) << file;
}

TEST_F(ImageDump, TextureCellsNameTheFormat)
{
    AppTest::TestApp app;
    // Formats 3 and 0 are values the page gives no name for, so their cell keeps the two breaks
    // with nothing between them.
    const struct {
        int format;
        const char* cell;
    } cases[] = {
        {Tandry::kTextureA8R8G8B8, "<TD>Texture<BR>A8R8G8B8<BR>4,096</TD>"},
        {Tandry::kTextureA4R4G4B4, "<TD>Texture<BR>A4R4G4B4<BR>4,096</TD>"},
        {Tandry::kTextureR5G6B5, "<TD>Texture<BR>R5G6B5<BR>4,096</TD>"},
        {Tandry::kTexturePalette8, "<TD>Texture<BR>Palette8<BR>4,096</TD>"},
        {3, "<TD>Texture<BR><BR>4,096</TD>"},
        {0, "<TD>Texture<BR><BR>4,096</TD>"},
    };
    for (const auto& c : cases) {
        MemoryImage image(&app);
        image.Create(2, 2);
        Tandry::TextureData texture;
        texture.mFormat = c.format;
        texture.mTexMemSize = 4096;
        image.mTextureData = &texture;
        // The page is built directly with a placeholder heading and a zero total. It gets one row
        // for image 0, sized by Measure, and is then closed with empty totals.
        Tandry::ImageDumpPage page("now\n", 0);
        page.AddRow(0, image, Tandry::ImageDumpSizes::Measure(image));
        const std::string text = WithoutLineBreaks(page.Finish({}));
        EXPECT_NE(text.find(c.cell), std::string::npos) << c.format << ": " << text;
        // Cleared before the loop body ends, because the texture, declared after the image, is
        // destroyed first.
        image.mTextureData = nullptr;
    }
}

TEST_F(ImageDump, ManyGigabytesOfImagesAddUpWithoutWrapping)
{
    // Sizes only: no image that large is ever made.
    Tandry::ImageDumpSizes sizes;
    // Each field is 3 << 30 = 3,221,225,472, already past a signed 32-bit int. Added twice, bits
    // alone come to 6,442,450,944 and bits plus surface to 12,884,901,888, the figures the heading
    // and the Totals row must show.
    sizes.bits = int64_t{3} << 30;
    sizes.surface = int64_t{3} << 30;
    Tandry::ImageDumpSizes sums;
    sums += sizes;
    sums += sizes;
    Tandry::ImageDumpPage page("now\n", sums.Total());
    const std::string text = WithoutLineBreaks(page.Finish(sums));
    EXPECT_NE(text.find("Total Image Allocation: 12,884,901,888 bytes"), std::string::npos) << text;
    EXPECT_NE(text.find("<TD>Totals</TD><TD>12,884,901,888</TD><TD>6,442,450,944</TD>"), std::string::npos);
}

TEST_F(ImageDump, AThreadMakingImagesMeanwhileEndsClean)
{
    AppTest::TestApp app;
    MemoryImage kept(&app);
    kept.Create(16, 16);
    Paint(kept, 3);
    // The main thread dumps five times while the maker keeps creating and painting 8 x 8 images
    // until it is told to stop.
    std::atomic<bool> stop{false};
    std::thread maker([&] {
        for (int round = 0; !stop; ++round) {
            std::unique_ptr<MemoryImage> image;
            // Even rounds make a plain image and odd rounds a display image with no interface, so
            // both kinds are made during the dumps.
            if (round % 2 == 0)
                image = std::make_unique<MemoryImage>(&app);
            else
                image = std::make_unique<Tandry::DDImage>(nullptr);
            // A registered image is in the set that the dump walks: its
            // picture changes under the lock the set is guarded by.
            Tandry::CritSectLock lock(app.GetDisplayLock());
            image->Create(8, 8);
            Paint(*image, 4);
        }
    });
    for (int i = 0; i < 5; ++i)
        app.DumpImages();
    stop = true;
    maker.join();
    // The kept 16 x 16 image is larger than any 8 x 8 one, so it stays first and its PNG must
    // match it exactly.
    EXPECT_EQ(Decoded(Dump() + "img0000.png"), Pixels(kept));
}

// Uses the display fixture, so after Init the app has a display interface and a screen image of
// its own.
class ImageDumpOnDisplay : public AppTest::DisplayAppFixture {};

TEST_F(ImageDumpOnDisplay, SurfacesAreListedAndASurfaceOnlyImageStaysSo)
{
    StoreDword("ScreenMode", 0);
    ShotTest::ShotApp app;
    app.Init();
    ASSERT_TRUE(app.mInitDone);
    ASSERT_NE(app.mDDInterface, nullptr);
    const std::string data = UseDataFolder(ProgramFolder());

    Tandry::DDImage surfaceOnly(app.mDDInterface);
    std::vector<uint32_t> pixels(40 * 30);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x010203u & 0xFFFFFFu);
    // Gives the image a 40 x 30 memory copy, turns it into a surface and then drops the memory
    // copies, so the surface is its only form.
    surfaceOnly.SetBits(pixels.data(), 40, 30, true);
    ASSERT_TRUE(surfaceOnly.CreateSurface());
    surfaceOnly.FreeMemoryCopies();
    ASSERT_EQ(surfaceOnly.mBits, nullptr);

    app.DumpImages();

    const std::string page = WithoutLineBreaks(FileBytes(data + "_dump/imagelist.html"));
    // The screen row is 1024 x 768, and its surface cell of 1024 x 768 x 4 = 3,145,728 bytes is
    // searched for only from that row onward.
    const size_t screenRow = page.find("1024 x 768<BR>");
    ASSERT_NE(screenRow, std::string::npos) << page;
    EXPECT_NE(page.find("<TD>DDSurface<BR>3,145,728</TD>", screenRow), std::string::npos);
    // 40 x 30 x 4 = 4,800 bytes, all of it in the surface. The two cells before it, mBits among
    // them, are blank because no memory copy exists.
    EXPECT_NE(page.find("40 x 30<BR>4,800 bytes</TD><TD>&nbsp;</TD><TD>&nbsp;</TD><TD>DDSurface<BR>4,800</TD>"),
              std::string::npos)
        << page;
    // The dump read the surface without leaving a memory copy behind or dropping the surface.
    EXPECT_EQ(surfaceOnly.mBits, nullptr);
    EXPECT_NE(surfaceOnly.mSurface, nullptr);
}

TEST_F(ImageDumpOnDisplay, AScreenThatRefusesSoftwareAccessIsListedWithoutFiles)
{
    StoreDword("ScreenMode", 0);
    ShotTest::ShotApp app;
    app.Init();
    ASSERT_TRUE(app.mInitDone);
    app.SetScreenInVideoMemory(true);
    Tandry::DDImage* screen = app.mDDInterface->mScreenImage;
    ASSERT_TRUE(screen->mNoDraw);
    ASSERT_EQ(screen->mBits, nullptr);
    const std::string data = UseDataFolder(ProgramFolder());

    app.DumpImages();

    // The screen is the largest image: its files would be number 0.
    const std::string page = WithoutLineBreaks(FileBytes(data + "_dump/imagelist.html"));
    // 1024 x 768 x 4 = 3,145,728: the row is sized even though no pixels could be read for files.
    EXPECT_NE(page.find("<TD ALIGN=RIGHT>1024 x 768<BR>3,145,728 bytes</TD>"), std::string::npos) << page;
    EXPECT_FALSE(Exists(data + "_dump/img0000.png"));
    EXPECT_FALSE(Exists(data + "_dump/thumb0000.jpg"));
    EXPECT_EQ(screen->mBits, nullptr);
    EXPECT_NE(screen->mSurface, nullptr);
}

// The loading thread reads files into new images and lets images with
// surfaces die while the dump walks the image sets: a file's image is filled
// under the display lock, and a dying image leaves the sets before its
// surface goes. ThreadSanitizer reports a race with either undone.
TEST_F(ImageDumpOnDisplay, ALoadingThreadReadingFilesAndDroppingSurfacesMeanwhileEndsClean)
{
    StoreDword("ScreenMode", 0);
    ShotTest::ShotApp app;
    app.Init();
    ASSERT_TRUE(app.mInitDone);
    const std::string data = UseDataFolder(ProgramFolder());
    const std::string picture = ProgramFolder() + "/loaded.png";
    std::vector<uint32_t> pixels(12 * 10, 0xFF336699u);
    ASSERT_TRUE(Tandry::SavePngToFile(picture, {12, 10, pixels.data()}));

    std::atomic<bool> stop{false};
    std::atomic<int> loaded{0};
    std::thread loader([&] {
        // At least two rounds run even if the dumps finish first, so both values of the second
        // argument are tried. A null result skips its round without counting.
        for (int round = 0; !stop || round < 2; ++round) {
            std::unique_ptr<Tandry::DDImage> image(app.LoadImageFile(picture, round % 2 == 0));
            if (image == nullptr)
                continue;
            ++loaded;
            // The surface is made under the display lock, and the image is destroyed at the end of
            // each round while dumps may be walking the sets.
            Tandry::CritSectLock lock(app.GetDisplayLock());
            image->CreateSurface();
        }
    });
    for (int i = 0; i < 5; ++i)
        app.DumpImages();
    stop = true;
    loader.join();
    EXPECT_GE(loaded, 2);
    // The screen row must still be on the last page written.
    EXPECT_NE(WithoutLineBreaks(FileBytes(data + "_dump/imagelist.html")).find("1024 x 768<BR>"), std::string::npos);
}

} // namespace
