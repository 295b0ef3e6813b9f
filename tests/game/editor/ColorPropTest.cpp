// The colour block: it starts collapsed, its sliders and packed field show
// the colour, the packed field and a slider set it (truncated and clamped),
// channels out of range are clamped and written back, a colour changed
// elsewhere shows only in the swatch, and the swatch's pixels.
#include "game/editor/ColorProp.h"
#include "game/editor/SliderProp.h"
#include "tests/game/editor/PropertyTestSupport.h"
#include "widgets/ScrollbarWidget.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using GameWidgetTest::ChannelsNear;
using PropertyTest::kLine;
using Tandry::Color;
using Tandry::ColorProp;
using Tandry::SliderProp;

// Builds one colour block at a time on the property panel fixture's root, and reads what its four
// sliders show in the same red, green, blue, alpha order as Channels, so one array comparison
// checks all four.
class ColorPropTest : public PropertyTest::PropertyPanelFixture {
protected:
    ColorProp* AddBlock(Color* color)
    {
        auto* block = new ColorProp(L"Color", color);
        MakeRoot()->AddChild(block);
        // The width 220 is what the swatch expectations below derive from: its left edge is 220 -
        // 20 - 6 - 30 = 164.
        root->Place(0, 0, 220);
        return block;
    }
    static std::array<SliderProp*, 4> Sliders(ColorProp* block)
    {
        return {block->redSlider, block->greenSlider, block->blueSlider, block->alphaSlider};
    }
    // What each slider shows, as its bar's position.
    static std::array<double, 4> Shown(ColorProp* block)
    {
        // Zeroed first, so a missing slider would show as 0 rather than as garbage.
        std::array<double, 4> shown{};
        for (size_t i = 0; i < 4; ++i)
            shown[i] = Sliders(block)[i]->scrollbar->value;
        return shown;
    }
    static std::array<double, 4> Channels(const Color& c)
    {
        return {double(c.red), double(c.green), double(c.blue), double(c.alpha)};
    }
};

TEST_F(ColorPropTest, ItStartsCollapsedShowingTheColour)
{
    Color color(255, 255, 255, 255);
    ColorProp* block = AddBlock(&color);
    EXPECT_TRUE(block->collapsed);
    EXPECT_FALSE(block->narrow);
    // Insets 12 above and below the caption: one line + 24.
    EXPECT_EQ(block->headerHeight, kLine + 24);
    EXPECT_EQ(block->height, block->headerHeight);
    EXPECT_EQ(block->captionRightInset, 41);
    EXPECT_EQ(block->captionLeftInset, 20);
    EXPECT_EQ(block->spacing, 7);
    ASSERT_EQ(block->children.size(), 5u);
    for (Tandry::PropertyBase* row : block->children)
        EXPECT_FALSE(row->visible);
    EXPECT_EQ(Shown(block), (std::array<double, 4>{255, 255, 255, 255}));
    EXPECT_EQ(block->packedEdit->edit->text, L"FFFFFFFF");
    // The swatch sits 20 + 6 in from the right and 6 down, 30 wide, and as tall as the header less
    // 6 above and 6 below.
    EXPECT_EQ(block->swatch, Tandry::Rect(220 - 20 - 6 - 30, 6, 30, kLine + 24 - 12));

    // Expanded: the four rows and the field, 7 apart.
    block->SetCollapsed(false);
    // The four slider rows are kLine tall and 7 apart, and the packed field is the fifth child.
    // The block ends 20 below the field's top plus 10 of padding. The root adds 10 above and 10
    // below the block placed at (10, 10).
    const int top = block->headerHeight + 10;
    EXPECT_EQ(block->children[0]->y, top);
    EXPECT_EQ(block->children[1]->y, top + kLine + 7);
    EXPECT_EQ(block->children[4]->y, top + 4 * (kLine + 7));
    EXPECT_EQ(block->height, top + 4 * (kLine + 7) + 20 + 10);
    EXPECT_EQ(root->height, block->height + 20);
}

