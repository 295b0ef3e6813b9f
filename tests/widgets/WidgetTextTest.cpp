// The widget's text helpers with the box rasterizer (advance 10, ascent 15,
// height 20 at 15 points) and the digit strip.
#include "widgets/Widget.h"

#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"
#include "platform/fonts/BoxTextService.h"
#include "platform/fonts/TextService.h"
#include "widgets/SysFont.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using Tandry::Rect;

// The box text service is installed before the 15-point SysFont is made, so every width and height
// the tests expect comes from the box metrics rather than from a real face.
class WidgetTextTest : public ::testing::Test {
protected:
    WidgetTextTest()
    {
        Platform::InstallTextService(std::make_unique<Platform::BoxTextService>());
        font = std::make_unique<Tandry::SysFont>("any", 15, 0);
        image.Create(200, 100);
        graphics.SetFont(font.get());
        widget.Resize(0, 0, 200, 100);
    }
    ~WidgetTextTest() override
    {
        // The font is released while the service that opened it is still installed; only then is
        // the service reset for the next test.
        font.reset();
        Platform::ResetTextService();
    }

    std::unique_ptr<Tandry::SysFont> font;
    Tandry::MemoryImage image;
    Tandry::Graphics graphics{&image};
    Tandry::Widget widget;
};

TEST_F(WidgetTextTest, CentredLinesReturnTheirBoxes)
{
    // "abcd" is 4 × 10 = 40 wide, and centring it in 200 gives x = (200 - 40) / 2 = 80. With 50 as
    // the baseline and an ascent of 15 the top is 35, and the line is 20 high.
    EXPECT_EQ(widget.WriteCenteredLine(&graphics, 50, L"abcd"), Rect(80, 35, 40, 20));
    // The shadow's offset widens the box towards its side.
    const Tandry::Color color(1, 2, 3);
    const Tandry::Color shadow(4, 5, 6);
    // Shadow {3, -2} moves a copy 3 right and 2 up, so the box grows to x 80, y 33, width 40 + 3,
    // height 20 + 2.
    EXPECT_EQ(widget.WriteCenteredLineShadowed(&graphics, 50, L"abcd", color, shadow, {3, -2}),
              Rect(80, 33, 43, 22));
    // After the shadowed write the graphics holds the text's colour, not the shadow's.
    EXPECT_EQ(graphics.mColor, color);
    // "abc" is 30 wide, so it is centred at x 85. The shadow 4 to the left moves the box's left
    // edge to 81 (width 34), and 5 down adds 5 to the height (25) while y stays 35.
    EXPECT_EQ(widget.WriteCenteredLineShadowed(&graphics, 50, L"abc", color, shadow, {-4, 5}),
              Rect(81, 35, 34, 25));
}

TEST_F(WidgetTextTest, WordWrappedHeightMeasuresWithoutDrawing)
{
    int widest = 0;
    // Three words of 30 in a width of 70: two lines.
    const int height = Tandry::GetWordWrappedHeight(&graphics, 70, L"abc def ghi", -1, &widest);
    // A rectangle of height 0 is passed, so the written height is the text's own. It must equal
    // the measured height, or boxes sized from the measure would not fit what is drawn.
    EXPECT_EQ(height, widget.WriteWordWrapped(&graphics, Rect(0, 0, 70, 0), L"abc def ghi", -1, -1));
    EXPECT_EQ(widget.GetWordWrappedHeight(&graphics, 70, L"abc def ghi", -1), height);
    // "abc def" is 7 boxes = 70, exactly the width, so the first row fills it.
    EXPECT_EQ(widest, 70);
    // Two rows must be more than one line height of 20.
    EXPECT_GT(height, 20);
}

// Boxes sized from the measure (tooltips, bubbles) cut off any row wider
// than the first and the last.
TEST_F(WidgetTextTest, WordWrappedWidestCountsEveryRow)
{
    // Worked case: "ab abcdef ab" at 70 cannot take "ab abcdef" (90), so it wraps to rows "ab",
    // "abcdef", "ab". Only the middle row gives the widest, 60.
    const struct {
        const wchar_t* text;
        int width;
        int widest;
    } cases[] = {
        {L"ab abcdef ab", 70, 60},
        {L"ab cd abcdefg ab cd", 70, 70},
        {L"a\nabcde\nabc\nab", 200, 50},
        {L"abc abc abc", 70, 70},
        {L"abcdef", 200, 60},
    };
    for (const auto& c : cases) {
        // Each wchar_t is narrowed one by one, which keeps these ASCII texts readable in the
        // trace.
        SCOPED_TRACE(testing::Message() << std::string(c.text, c.text + std::wcslen(c.text)));
        // Starts at -1 so that a measure which never writes widest fails the check.
        int widest = -1;
        const int height = Tandry::GetWordWrappedHeight(&graphics, c.width, c.text, -1, &widest);
        EXPECT_EQ(widest, c.widest);
        // Measuring must match what is written for every case, hard line breaks included.
        EXPECT_EQ(height, widget.WriteWordWrapped(&graphics, Rect(0, 0, c.width, 0), c.text, -1, -1));
    }
}

TEST(WidgetNumberStrip, EachDigitIsCutFromItsCell)
{
    // Ten cells of 10 x 4, each of its own colour.
    Tandry::MemoryImage strip;
    strip.Create(100, 4);
    uint32_t* bits = strip.GetBits();
    // digit + 1 keeps cell 0 from being black with alpha, so every cell differs from the others
    // and from an empty target pixel.
    auto cellColor = [](int digit) { return 0xFF000000u | static_cast<uint32_t>(digit + 1) * 0x101010u; };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 100; ++x)
            bits[y * 100 + x] = cellColor(x / 10);
    Tandry::MemoryImage target;
    target.Create(60, 10);
    Tandry::Graphics g(&target);
    Tandry::Widget widget;

    // 407 is drawn at (5, 3) with 2 between digits. The cells are 10 wide, so the digits land at x
    // 5, 17 and 29, taken from strip x 40, 0 and 70.
    widget.WriteNumberFromStrip(&g, 407, 5, 3, &strip, 2);

    // The cells 4, 0 and 7 copied straight to x, x + 12 and x + 24.
    Tandry::MemoryImage reference;
    reference.Create(60, 10);
    Tandry::Graphics direct(&reference);
    direct.DrawImagePart(&strip, 5, 3, Rect(40, 0, 10, 4));
    direct.DrawImagePart(&strip, 17, 3, Rect(0, 0, 10, 4));
    direct.DrawImagePart(&strip, 29, 3, Rect(70, 0, 10, 4));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 60; ++x)
            ASSERT_EQ(target.GetPixel(x, y), reference.GetPixel(x, y)) << x << "," << y;
    EXPECT_NE(target.GetPixel(5, 3), target.GetPixel(17, 3));
    // The first digit covers x 5 to 14, so x 15 lies in the 2-pixel gap and must keep the target's
    // initial zero.
    EXPECT_EQ(target.GetPixel(15, 3), 0u) << "the spacing stays empty";
}

} // namespace
