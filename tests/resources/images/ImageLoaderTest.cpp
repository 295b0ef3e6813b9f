/*
 * Tests the image loader GetImage against files written to disk and members of a pak held in
 * memory. The tests cover how an extension picks a reader, the order readers are tried in, how
 * mask names are built and applied, the opaque flag, the per-thread alpha colour, and files that
 * change between loads. ModelRead and ModelGetImage restate the loader's rules using only the
 * single-format readers. One test compares them with GetImage over a table of names, with and
 * without a prefix folder. The fixture's destructor restores the alpha colour, so a test that sets
 * it does not leak into later tests on that thread.
 */
#include "resources/images/ImageLib.h"
#include "resources/images/ImageTestFiles.h"
#include "resources/pak/PakTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

namespace {

using Tandry::ImageLib::GetImage;
using Tandry::ImageLib::Image;
using namespace ImageTest;

// 3 x 2, every word different, blue channels 0x30 .. 0x88.
const std::vector<uint32_t> kPngWords = {0xFF102030, 0x80405060, 0x00708090, 0xFFA0B0C0, 0x11223344, 0x55667788};

// A 3 x 2 mask whose blue channels are the alpha values wanted.
Bytes Mask3x2(const std::vector<uint8_t>& blue)
{
    // Red and green are fixed at 0x0A and 0x0B and alpha is opaque, so only the blue byte varies.
    // For example, blue 5 gives the word 0xFF0A0B05, and a loader that reads a mask's low byte
    // takes 5 as the alpha.
    std::vector<uint32_t> words;
    for (uint8_t b : blue)
        words.push_back(0xFF0A0B00u | b);
    return PngOfWords(3, 2, words);
}

class ImageLoaderTest : public TestSupport::PakLayerTest {
protected:
    // The mask test sets gAlphaColor to 0x123456. Without this reset, later tests on the same
    // thread would colour lone masks with it.
    ~ImageLoaderTest() override { Tandry::ResetAlphaColor(); }

    static void Put(const std::string& name, const Bytes& bytes)
    {
        // The name is a relative path, so a folder part such as "pics/" puts the file under that
        // folder.
        TestSupport::WriteFile(name, std::string(bytes.begin(), bytes.end()));
    }

    const Bytes mPng = PngOfWords(3, 2, kPngWords);
    // The two pictures differ in size (8 x 8 against 3 x 2), so checking the width shows which
    // reader answered.
    const Bytes mJpeg = MakeJpeg(8, 8, JpegKind::Rgb, std::vector<uint8_t>(8 * 8 * 3, 0x80), false);
};

TEST_F(ImageLoaderTest, NameWithoutExtensionTakesTheFirstReaderInOrder)
{
    Put("door.jpg", mJpeg);
    Put("door.png", mPng);
    // With no extension, readers are tried in the order tga, jpg, png, gif, and the first that
    // reads a file wins.
    auto image = GetImage("door", false);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 8) << "the JPEG comes before the PNG";
}

TEST_F(ImageLoaderTest, ExtensionChoosesTheReaderWhateverItsCase)
{
    Put("door.jpg", mJpeg);
    Put("door.png", mPng);
    // The extension is lowered before it is compared, so ".PNG" picks the PNG reader even though a
    // JPEG of the same name exists.
    auto image = GetImage("door.PNG", false);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(PixelsOf(*image), kPngWords);

    Put("Pics/Gate.Png", mPng);
    // The extension chooses the reader, while the folder, the file name and the slash style are
    // left for the resolver to match.
    image = GetImage("PICS\\gate.png", false);
    ASSERT_NE(image, nullptr) << "the resolver finds the file in any case";
    EXPECT_EQ(image->width, 3);
}

