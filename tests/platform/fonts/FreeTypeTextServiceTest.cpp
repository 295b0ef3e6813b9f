// The FreeType service on font files whose own metrics lie: a face without
// an OS/2 table whose descender lies above the baseline (made from a DejaVu
// subset, its hhea ascent 0 and descent +2048), and copies of DejaVu Sans
// whose head, OS/2, hhea or post tables claim a line, an em or an underline
// absurd for the size asked: none may make a text cost many times what a
// sound face's does.
#include "platform/fonts/FreeTypeTextService.h"
#include "platform/debug/DebugOutput.h"
#include "platform/fonts/DejaVuSansFile.h"
#include "platform/fs/ScratchFolder.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {
namespace {

TEST(FreeTypeTextServiceMetrics, ADescenderAboveTheBaselineMeasuresNoNegativeSize)
{
    ResetTextService();
    TextService& service = GetTextService();
    const std::string path = std::string(BuildPaths::TestData()) + "/fonts/descender-above-baseline.ttf";
    for (const int pixels : {9, 40}) {
        SCOPED_TRACE(pixels);
        const FontHandle font = service.Open(path, pixels, false, false, false);
        EXPECT_EQ(service.FamilyName(font), "DejaVu Sans");
        const FontMetrics metrics = service.Metrics(font);
        EXPECT_GE(metrics.ascent, 0);
        EXPECT_GE(metrics.height, metrics.ascent);
        const TextExtent extent = service.Measure(font, L"Ag\r\nx");
        EXPECT_GT(extent.width, 0);
        EXPECT_EQ(extent.height, 2 * metrics.height);
    }
    ResetTextService();
}

// A 16-bit field of a table of a TrueType file, big-endian as stored.
struct Field {
    const char* table;
    size_t offset;
    int value;
};

// The file offset of a table, found in the table directory.
size_t TableAt(const std::string& font, const char* tag)
{
    const auto byte = [&](size_t at) { return static_cast<uint32_t>(static_cast<uint8_t>(font.at(at))); };
    const size_t tables = byte(4) << 8 | byte(5);
    for (size_t i = 0; i < tables; ++i) {
        const size_t entry = 12 + 16 * i;
        if (font.compare(entry, 4, tag) == 0)
            return byte(entry + 8) << 24 | byte(entry + 9) << 16 | byte(entry + 10) << 8 | byte(entry + 11);
    }
    ADD_FAILURE() << "no " << tag << " table";
    return 0;
}

int ReadField(const std::string& font, const char* table, size_t offset)
{
    const size_t at = TableAt(font, table) + offset;
    return static_cast<int16_t>(static_cast<uint8_t>(font.at(at)) << 8 | static_cast<uint8_t>(font.at(at + 1)));
}

void WriteField(std::string& font, const Field& field)
{
    const size_t at = TableAt(font, field.table) + field.offset;
    font.at(at) = static_cast<char>(field.value >> 8 & 0xFF);
    font.at(at + 1) = static_cast<char>(field.value & 0xFF);
}

// Where the fields lie in their tables.
constexpr size_t kUnitsPerEm = 18;   // head
constexpr size_t kBoxYMin = 38;      // head
constexpr size_t kBoxYMax = 42;      // head
constexpr size_t kOs2Version = 0;    // OS/2
constexpr size_t kWinAscent = 74;    // OS/2
constexpr size_t kWinDescent = 76;   // OS/2
constexpr size_t kAscender = 4;      // hhea
constexpr size_t kDescender = 6;     // hhea
constexpr size_t kUnderlineAt = 8;   // post
constexpr size_t kUnderlineRows = 10; // post

int RoundedPixels(int units, int pixels, int em)
{
    const int64_t scaled = int64_t{units} * pixels;
    return static_cast<int>(scaled >= 0 ? (scaled + em / 2) / em : -((-scaled + em / 2) / em));
}

class FreeTypeAbsurdFontTest : public testing::Test {
protected:
    FreeTypeAbsurdFontTest()
    {
        ResetTextService();
        SetDebugSink([this](const std::string& text) { mDebug.push_back(text); });
        mFont = TestSupport::ReadFile(kDejaVuSansFile);
    }
    ~FreeTypeAbsurdFontTest() override
    {
        SetDebugSink({});
        ResetTextService();
    }

