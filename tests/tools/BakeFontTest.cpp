/*
 * Tests the font baker through RunBakeFont in this process and through the built program. A bake
 * writes a .fnt description and PNG pages that BMFont loads. Widths must match the system font,
 * and two runs must give the same bytes. Bad arguments or a failed bake must leave the scratch
 * folder empty. Each fixture test resets the text service before and after it, and the determinism
 * test also resets it between its two bakes. A FakeWidgetHost is made before each BMFont is
 * loaded; its handedOut count is read after one page loads.
 */
#include "tools/bakefont/BakeFont.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "platform/fonts/TextService.h"
#include "platform/fs/ScratchFolder.h"
#include "tests/support/BuildPaths.h"
#include "widgets/BMFont.h"
#include "widgets/FakeWidgetHost.h"
#include "widgets/SysFont.h"

namespace Tandry {
namespace {

using TestSupport::NamesIn;
using TestSupport::ReadFile;
using TestSupport::ScratchFolder;

// Exit code and both streams of one bake. The tests expect 0 for a finished bake, 1 for a bake
// that fails, and 2 for arguments that are refused.
struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// String streams stand in for standard output and error, so a test reads both without starting a
// process.
Outcome Bake(const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunBakeFont(args, out, err);
    return {code, out.str(), err.str()};
}

class BakeFontTest : public testing::Test {
protected:
    // The reset on both sides keeps whatever one bake leaves in the text service from changing
    // another test's result.
    BakeFontTest() { Platform::ResetTextService(); }
    ~BakeFontTest() override { Platform::ResetTextService(); }