TEST_F(ImageLoaderTest, DotInAFolderNameIsNoExtension)
{
    Put("a.b/c.png", mPng);
    // The only dot comes before the last slash, so "a.b/c" has no extension and every reader is
    // tried.
    auto image = GetImage("a.b/c", false);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(PixelsOf(*image), kPngWords);
    Put("a.b\\d.gif", {});
    EXPECT_EQ(GetImage("a.b\\missing", false), nullptr);
}

TEST_F(ImageLoaderTest, UnknownExtensionReadsNothing)
{
    Put("x.bmp", mPng);
    Put("x.png", mPng);
    // ".bmp" matches no reader, and a name with an extension never falls back to the other
    // readers, so x.png is not read. Likewise "x." has the extension "." and reads nothing.
    EXPECT_EQ(GetImage("x.bmp", false), nullptr);
    EXPECT_EQ(GetImage("x.", false), nullptr);
    EXPECT_EQ(GetImage("nothing", true), nullptr);
}

TEST_F(ImageLoaderTest, AlphaImageGivesItsBlueChannelAsAlpha)
{
    Put("door.jpg", mJpeg);
    // No "_door" file exists, so the trailing-underscore mask "door_" is used. Its blue 0x37
    // becomes every pixel's alpha.
    Put("door_.png", PngOfWords(8, 8, std::vector<uint32_t>(64, 0xFFFFFF37)));
    auto plain = Tandry::ImageLib::ReadJpeg("door.jpg");
    auto image = GetImage("door", true);
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(image, nullptr);
    for (size_t i = 0; i < 64; ++i)
        ASSERT_EQ(image->bits[i], (plain->bits[i] & 0xFFFFFF) | 0x37000000u) << i;
    // Without lookForAlpha no mask is read, and the JPEG comes back exactly as ReadJpeg gives it.
    EXPECT_EQ(PixelsOf(*GetImage("door", false)), PixelsOf(*plain));
}

TEST_F(ImageLoaderTest, AlphaNamesAreBuiltFromTheNameAsPassed)
{
    Put("door.png", mPng);
    Put("door.png_", Mask3x2({1, 2, 3, 4, 5, 6})); // "png_" is no reader's extension
    auto image = GetImage("door.png", true);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(PixelsOf(*image), kPngWords);

    // The leading underscore goes in front of the name as passed, extension included. Here
    // 0xFF102030 keeps alpha 0xFF and 0x80405060 gets alpha 0x00.
    Put("_door.png", Mask3x2({0xFF, 0, 0x80, 1, 2, 3}));
    image = GetImage("door.png", true);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(PixelsOf(*image),
              (std::vector<uint32_t>{0xFF102030, 0x00405060, 0x80708090, 0x01A0B0C0, 0x02223344, 0x03667788}));
}

TEST_F(ImageLoaderTest, LeadingUnderscoreMaskComesBeforeTrailingOneInTheSameFolder)
{
    Put("pics/door.png", mPng);
    Put("pics/_door.png", Mask3x2({9, 9, 9, 9, 9, 9}));
    Put("pics/door_.png", Mask3x2({7, 7, 7, 7, 7, 7}));
    // The underscore goes before the file part and never before a folder, so "_pics/door.png" is
    // not tried. "_door" wins over "door_", which the alpha of 9 shows.
    Put("_pics/door.png", Mask3x2({5, 5, 5, 5, 5, 5}));
    for (const char* name : {"pics\\door", "pics/door"}) {
        auto image = GetImage(name, true);
        ASSERT_NE(image, nullptr) << name;
        EXPECT_EQ(image->bits[0] >> 24, 9u) << name;
    }
}

TEST_F(ImageLoaderTest, MaskOfAnotherSizeLeavesTheImageAlone)
{
    Put("door.png", mPng);
    // The mask has the same pixel count as the image but a different shape, so it is skipped
    // whole.
    Put("_door.png", PngOfWords(2, 3, std::vector<uint32_t>(6, 0)));
    auto image = GetImage("door", true);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(PixelsOf(*image), kPngWords);
}

