// The list box: its lines, lookup, selection and emptying as one table of
// steps; the scroll bar counting lines; a click landing on the line under it
// at a scroll position; and the selected line's highlight in pixels.
#include "widgets/ListBox.h"

#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"
#include "widgets/ControlTestSupport.h"
#include "widgets/ScrollbarWidget.h"
#include "widgets/ScrollbuttonWidget.h"
#include "widgets/SysFont.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tandry::ListBox;

// The box rasterizer's 10-point face: 13 pixels a line, ascent 10.
constexpr int kLine = 13;

class ListBoxTest : public ::testing::Test {
protected:
    WidgetTest::BoxFonts boxFonts;
    Tandry::SysFont font{"Arial Unicode MS", 10, 0};
};

TEST_F(ListBoxTest, LinesLookupSelectionAndEmptying)
{
    ListBox list;
    list.SetFont(&font);
    list.Resize(0, 0, 100, 5 * kLine);
    EXPECT_EQ(list.selectedIndex, -1);

    list.AddLine(L"alder", false);
    list.AddLine(L"birch", true);
    list.AddLine(L"alder", false);
    ASSERT_EQ(list.lines.size(), 3u);
    EXPECT_TRUE(list.lines[1].flag);

    struct SelectStep {
        const char* what;
        int select;          // SetSelectedIndex with it, unless kNone
        int selectedAfter;
    };
    constexpr int kNone = -100;
    EXPECT_EQ(list.GetLineIndex(L"alder"), 0);  // the first of two
    EXPECT_EQ(list.GetLineIndex(L"birch"), 1);
    EXPECT_EQ(list.GetLineIndex(L"Birch"), -1);
    EXPECT_EQ(list.GetLineIndex(L"rowan"), -1);
    EXPECT_EQ(list.GetLineIndex(L""), -1);
    const SelectStep steps[] = {
        {"select 1", 1, 1},
        {"select 2", 2, 2},
        {"select past the end", 7, -1},
        {"select 0", 0, 0},
        {"select -1", -1, -1},
        {"select 3 (one past the end)", 3, -1},
        {"nothing", kNone, -1},
    };
    for (const SelectStep& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.select != kNone)
            list.SetSelectedIndex(step.select);
        EXPECT_EQ(list.selectedIndex, step.selectedAfter);
    }

    for (int i = 0; i < 20; ++i)
        list.AddLine(L"line " + std::to_wstring(i), false);
    list.SetSelectedIndex(9);
    list.scrollBar->SetValue(12.0);
    ASSERT_DOUBLE_EQ(list.scrollBar->value, 12.0);
    list.RemoveAll();
    EXPECT_TRUE(list.lines.empty());
    EXPECT_EQ(list.selectedIndex, -1);
    EXPECT_DOUBLE_EQ(list.scrollBar->value, 0.0);
    EXPECT_DOUBLE_EQ(list.scrollBar->maxValue, 0.0);
    EXPECT_EQ(list.GetLineIndex(L"alder"), -1);
}

TEST_F(ListBoxTest, TheScrollBarCountsLinesAlongTheRightEdge)
{
    ListBox list;
    list.SetFont(&font);
    // Five whole lines and a part of a sixth.
    list.Resize(10, 20, 120, 5 * kLine + 7);
    for (int i = 0; i < 20; ++i)
        list.AddLine(L"line " + std::to_wstring(i), false);
    EXPECT_DOUBLE_EQ(list.scrollBar->maxValue, 20.0);
    EXPECT_DOUBLE_EQ(list.scrollBar->pageSize, 5.0);
    EXPECT_FALSE(list.scrollBar->disabled);
    EXPECT_EQ(list.scrollBar->GetRect(), Tandry::Rect(120 - ListBox::kScrollBarWidth, 0, ListBox::kScrollBarWidth,
                                                      5 * kLine + 7));
    // Laid out by the scroll bar's own resize: its arrows have a size.
    EXPECT_GT(list.scrollBar->upButton->height, 0);
    list.scrollBar->SetValue(30.0);
    EXPECT_DOUBLE_EQ(list.scrollBar->value, 15.0);

    // Without a font no line fits.
    ListBox bare;
    bare.Resize(0, 0, 100, 50);
    bare.AddLine(L"a", false);
    EXPECT_DOUBLE_EQ(bare.scrollBar->pageSize, 0.0);
    bare.MouseDown(5, 5, 0, 1);
    EXPECT_EQ(bare.selectedIndex, -1);
}

TEST_F(ListBoxTest, AClickSelectsTheLineUnderIt)
{
    ListBox list;
    list.SetFont(&font);
    list.Resize(0, 0, 120, 5 * kLine);
    for (int i = 0; i < 20; ++i)
        list.AddLine(L"line " + std::to_wstring(i), false);
    list.scrollBar->SetValue(4.0);

    struct Case {
        int y;
        int selected;
    };
    const Case cases[] = {
        {2 * kLine + 1, 6},  // the third visible line
        {0, 4},
        {kLine - 1, 4},
        {kLine, 5},
        {5 * kLine - 1, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y);
        list.MouseDown(30, c.y, 0, 1);
        EXPECT_EQ(list.selectedIndex, c.selected);
    }
    // Below the last line nothing changes.
    list.scrollBar->SetValue(15.0);
    list.MouseDown(30, 4 * kLine + 2, 1, 1);
    EXPECT_EQ(list.selectedIndex, 19);
    list.RemoveAll();
    list.AddLine(L"only", false);
    list.MouseDown(30, 3 * kLine, 0, 1);
    EXPECT_EQ(list.selectedIndex, -1);
}

TEST_F(ListBoxTest, TheSelectedLineIsDrawnOnTheHighlight)
{
    ListBox list;
    list.SetFont(&font);
    list.Resize(0, 0, 80, 4 * kLine);
    for (int i = 0; i < 6; ++i)
        list.AddLine(L"ab", false);
    list.scrollBar->SetValue(1.0);
    list.SetSelectedIndex(3);  // the third visible line

    Tandry::MemoryImage image;
    WidgetTest::FillImage(image, 80, 4 * kLine, 0xFF00FF00u);
    Tandry::Graphics g(&image);
    list.Draw(&g);

    const uint32_t background = 0xFFFFFFFFu;
    const uint32_t highlight = 0xFF000080u;
    const int textRight = 80 - ListBox::kScrollBarWidth;
    for (int line = 0; line < 4; ++line) {
        SCOPED_TRACE(line);
        const int top = line * kLine;
        const uint32_t fill = line == 2 ? highlight : background;
        const uint32_t ink = line == 2 ? 0xFFFFFFFFu : 0xFF000000u;
        // Past the text, the line's own fill to the scroll bar.
        EXPECT_EQ(image.GetPixel(40, top + 5), fill);
        EXPECT_EQ(image.GetPixel(textRight - 1, top + kLine - 1), fill);
        // The first character's box from x 2.
        EXPECT_EQ(image.GetPixel(4, top + 5), ink);
        EXPECT_EQ(image.GetPixel(0, top + 5), fill);
    }
    // The highlight stops where the scroll bar begins.
    EXPECT_EQ(image.GetPixel(textRight, 2 * kLine + 5), background);
}

} // namespace