    // Every test bakes into this folder. NamesIn lists it, so a test can check exactly which files
    // a run left.
    ScratchFolder mFolder;
};

TEST_F(BakeFontTest, BakesDejaVuSansThatBMFontLoads)
{
    // 20-7E is 0x7E - 0x20 + 1 = 95 characters, the count the header and the loaded font must both
    // show.
    const Outcome run = Bake({"--range", "20-7E", "DejaVu Sans", "16", mFolder / "dejavu"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(NamesIn(mFolder.Path()), (std::vector<std::string>{"dejavu.fnt", "dejavu_0.png"}));

    const std::string fnt = ReadFile(mFolder.Path() / "dejavu.fnt");
    // rfind from position 0 can only match at the very start, so the whole leading block, CR LF
    // line ends included, must be exact.
    EXPECT_EQ(fnt.rfind("info face=\"DejaVu Sans\" size=19 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 "
                        "smooth=1 aa=1 padding=0,0,0,0 spacing=1,1\r\ncommon lineHeight=19 base=15 scaleW=256 "
                        "scaleH=256 pages=1 packed=0\r\npage id=0 file=\"dejavu_0.png\"\r\nchars count=95\r\n",
                        0),
              0u)
        << fnt.substr(0, 300);
    // No blank line anywhere. The first LF must sit just after a CR, so no bare LF comes before
    // the first CR LF.
    EXPECT_EQ(fnt.find("\r\n\r\n"), std::string::npos);
    EXPECT_EQ(fnt.find('\n'), fnt.find("\r\n") + 1);

    FakeWidgetHost host;
    BMFont font(mFolder / "dejavu.fnt");
    ASSERT_TRUE(font.IsLoaded());
    EXPECT_EQ(font.Data().glyphs.size(), 95u);
    EXPECT_EQ(font.GetAscent(), 15);
    EXPECT_EQ(font.GetHeight(), 19);
    // Descent is height minus ascent: 19 - 15 = 4.
    EXPECT_EQ(font.GetDescent(), 4);
    EXPECT_EQ(font.Data().lineHeight, 19);
    // A box of the font's height holds the letters whole, descenders too.
    for (const char letter : std::string("Ggjpqy")) {
        const BMGlyph& glyph = font.Data().glyphs.at(letter);
        EXPECT_GE(glyph.yoffset, 0) << letter;
        EXPECT_LE(glyph.yoffset + glyph.height, font.GetHeight()) << letter;
        // G has no descender, so only the other letters must reach below the ascent line.
        if (letter != 'G') {
            EXPECT_GT(glyph.yoffset + glyph.height, font.GetAscent()) << letter;
        }
    }
    // Exactly one image is handed out, for the single page file.
    ASSERT_EQ(host.handedOut, 1);
    // The page is white; only the alpha carries the glyphs.
    const DDImage* page = font.Pages()[0];
    const BMGlyph& w = font.Data().glyphs.at('W');
    bool covered = false;
    for (int y = w.y; y < w.y + w.height; ++y) {
        for (int x = w.x; x < w.x + w.width; ++x) {
            // Pages gives const pointers, and GetPixel is called through a const_cast. The low 24
            // bits are the colour and the top 8 bits are the alpha.
            const uint32_t pixel = const_cast<DDImage*>(page)->GetPixel(x, y);
            EXPECT_EQ(pixel & 0xFFFFFFu, 0xFFFFFFu);
            // At least one fully opaque pixel is required, otherwise an all-transparent page would
            // pass the white check.
            covered = covered || (pixel >> 24) == 255;
        }
    }
    EXPECT_TRUE(covered);
}

TEST_F(BakeFontTest, WidthsMatchTheSystemFontWithoutKerningPairs)
{
    ASSERT_EQ(Bake({"DejaVu Sans", "16", mFolder / "dejavu"}).code, 0);
    FakeWidgetHost host;
    BMFont baked(mFolder / "dejavu.fnt");
    ASSERT_TRUE(baked.IsLoaded());
    SysFont system("DejaVu Sans", 12, false, false, false);  // 16 pixels
    // glyphs.at throws if a character is missing, so the accented string also checks that the
    // default range holds those letters.
    for (const std::wstring text : {L"Hello, world", L"The quick brown fox", L"0123456789 %&*", L"\xE9t\xE9 \xFC"}) {
        // None of the text's neighbours may be a baked pair.
        for (size_t i = 1; i < text.size(); ++i)
            ASSERT_EQ(baked.Data().glyphs.at(text[i]).kerning.count(text[i - 1]), 0u);
        EXPECT_EQ(baked.StringWidth(text, 1, 1, 0), system.StringWidth(text, 1, 1, 0));
    }
}

TEST_F(BakeFontTest, TwoRunsGiveTheSameBytes)
{
    const std::vector<std::string> options = {"--bold", "--padding", "1,2,3,4", "--spacing", "2,0", "--page",
                                              "64x64"};
    std::vector<std::string> first = options;
    first.insert(first.end(), {"DejaVu Sans", "14", mFolder / "one"});
    std::vector<std::string> second = options;
    second.insert(second.end(), {"DejaVu Sans", "14", mFolder / "two"});
    ASSERT_EQ(Bake(first).code, 0);
    // Without this reset the second bake could reuse state from the first, and equal bytes would
    // prove less.
    Platform::ResetTextService();
    ASSERT_EQ(Bake(second).code, 0);

    std::string a = ReadFile(mFolder.Path() / "one.fnt");
    std::string b = ReadFile(mFolder.Path() / "two.fnt");
    // The descriptions differ only in the page names.
    for (std::string* text : {&a, &b}) {
        for (const char* name : {"one_", "two_"}) {
            // Both prefixes are four characters long, so each replace swaps one in place. The
            // search restarts from the beginning and ends because PAGE contains neither prefix.
            for (size_t at = text->find(name); at != std::string::npos; at = text->find(name))
                text->replace(at, 4, "PAGE");
        }
    }
    EXPECT_EQ(a, b);
    // The small page makes several of them.
    EXPECT_EQ(a.find("pages=1 "), std::string::npos) << a.substr(0, 400);
    int pages = 0;
    for (const std::string& name : NamesIn(mFolder.Path())) {
        if (name.rfind("one_", 0) != 0)
            continue;
        ++pages;
        // Pages are paired by suffix, for example one_0.png with two_0.png, through
        // name.substr(4).
        EXPECT_EQ(ReadFile(mFolder.Path() / name), ReadFile(mFolder.Path() / ("two_" + name.substr(4)))) << name;
    }
    EXPECT_GT(pages, 1);
}

TEST_F(BakeFontTest, BadArgumentsPrintTheUsageAndTouchNothing)
{
    const std::string out = mFolder / "f";
    // Missing arguments, a size of 0 or 1001, a non-numeric size, a reversed, one-ended or
    // out-of-range code range, a zero page width, three paddings, a non-numeric spacing, an
    // unknown option, an extra argument, and an option without its value.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"DejaVu Sans", "16"},
        {"DejaVu Sans", "0", out},
        {"DejaVu Sans", "1001", out},
        {"DejaVu Sans", "16px", out},
        {"--range", "7E-20", "DejaVu Sans", "16", out},
        {"--range", "20", "DejaVu Sans", "16", out},
        {"--range", "20-110000", "DejaVu Sans", "16", out},
        {"--page", "0x256", "DejaVu Sans", "16", out},
        {"--padding", "1,2,3", "DejaVu Sans", "16", out},
        {"--spacing", "1,x", "DejaVu Sans", "16", out},
        {"--shadow", "DejaVu Sans", "16", out},
        {"DejaVu Sans", "16", out, "extra"},
        {"DejaVu Sans", "16", out, "--range"},
    };
    // All cases name the same output f, so one empty-folder check afterwards shows that none of
    // them wrote anything.
    for (const auto& args : cases) {
        const Outcome run = Bake(args);
        EXPECT_EQ(run.code, 2) << testing::PrintToString(args);
        EXPECT_NE(run.err.find("usage: bakefont"), std::string::npos);
    }
    EXPECT_TRUE(NamesIn(mFolder.Path()).empty());
}

TEST_F(BakeFontTest, AFailureLeavesNoOutput)
{
    // The first glyphs fit, "W" does not.
    const Outcome run = Bake({"--page", "12x40", "--range", "20-7E", "DejaVu Sans", "16", mFolder / "f"});
    // Some glyphs were placed before the bake failed, yet the folder check finds no leftover page
    // or description.
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("does not fit"), std::string::npos);
    EXPECT_TRUE(NamesIn(mFolder.Path()).empty());

    // A range of control characters alone also fails with code 1 and leaves nothing.
    const Outcome none = Bake({"--range", "1-1F", "DejaVu Sans", "16", mFolder / "g"});
    EXPECT_EQ(none.code, 1);
    EXPECT_TRUE(NamesIn(mFolder.Path()).empty());
}

TEST(BakeFontProgram, WithoutArgumentsItPrintsTheUsage)
{
    ScratchFolder scratch;
    // The program path and both redirection targets are single-quoted, so a path with spaces
    // reaches the shell whole.
    const std::string command =
        std::string("'") + BuildPaths::BakeFont() + "' >'" + (scratch / "out") + "' 2>'" + (scratch / "err") + "'";
    const int status = std::system(command.c_str());
    // A process killed by a signal fails here instead of yielding a meaningless exit code.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(ReadFile(scratch.Path() / "err").find("usage: bakefont"), std::string::npos);
}

TEST(BakeFontFixture, TheBuildBakedFontLoads)
{
    FakeWidgetHost host;
    // The path is fixed at configure time, so this test needs no scratch folder.
    BMFont font(BuildPaths::BakedFont());
    ASSERT_TRUE(font.IsLoaded());
    EXPECT_EQ(font.Data().glyphs.size(), 3u);
    EXPECT_NE(font.Pages()[0], nullptr);
}

} // namespace
} // namespace Tandry
