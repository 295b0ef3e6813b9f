// What the panel framework draws: a block's grey header band and outline,
// its centred caption and its sign (a plus while expanded, a minus while
// collapsed), and a frame property's fill and frame, each left out when its
// alpha is 0.
#include "game/editor/BorderProp.h"
#include "game/editor/PropertyBlock.h"
#include "tests/game/editor/PropertyTestSupport.h"

#include <gtest/gtest.h>

namespace {

using GameWidgetTest::ChannelsNear;
using PropertyTest::kCharWidth;
using PropertyTest::kLine;
using PropertyTest::ProbeProp;
using Tandry::Color;

constexpr uint32_t kBackground = 0x204060u;
constexpr uint32_t kGrey = 0x888888u;
constexpr uint32_t kBlack = 0x000000u;

class PropertyDrawTest : public PropertyTest::PropertyPanelFixture {};

TEST_F(PropertyDrawTest, ABlockDrawsItsHeaderCaptionAndSign)
{
    Tandry::PropertyBase* panel = MakeRoot();
    auto* block = new Tandry::PropertyBlock(L"Block", false, false);
    panel->AddChild(block);
    block->AddChild(new ProbeProp(30));
    panel->Place(0, 0, 200);
    // The block covers (10, 10) to (189, 10 + height - 1); its header is 25 high.
    ASSERT_EQ(block->headerHeight, 25);
    const int bx = 10;
    const int by = 10;
    const int bottom = by + block->height - 1;

    struct Expect {
        const char* what;
        int x;
        int y;
        uint32_t expanded;
        uint32_t collapsed;
    };
    // e = (25 - 10) / 2 = 7: the bar across at (5, 11) 10 x 2, the bar down at (9, 7) 2 x 10.
    // The caption, 30 wide, centred in (20, 6, 155): from x 82, rows 6 to 18.
    const int captionX = 20 + (155 - 5 * kCharWidth) / 2;
    const Expect points[] = {
        {"band, left", bx + 1, by + 2, kGrey, kGrey},
        {"band, right", bx + 178, by + 24, kGrey, kGrey},
        {"band between sign and caption", bx + 40, by + 12, kGrey, kGrey},
        {"bar across, left end", bx + 5, by + 11, kBlack, kBlack},
        {"bar across, right end", bx + 14, by + 12, kBlack, kBlack},
        {"past the bar across", bx + 15, by + 11, kGrey, kGrey},
        {"bar down, top", bx + 9, by + 7, kBlack, kGrey},
        {"bar down, bottom", bx + 10, by + 16, kBlack, kGrey},
        {"below the bar down", bx + 9, by + 17, kGrey, kGrey},
        {"caption, first character", bx + captionX + 2, by + 6 + kLine / 2, kBlack, kBlack},
        {"caption, last character", bx + captionX + 4 * kCharWidth + 2, by + 6 + kLine / 2, kBlack, kBlack},
        {"left of the caption", bx + captionX - 2, by + 6 + kLine / 2, kGrey, kGrey},
        {"right of the caption", bx + captionX + 5 * kCharWidth + 1, by + 6 + kLine / 2, kGrey, kGrey},
        // Collapsed, the block ends with its header.
        {"outline, left, below the header", bx, by + 35, kGrey, kBackground},
        {"outline, right, below the header", bx + 179, by + 30, kGrey, kBackground},
        {"outline, bottom of the header", bx + 90, by + 24, kGrey, kGrey},
        {"inside, below the header", bx + 90, by + 30, kBackground, kBackground},
    };
    for (const bool collapsed : {false, true}) {
        block->SetCollapsed(collapsed);
        DrawScreen(0xFF000000u | kBackground);
        for (const Expect& p : points) {
            SCOPED_TRACE(std::string(p.what) + (collapsed ? ", collapsed" : ", expanded"));
            const uint32_t want = collapsed ? p.collapsed : p.expanded;
            EXPECT_TRUE(ChannelsNear(ScreenPixel(p.x, p.y), want)) << std::hex << ScreenPixel(p.x, p.y);
        }
    }
    // Expanded, the outline closes the block at its bottom.
    block->SetCollapsed(false);
    DrawScreen(0xFF000000u | kBackground);
    EXPECT_TRUE(ChannelsNear(ScreenPixel(bx + 90, bottom), kGrey));
    EXPECT_TRUE(ChannelsNear(ScreenPixel(bx + 90, bottom + 1), kBackground));
}

TEST_F(PropertyDrawTest, AFrameLeavesOutWhatHasNoAlpha)
{
    struct Case {
        const char* what;
        Color frame;
        Color fill;
        uint32_t edge;
        uint32_t inside;
    };
    const Case cases[] = {
        {"both", Color(0xFF888888u), Color(255, 0, 0, 255), kGrey, 0xFF0000u},
        {"frame only", Color(0xFF888888u), Color(255, 0, 0, 0), kGrey, kBackground},
        {"fill only", Color(136, 136, 136, 0), Color(255, 0, 0, 255), 0xFF0000u, 0xFF0000u},
        {"neither", Color(136, 136, 136, 0), Color(255, 0, 0, 0), kBackground, kBackground},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tandry::PropertyBase* panel = MakeRoot();
        auto* frame = new Tandry::BorderProp(new ProbeProp(10), c.frame, c.fill);
        panel->AddChild(frame);
        panel->Place(0, 0, 100);
        // At (10, 10), 80 x 14: the content 4 inside at the sides, 2 below the top.
        ASSERT_EQ(frame->GetRect(), Tandry::Rect(10, 10, 80, 14));
        ASSERT_EQ(frame->children[0]->GetRect(), Tandry::Rect(4, 2, 72, 10));
        DrawScreen(0xFF000000u | kBackground);
        for (const auto& [x, y] : {std::pair{10, 15}, {89, 15}, {40, 10}, {40, 23}})
            EXPECT_TRUE(ChannelsNear(ScreenPixel(x, y), c.edge)) << x << "," << y;
        for (const auto& [x, y] : {std::pair{11, 11}, {50, 16}, {88, 22}})
            EXPECT_TRUE(ChannelsNear(ScreenPixel(x, y), c.inside)) << x << "," << y;
        EXPECT_TRUE(ChannelsNear(ScreenPixel(90, 15), kBackground));
        DeleteRoot();
    }
}

} // namespace