// A picture without alpha in its file is known to be opaque until a mask
// gives it alpha; a mask read alone has alpha of its own.
TEST_F(ImageLoaderTest, OnlyPicturesThatNoMaskChangedAreKnownOpaque)
{
    PngLayout rgb;
    rgb.width = 3;
    rgb.height = 2;
    rgb.colorType = PNG_COLOR_TYPE_RGB;
    rgb.bitDepth = 8;
    rgb.samples.assign(18, 0x40);
    Put("plain.png", MakePng(rgb));
    Put("masked.png", MakePng(rgb));
    Put("_masked.png", MakePng(rgb));
    Put("sized.png", MakePng(rgb));
    Put("_sized.png", PngOfWords(2, 3, std::vector<uint32_t>(6, 0)));
    Put("_alone.png", MakePng(rgb));
    const struct {
        const char* name;
        bool lookForAlpha;
        bool opaque;
    } cases[] = {{"plain", true, true},  {"masked", false, true}, {"masked", true, false},
                 {"sized", true, true},  {"alone", true, false}};
    for (const auto& c : cases) {
        auto image = GetImage(c.name, c.lookForAlpha);
        ASSERT_NE(image, nullptr) << c.name;
        EXPECT_EQ(image->opaque, c.opaque) << c.name << " alpha " << c.lookForAlpha;
    }
    Put("rgba.png", mPng);
    // mPng stores alpha itself, so it is not opaque even though no mask exists.
    EXPECT_FALSE(GetImage("rgba", true)->opaque);
}

TEST_F(ImageLoaderTest, MaskAloneIsColouredWithThisThreadsAlphaColor)
{
    Put("_mask.png", Mask3x2({0x00, 0x10, 0x20, 0x30, 0x40, 0xFF}));
    auto image = GetImage("mask", true);
    ASSERT_NE(image, nullptr);
    // With no picture named "mask", the mask's blue becomes alpha over the default colour, which
    // is 0xFFFFFF here.
    EXPECT_EQ(PixelsOf(*image), (std::vector<uint32_t>{0x00FFFFFF, 0x10FFFFFF, 0x20FFFFFF, 0x30FFFFFF, 0x40FFFFFF,
                                                      0xFFFFFFFF}));

    // This sets the colour for the test's own thread only. The loader thread below still sees the
    // default.
    Tandry::gAlphaColor = 0x123456;
    std::vector<uint32_t> elsewhere;
    std::thread loader([&elsewhere] {
        auto other = GetImage("mask", true);
        if (other != nullptr)
            elsewhere = PixelsOf(*other);
    });
    loader.join();
    image = GetImage("mask", true);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->bits[1], 0x10123456u);
    ASSERT_EQ(elsewhere.size(), 6u);
    EXPECT_EQ(elsewhere[1], 0x10FFFFFFu) << "another thread keeps its own colour";

    // Without lookForAlpha no mask name is tried, and no picture named "mask" exists.
    EXPECT_EQ(GetImage("mask", false), nullptr);
}

// Which file each name reads, written out from the loader's rules over the
// readers that open a name with PakOpen: the extension's reader, else every
// reader in order; then the alpha image "_name", "name_", or the name itself
// when it ends in "_", its blue channel as alpha.
std::unique_ptr<Image> ModelRead(const std::string& name)
{
    using Tandry::ImageLib::ReadGif;
    using Tandry::ImageLib::ReadJ2k;
    using Tandry::ImageLib::ReadJpeg;
    using Tandry::ImageLib::ReadPng;
    using Tandry::ImageLib::ReadTga;
    // The J2K reader serves both ".j2k" and ".jp2". When no extension is given, its position in
    // the list decides which of the two is tried first.
    const std::pair<const char*, std::unique_ptr<Image> (*)(const std::string&)> readers[] = {
        {".tga", &ReadTga}, {".jpg", &ReadJpeg}, {".png", &ReadPng}, {".gif", &ReadGif}, {".j2k", &ReadJ2k},
        {".jp2", &ReadJ2k}};
    // file is where the file part starts, just after the last slash or backslash. For "a.b/c",
    // file is 4 and dot is 1, so there is no extension.
    const size_t file = name.find_last_of("\\/") == std::string::npos ? 0 : name.find_last_of("\\/") + 1;
    const size_t dot = name.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot >= file;
    std::string extension = hasExtension ? name.substr(dot) : "";
    // "door.GIF" gives ".gif", and the reader is then passed "door.gif", leaving case matching to
    // the path lookup.
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const auto& [ext, read] : readers) {
        if (hasExtension && extension != ext)
            continue;
        if (auto image = read((hasExtension ? name.substr(0, dot) : name) + ext))
            return image;
    }
    return nullptr;
}