    // A copy of DejaVu Sans with the fields changed, as a file of its own.
    std::string Patched(const std::vector<Field>& fields)
    {
        std::string bytes = mFont;
        for (const Field& field : fields)
            WriteField(bytes, field);
        const std::string path = mScratch / ("font" + std::to_string(mFiles++) + ".ttf");
        TestSupport::WriteFile(path, bytes);
        return path;
    }

    // The line of the font's own glyph box at the size.
    FontMetrics GlyphBoxLine(int pixels) const
    {
        const int em = ReadField(mFont, "head", kUnitsPerEm);
        const int ascent = RoundedPixels(ReadField(mFont, "head", kBoxYMax), pixels, em);
        return {ascent, ascent + RoundedPixels(-ReadField(mFont, "head", kBoxYMin), pixels, em)};
    }

    TestSupport::ScratchFolder mScratch;
    std::string mFont;
    std::vector<std::string> mDebug;
    int mFiles = 0;
};

// A text drawn with any font stays within a few times a sound line: no
// higher than a line and a glyph's reach above and below it, no wider than
// a glyph's reach per character and on each side.
void ExpectBoundedCost(TextService& service, const FontHandle& font, const std::wstring& text, int pixels)
{
    const int reach = FreeTypeTextService::MaxReach(pixels);
    EXPECT_LE(service.Metrics(font).height, reach);
    EXPECT_LE(service.Measure(font, text).height, reach);
    EXPECT_LE(service.Measure(font, text).width, static_cast<int>(text.size()) * reach);
    const CoverageMask mask = service.Render(font, text, 1, 1);
    EXPECT_LE(mask.height, 4 * reach);
    EXPECT_LE(mask.width, static_cast<int>(text.size() + 2) * reach);
}

TEST_F(FreeTypeAbsurdFontTest, AnAbsurdLineGivesWayToTheGlyphsBoundsOrTheFaceIsNotUsed)
{
    const auto line = [](int ascent, int descent) {
        const int up = RoundedPixels(ascent, 9, 2048);
        return FontMetrics{up, up + RoundedPixels(descent, 9, 2048)};
    };
    const FontMetrics sound = line(ReadField(mFont, "OS/2", kWinAscent), ReadField(mFont, "OS/2", kWinDescent));
    // A maths face's line: 2.4 sizes up and 1.9 down.
    const FontMetrics tall = line(4915, 3891);
    const FontMetrics box = GlyphBoxLine(9);
    enum class Outcome { Claimed, GlyphBox, NotUsed };
    struct Case {
        const char* name;
        std::vector<Field> fields;
        Outcome outcome;
        FontMetrics metrics; // of Claimed
    };
    const Case cases[] = {
        {"the face as it is", {}, Outcome::Claimed, sound},
        {"a maths face's tall line", {{"OS/2", kWinAscent, 4915}, {"OS/2", kWinDescent, 3891}}, Outcome::Claimed, tall},
        {"an OS/2 line of 50 sizes",
         {{"OS/2", kWinAscent, 47359}, {"OS/2", kWinDescent, 65360}},
         Outcome::GlyphBox,
         {}},
        {"an hhea line of 30 sizes without OS/2",
         {{"OS/2", kOs2Version, 0xFFFF}, {"hhea", kAscender, 30000}, {"hhea", kDescender, -30000}},
         Outcome::GlyphBox,
         {}},
        // The fuzzer's font: an em of 80 units makes glyphs and line 25 times as large.
        {"an em of 80 units and the OS/2 line of 50 sizes",
         {{"head", kUnitsPerEm, 80}, {"OS/2", kWinAscent, 47359}, {"OS/2", kWinDescent, 65360}},
         Outcome::NotUsed,
         {}},
        {"a glyph box of 30 sizes behind the OS/2 line",
         {{"OS/2", kWinAscent, 47359}, {"OS/2", kWinDescent, 65360}, {"head", kBoxYMax, 32767},
          {"head", kBoxYMin, -32768}},
         Outcome::NotUsed,
         {}},
    };
    const std::wstring text = L"Ag.\u00e9";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mDebug.clear();
        TextService& service = GetTextService();
        const FontHandle font = service.Open(Patched(c.fields), 9, false, false, true);
        const FontMetrics metrics = service.Metrics(font);
        switch (c.outcome) {
        case Outcome::Claimed:
            EXPECT_EQ(metrics.ascent, c.metrics.ascent);
            EXPECT_EQ(metrics.height, c.metrics.height);
            break;
        case Outcome::GlyphBox:
            EXPECT_EQ(metrics.ascent, box.ascent);
            EXPECT_EQ(metrics.height, box.height);
            break;
        case Outcome::NotUsed:
            EXPECT_EQ(service.Measure(font, text).width, 0);
            EXPECT_TRUE(service.Render(font, text, 1, 1).pixels.empty());
            ASSERT_EQ(mDebug.size(), 1u);
            EXPECT_NE(mDebug[0].find("not used"), std::string::npos) << mDebug[0];
            break;
        }
        if (c.outcome != Outcome::NotUsed) {
            EXPECT_GT(service.Measure(font, text).width, 0);
            EXPECT_FALSE(service.Render(font, text, 1, 1).pixels.empty());
            EXPECT_TRUE(mDebug.empty());
        }
        ExpectBoundedCost(service, font, text, 9);
    }
}