TEST_F(ColorPropTest, ThePackedFieldAndTheSlidersSetTheColour)
{
    Color color(255, 255, 255, 255);
    ColorProp* block = AddBlock(&color);
    block->SetCollapsed(false);

    // The packed field reads alpha first: "80FF0000" gives alpha 0x80 = 128, red 255, green and
    // blue 0, while Color takes red, green, blue, alpha.
    Retype(block->packedEdit, L"80FF0000");
    Enter(block->packedEdit);
    EXPECT_EQ(color, Color(255, 0, 0, 128));
    EXPECT_EQ(Shown(block), (std::array<double, 4>{255, 0, 0, 128}));
    EXPECT_EQ(block->packedEdit->edit->text, L"80FF0000");

    // The "G" slider dragged to 100.7: green 100, shown exactly.
    block->greenSlider->scrollbar->SetValue(100.7);
    // 100.7 is truncated, not rounded. 100 is 0x64, hence "80FF6400" in the field.
    EXPECT_EQ(color, Color(255, 100, 0, 128));
    EXPECT_EQ(block->greenSlider->scrollbar->value, 100.0);
    EXPECT_EQ(block->greenSlider->value, 100.0f);
    EXPECT_EQ(block->packedEdit->edit->text, L"80FF6400");

    struct Move {
        SliderProp* ColorProp::*slider;
        double position;
        Color after;
        const wchar_t* packed;
    };
    // Each position is truncated toward zero: 0.99 gives 0, 254.999 gives 254 (0xFE). Past 255 it
    // is clamped.
    const Move moves[] = {
        {&ColorProp::redSlider, 0.99, Color(0, 100, 0, 128), L"80006400"},
        {&ColorProp::blueSlider, 254.999, Color(0, 100, 254, 128), L"800064FE"},
        {&ColorProp::alphaSlider, 255.0, Color(0, 100, 254, 255), L"FF0064FE"},
        {&ColorProp::alphaSlider, 0.0, Color(0, 100, 254, 0), L"000064FE"},
        // Past the end the bar stops at 255.
        {&ColorProp::redSlider, 400.0, Color(255, 100, 254, 0), L"00FF64FE"},
    };
    // After each move the colour, the packed text and all four bars must agree, so a slider that
    // writes its channel but not the other views fails here.
    for (const Move& m : moves) {
        SCOPED_TRACE(m.position);
        (block->*m.slider)->scrollbar->SetValue(m.position);
        EXPECT_EQ(color, m.after);
        EXPECT_EQ(block->packedEdit->edit->text, m.packed);
        EXPECT_EQ(Shown(block), Channels(m.after));
    }

    // The channel callbacks truncate and clamp whatever they get.
    const struct {
        float in;
        int channel;
    } inputs[] = {{-0.5f, 0}, {-3.0f, 0}, {255.9f, 255}, {1e30f, 255}, {-1e30f, 0}, {17.99f, 17}};
    for (const auto& in : inputs) {
        block->OnBlue(in.in);
        EXPECT_EQ(color.blue, in.channel) << in.in;
        EXPECT_EQ(block->blueSlider->scrollbar->value, in.channel);
    }
}

TEST_F(ColorPropTest, ChannelsOutOfRangeAreClampedAndWrittenBack)
{
    // 300 and 999 clamp to 255 and -5 to 0. The block writes them back into the colour it was
    // given, and shows "FFFF0080": alpha FF, red FF, green 00, blue 0x80 = 128.
    Color color(300, -5, 128, 999);
    ColorProp* block = AddBlock(&color);
    EXPECT_EQ(color, Color(255, 0, 128, 255));
    EXPECT_EQ(Shown(block), (std::array<double, 4>{255, 0, 128, 255}));
    EXPECT_EQ(block->packedEdit->edit->text, L"FFFF0080");
}

TEST_F(ColorPropTest, AColourChangedElsewhereShowsInTheSwatchOnly)
{
    Color color(10, 20, 30, 255);
    ColorProp* block = AddBlock(&color);
    // Assigned behind the block's back: the sliders and the field keep 10, 20, 30 ("FF0A141E"),
    // and only the swatch, drawn from the colour itself, shows blue at alpha 128.
    color = Color(0, 0, 255, 128);
    EXPECT_EQ(Shown(block), (std::array<double, 4>{10, 20, 30, 255}));
    EXPECT_EQ(block->packedEdit->edit->text, L"FF0A141E");

    DrawScreen(0xFF00FF00u);
    // The block at (10, 10); the swatch at (164, 6), 30 x 25, outlined
    // around 31 x 26 pixels.
    const int sx = 10 + block->swatch.x;
    const int sy = 10 + block->swatch.y;
    ASSERT_EQ(block->swatch.width, 30);
    ASSERT_EQ(block->swatch.height, 25);
    struct Expect {
        const char* what;
        int x;
        int y;
        uint32_t rgb;
    };
    // The swatch's left half shows the colour opaque. Its right half blends it over white above
    // and over black below: blue 255 at alpha 128 over white keeps blue 255 and leaves red and
    // green near 255 × 127 / 255 = 127 (0x7F). Over black it gives blue 255 × 128 / 255 = 128
    // (0x80).
    const Expect points[] = {
        {"left, top", sx + 1, sy + 1, 0x0000FFu},
        {"left, bottom", sx + 19, sy + 24, 0x0000FFu},
        {"right over white", sx + 20, sy + 1, 0x7F7FFFu},
        {"right over white, last row", sx + 29, sy + 11, 0x7F7FFFu},
        {"right over black", sx + 20, sy + 12, 0x000080u},
        {"right over black, bottom", sx + 29, sy + 24, 0x000080u},
        {"outline left", sx, sy + 12, 0x999999u},
        {"outline right", sx + 30, sy + 12, 0x999999u},
        {"outline top", sx + 10, sy, 0x999999u},
        {"outline bottom", sx + 25, sy + 25, 0x999999u},
        {"header past the swatch", sx + 32, sy + 12, 0x888888u},
    };
    for (const Expect& p : points) {
        SCOPED_TRACE(p.what);
        // Each channel may differ by 2 to allow for rounding in blending. A failure prints the
        // pixel read in hex.
        EXPECT_TRUE(ChannelsNear(ScreenPixel(p.x, p.y), p.rgb, 2)) << std::hex << ScreenPixel(p.x, p.y);
    }
}

} // namespace