std::unique_ptr<Image> ModelGetImage(const std::string& name, bool lookForAlpha)
{
    std::unique_ptr<Image> image = ModelRead(name);
    if (!lookForAlpha)
        return image;
    const size_t file = name.find_last_of("\\/") == std::string::npos ? 0 : name.find_last_of("\\/") + 1;
    // Masks are tried in this order: "_name" in the same folder, then "name_", then the name
    // itself if it ends in '_'. For "pics/own_" that means "pics/_own_", then "pics/own__", then
    // "pics/own_".
    std::unique_ptr<Image> mask = ModelRead(name.substr(0, file) + "_" + name.substr(file));
    if (mask == nullptr)
        mask = ModelRead(name + "_");
    if (mask == nullptr && !name.empty() && name.back() == '_')
        mask = ModelRead(name);
    if (mask == nullptr)
        return image;
    const size_t count = static_cast<size_t>(mask->width) * static_cast<size_t>(mask->height);
    if (image == nullptr) {
        // With no picture, the mask becomes the image: its blue moves to the alpha byte and its
        // colour comes from this thread's gAlphaColor.
        for (size_t i = 0; i < count; ++i)
            mask->bits[i] = (mask->bits[i] & 0xFF) << 24 | Tandry::gAlphaColor;
        return mask;
    }
    // count comes from the mask's size, so it indexes the image only when both sizes match.
    if (mask->width == image->width && mask->height == image->height)
        for (size_t i = 0; i < count; ++i)
            image->bits[i] = (image->bits[i] & 0x00FFFFFF) | (mask->bits[i] & 0xFF) << 24;
    return image;
}