TEST_F(FreeTypeAbsurdFontTest, AnUnderlineFarBelowTheLineIsHeldToTheReach)
{
    // An em of 64 units puts the underline 512 sizes below a sound line.
    const std::string path = Patched({{"head", kUnitsPerEm, 64},
                                      {"OS/2", kWinAscent, 50},
                                      {"OS/2", kWinDescent, 14},
                                      {"post", kUnderlineAt, -32768},
                                      {"post", kUnderlineRows, 32767}});
    TextService& service = GetTextService();
    for (const int pixels : {9, 40}) {
        SCOPED_TRACE(pixels);
        const FontHandle font = service.Open(path, pixels, false, false, true);
        EXPECT_EQ(service.Metrics(font).height, pixels);
        // The space draws nothing but its underline.
        const CoverageMask mask = service.Render(font, L"  ", 1, 1);
        EXPECT_FALSE(mask.pixels.empty());
        ExpectBoundedCost(service, font, L"  ", pixels);
    }
}

TEST_F(FreeTypeAbsurdFontTest, GlyphsReachingPastTheBoundAreNotDrawnButKeepABoundedAdvance)
{
    // An em of 256 units makes the capital A 5.8 sizes tall and wide; the
    // line says one size, and the full stop stays within the bound.
    const std::string path =
        Patched({{"head", kUnitsPerEm, 256}, {"OS/2", kWinAscent, 200}, {"OS/2", kWinDescent, 56}});
    TextService& service = GetTextService();
    for (const int pixels : {9, 40}) {
        SCOPED_TRACE(pixels);
        mDebug.clear();
        const FontHandle font = service.Open(path, pixels, false, false, false);
        const int reach = FreeTypeTextService::MaxReach(pixels);
        GlyphBitmap capital;
        ASSERT_TRUE(service.Glyph(font, 'A', capital));
        EXPECT_EQ(capital.width * capital.height, 0);
        EXPECT_EQ(capital.advance, reach);
        GlyphBitmap stop;
        ASSERT_TRUE(service.Glyph(font, '.', stop));
        EXPECT_GT(stop.width * stop.height, 0);
        EXPECT_LE(stop.advance, reach);
        ExpectBoundedCost(service, font, L"AAAA.A", pixels);
        // Said once for the font, however many such glyphs it draws.
        ASSERT_EQ(mDebug.size(), 1u);
        EXPECT_NE(mDebug[0].find("not drawn"), std::string::npos) << mDebug[0];
    }
}

} // namespace
} // namespace Platform