TEST_F(ImageLoaderTest, EveryNameReadsTheFilesTheReadersFindOneByOne)
{
    // Each file a picture of its own: a colour per file, masks of the same
    // size with a blue per file, and one mask of another size.
    uint32_t next = 1;
    // Each call gets a new id in green and blue, so every file is told apart by its pixels and,
    // when used as a mask, by its alpha.
    auto picture = [&next] {
        const uint32_t id = next++;
        return PngOfWords(3, 2, std::vector<uint32_t>(6, 0xFF000000u | id << 8 | id));
    };
    auto text = [](const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); };
    for (const char* path : {"pics/door.png", "pics/door.gif", "pics/_door.png", "pics/both.png", "pics/Both.PNG",
                             "pics/masked.png", "pics/masked_.tga", "pics/masked_.png", "pics/trail.png",
                             "pics/trail_.jpg", "pics/own_.png", "pics/_alpha.gif", "pics/_alpha.png",
                             "Other/Case.PNG", "other/_case.png", "data/lang/local.png", "data/lang/_door.png",
                             "_pics/door.png", "pics/dotted.name.png", "pics/sub/inner.png", "mixed/_packed.png"})
        Put(path, picture());
    // ReadTga fails on these three bytes, so a name without an extension falls through to
    // both.png.
    Put("pics/both.tga", Bytes{1, 2, 3});            // damaged: the next reader is tried
    Put("pics/gate.jpg", mJpeg);
    Put("pics/_gate.png", Mask3x2({1, 2, 3, 4, 5, 6})); // another size than the JPEG
    // A folder named like a PNG must fail to read, so the GIF next to it is found.
    std::filesystem::create_directories("pics/folder.png");
    Put("pics/folder.gif", picture());
    TestSupport::PakFiles members;
    for (const char* member : {"PACKED\\DOOR.PNG", "PACKED\\DOOR_.PNG", "MIXED\\PACKED.PNG", "PICS\\TRAIL.PNG",
                               "DATA\\LANG\\PACKEDLOCAL.TGA"})
        members.push_back({member, text(picture())});
    // The last member is replaced with a 32-bit TGA so that a pak member takes the TGA path.
    members.back().second = text(MakeTga(3, 2, 32, 0x28, std::vector<uint32_t>(6, 0x7F102030)));
    ASSERT_TRUE(mPak->AddPakMemory("test.pak", TestSupport::MakePack(members)));

    const std::vector<std::string> names = {
        "pics/door", "PICS\\DOOR", "pics/door.png", "pics/door.GIF", "pics/door.tga", "pics/both", "pics/BOTH",
        "pics/Both", "pics/both.tga", "pics/masked", "pics/trail", "pics/trail.png", "pics/own_", "pics/own_.png",
        "pics/own", "pics/alpha", "pics/gate", "other/case", "OTHER\\case", "pics/dotted.name", "pics/dotted",
        "pics/sub/inner", "pics/sub", "pics/folder", "packed/door", "Packed\\Door.png", "mixed/packed", "local",
        "packedlocal", "door", "pics\\", "pics/", "", "_", "pics/missing", "missing/door", "pics/door_",
    };
    // The whole table runs a second time with the prefix folder set. The model needs no change,
    // since it calls the same readers.
    for (const char* prefix : {"", "data\\lang\\"}) {
        mPak->SetPrefixFolder(prefix);
        for (const std::string& name : names) {
            for (bool lookForAlpha : {false, true}) {
                const std::unique_ptr<Image> expected = ModelGetImage(name, lookForAlpha);
                const std::unique_ptr<Image> got = GetImage(name, lookForAlpha);
                const std::string context = "\"" + name + "\" alpha " + std::to_string(lookForAlpha) + " prefix \"" +
                                            prefix + "\"";
                // Both must agree on failure first, because the size and pixel checks below read
                // through both pointers.
                ASSERT_EQ(got == nullptr, expected == nullptr) << context;
                if (got == nullptr)
                    continue;
                EXPECT_EQ(got->width, expected->width) << context;
                EXPECT_EQ(got->height, expected->height) << context;
                EXPECT_EQ(PixelsOf(*got), PixelsOf(*expected)) << context;
            }
        }
    }
}

TEST_F(ImageLoaderTest, APictureWrittenAfterALoadIsFoundByTheNext)
{
    // A missed lookup must not stop the picture written next from being found.
    EXPECT_EQ(GetImage("pics/late", true), nullptr);
    Put("pics/late.png", mPng);
    auto image = GetImage("pics/late", true);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(PixelsOf(*image), kPngWords);

    Put("pics/_late.png", Mask3x2({6, 5, 4, 3, 2, 1}));
    image = GetImage("pics/late", true);
    ASSERT_NE(image, nullptr);
    // The mask written after the last load gives the new alpha, 6.
    EXPECT_EQ(image->bits[0] >> 24, 6u) << "the mask written since is used";

    std::filesystem::remove("pics/late.png");
    image = GetImage("pics/LATE", true);
    ASSERT_NE(image, nullptr) << "the mask alone";
    // With the picture removed, the mask alone is coloured with the default alpha colour.
    EXPECT_EQ(image->bits[0] & 0x00FFFFFF, Tandry::kDefaultAlphaColor);
}

} // namespace
