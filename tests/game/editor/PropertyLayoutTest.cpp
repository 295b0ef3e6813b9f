// How properties stack: the heights of empty properties and blocks, hidden
// children taking no room, children added to a placed tree, relayout limited
// to the changed child and those after it, blocks collapsing by a click on
// their header, narrow blocks, captioned rows and wrapped texts, and the
// deletion of a whole panel.
#include "game/app/GlobalResources.h"
#include "game/editor/BorderProp.h"
#include "game/editor/LabeledProp.h"
#include "game/editor/PropertyBlock.h"
#include "game/editor/TextProp.h"
#include "tests/game/editor/PropertyTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using PropertyTest::kCharWidth;
using PropertyTest::kLine;
using PropertyTest::ProbeProp;
using Tandry::LabeledProp;
using Tandry::PropertyBase;
using Tandry::PropertyBlock;
using Tandry::TextProp;

class PropertyLayoutTest : public PropertyTest::PropertyPanelFixture {};

// Header: one caption line + 6 + 6.
constexpr int kHeader = kLine + 12;

TEST_F(PropertyLayoutTest, EmptyPropertiesAndBlocks)
{
    PropertyBase* panel = MakeRoot();
    auto* expanded = new PropertyBlock(L"Open", false, false);
    auto* collapsed = new PropertyBlock(L"Shut", true, false);
    auto* empty = new PropertyBase();
    panel->AddChild(empty);
    panel->AddChild(expanded);
    panel->AddChild(collapsed);
    panel->Place(0, 0, 300);

    EXPECT_EQ(empty->height, 20);
    EXPECT_EQ(expanded->headerHeight, 25);
    EXPECT_EQ(expanded->height, kHeader + 20);
    EXPECT_EQ(collapsed->height, kHeader);
    EXPECT_EQ(expanded->topMargin, kHeader + 10);
    // A caption wrapping to two lines: "aaaa bbbb" at 6 a character in 40.
    auto* tall = new PropertyBlock(L"aaaa bbbb", true, false);
    tall->captionLeftInset = 0;
    tall->captionRightInset = 0;
    panel->AddChild(tall);
    tall->Place(0, 0, 40);
    EXPECT_EQ(tall->headerHeight, 2 * kLine + 12);
    // An unplaced root is 0 high until placed.
    auto* loose = new PropertyBase();
    EXPECT_EQ(loose->height, 0);
    loose->Place(0, 0, 50);
    EXPECT_EQ(loose->height, 20);
    delete loose;
}

TEST_F(PropertyLayoutTest, HiddenChildrenTakeNoRoomAndNoGap)
{
    PropertyBase* panel = MakeRoot();
    auto* first = new ProbeProp(30);
    auto* second = new ProbeProp(40);
    auto* third = new ProbeProp(20);
    panel->AddChild(first);
    panel->AddChild(second);
    panel->AddChild(third);
    second->SetVisible(false);
    panel->Place(5, 7, 200);

    EXPECT_EQ(first->y, 10);
    EXPECT_EQ(second->y, 55);
    EXPECT_EQ(third->y, 55);
    EXPECT_EQ(panel->height, 85);
    EXPECT_EQ(first->x, 10);
    EXPECT_EQ(first->width, 180);

    struct Step {
        ProbeProp* probe;
        bool visible;
        int height;
    };
    const Step steps[] = {
        {third, false, 50},   // ends at the first
        {first, false, 20},   // all hidden
        {second, true, 60},   // at the top now: 10 + 40 + 10
        {third, true, 95},    // 10 + 40 + 15 + 20 + 10
        {first, true, 140},
    };
    for (const Step& step : steps) {
        step.probe->SetVisible(step.visible);
        EXPECT_EQ(panel->height, step.height);
    }
    EXPECT_EQ(first->y, 10);
    EXPECT_EQ(second->y, 55);
    EXPECT_EQ(third->y, 110);
}

TEST_F(PropertyLayoutTest, AChildAddedToAPlacedTreeIsPlacedAtOnce)
{
    PropertyBase* panel = MakeRoot();
    auto* middle = new PropertyBase();
    auto* inner = new PropertyBase();
    auto* sibling = new ProbeProp(30);
    panel->AddChild(middle);
    middle->AddChild(inner);
    inner->AddChild(sibling);
    // Added before Place: nothing is laid out until then.
    auto* early = new ProbeProp(12);
    inner->AddChild(early);
    EXPECT_FALSE(early->placed);
    EXPECT_EQ(early->places, 0);
    early->SetVisible(false);
    panel->Place(0, 0, 300);
    EXPECT_EQ(early->places, 1);
    EXPECT_EQ(early->y, 55);

    const int panelBefore = panel->height;
    const int middleBefore = middle->height;
    const int innerBefore = inner->height;
    // Below the visible sibling and its hidden successor: at the hidden one's y.
    auto* added = new ProbeProp(20);
    inner->AddChild(added);
    EXPECT_TRUE(added->placed);
    EXPECT_EQ(added->y, 55);
    EXPECT_EQ(added->x, 10);
    EXPECT_EQ(added->width, 300 - 60);
    EXPECT_EQ(inner->height, innerBefore + 20 + 15);
    EXPECT_EQ(middle->height, middleBefore + 35);
    EXPECT_EQ(panel->height, panelBefore + 35);

    // Below a visible one.
    auto* last = new ProbeProp(8);
    inner->AddChild(last);
    EXPECT_EQ(last->y, 55 + 20 + 15);
    EXPECT_EQ(panel->height, panelBefore + 35 + 23);
}

TEST_F(PropertyLayoutTest, RelayoutTouchesOnlyTheChangedChildAndThoseAfterIt)
{
    PropertyBase* panel = MakeRoot();
    auto* before = new ProbeProp(10);
    auto* changing = new ProbeProp(10);
    auto* block = new PropertyBlock(L"Block", false, false);
    auto* text = new TextProp(L"one line");
    auto* after = new ProbeProp(10);
    for (PropertyBase* child : std::vector<PropertyBase*>{before, changing, block, text, after})
        panel->AddChild(child);
    auto* inBlock = new ProbeProp(10);
    block->AddChild(inBlock);
    panel->Place(0, 0, 300);
    auto placesSinceLast = [&, counts = std::vector<int>{0, 0, 0, 0}]() mutable {
        const std::vector<int> now{before->places, changing->places, after->places, inBlock->places};
        std::vector<int> since;
        for (size_t i = 0; i < now.size(); ++i)
            since.push_back(now[i] - counts[i]);
        counts = now;
        return since;
    };
    placesSinceLast();

    changing->SetFixedHeight(25);
    EXPECT_EQ(placesSinceLast(), (std::vector<int>{0, 1, 1, 1}));
    EXPECT_EQ(after->y, text->y + text->height + 15);

    // Nothing changes height or visibility: nothing is placed again.
    changing->SetFixedHeight(25);
    changing->SetVisible(true);
    block->SetCollapsed(false);
    text->SetText(L"same line");
    EXPECT_EQ(placesSinceLast(), (std::vector<int>{0, 0, 0, 0}));

    // A change inside the block climbs to the panel and moves what follows:
    // the block re-places its child, then the panel re-places the block,
    // and the block its children with it.
    const int afterY = after->y;
    inBlock->SetFixedHeight(40);
    EXPECT_EQ(placesSinceLast(), (std::vector<int>{0, 0, 1, 2}));
    EXPECT_EQ(after->y, afterY + 30);

    // The last child alone.
    after->SetFixedHeight(11);
    EXPECT_EQ(placesSinceLast(), (std::vector<int>{0, 0, 1, 0}));
}

TEST_F(PropertyLayoutTest, ABlockTogglesOnAClickOnItsHeaderWithAnyButton)
{
    PropertyBase* panel = MakeRoot();
    auto* block = new PropertyBlock(L"Block", false, false);
    auto* shown = new ProbeProp(30);
    auto* hidden = new ProbeProp(30);
    panel->AddChild(block);
    block->AddChild(shown);
    block->AddChild(hidden);
    hidden->SetVisible(false);
    panel->Place(0, 0, 300);
    ASSERT_EQ(block->y, 10);
    const int expandedHeight = block->height;
    EXPECT_EQ(expandedHeight, kHeader + 10 + 30 + 10);

    // In screen coordinates: the block starts at (10, 10).
    struct Press {
        int clickCount;
        bool collapsedAfter;
    };
    const Press presses[] = {{1, true}, {-1, false}, {3, true}, {2, false}};
    for (const Press& press : presses) {
        SCOPED_TRACE(press.clickCount);
        Click(60, 10 + kHeader - 1, press.clickCount);
        EXPECT_EQ(block->collapsed, press.collapsedAfter);
        EXPECT_EQ(block->height, press.collapsedAfter ? kHeader : kHeader + 10 + 30 + 15 + 30 + 10);
        EXPECT_EQ(panel->height, block->height + 20);
        EXPECT_EQ(shown->visible, !press.collapsedAfter);
        // Expanding shows the one hidden before the collapse too.
        EXPECT_EQ(hidden->visible, !press.collapsedAfter);
    }
    // Below the header the block is no hit.
    EXPECT_TRUE(block->HitTestPoint(200, kHeader - 1));
    EXPECT_FALSE(block->HitTestPoint(200, kHeader));
    Click(60, 10 + kHeader + 70);
    EXPECT_FALSE(block->collapsed);

    // A block without children follows too.
    auto* bare = new PropertyBlock(L"Bare", false, false);
    panel->AddChild(bare);
    EXPECT_EQ(bare->height, kHeader + 20);
    bare->SetCollapsed(true);
    EXPECT_EQ(bare->height, kHeader);
    EXPECT_EQ(panel->height, bare->y + kHeader + 10);
}

TEST_F(PropertyLayoutTest, ANarrowBlockLiesTwoPixelsFromEachSide)
{
    PropertyBase* panel = MakeRoot();
    panel->leftMargin = 30;
    panel->rightMargin = 17;
    auto* narrow = new PropertyBlock(L"Narrow", false, true);
    auto* wide = new PropertyBlock(L"Wide", false, false);
    panel->AddChild(narrow);
    panel->AddChild(wide);
    panel->Place(0, 0, 250);
    EXPECT_EQ(narrow->x, 2);
    EXPECT_EQ(narrow->width, 246);
    EXPECT_EQ(wide->x, 30);
    EXPECT_EQ(wide->width, 250 - 47);
}

TEST_F(PropertyLayoutTest, ACaptionedRowSharesItsWidth)
{
    struct Case {
        bool keepCaptionWidth;
        int captionWidth;
        int innerX;
        int innerWidth;
    };
    const Case cases[] = {
        {false, kCharWidth, kCharWidth + 6, 200 - kCharWidth - 6},
        {true, 100, 106, 94},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keepCaptionWidth);
        auto* inner = new ProbeProp(10);
        LabeledProp row(L"X", inner, c.keepCaptionWidth);
        row.Place(0, 0, 200);
        EXPECT_EQ(row.captionWidth, c.captionWidth);
        EXPECT_EQ(row.caption->width, c.captionWidth);
        EXPECT_EQ(inner->x, c.innerX);
        EXPECT_EQ(inner->width, c.innerWidth);
        // The caption is the taller: the inner property centred against it.
        EXPECT_EQ(row.height, kLine);
        EXPECT_EQ(row.caption->y, 0);
        EXPECT_EQ(inner->y, (kLine - 10) / 2);
    }

    // A taller inner property sets the height; the caption is centred.
    auto* tall = new ProbeProp(41);
    LabeledProp row(L"Caption", tall, false);
    row.Place(0, 0, 200);
    EXPECT_EQ(row.height, 41);
    EXPECT_EQ(tall->y, 0);
    EXPECT_EQ(row.caption->y, (41 - kLine) / 2);
    // Grown later, through its notification.
    tall->SetFixedHeight(61);
    EXPECT_EQ(row.height, 61);
    EXPECT_EQ(row.caption->y, (61 - kLine) / 2);

    // The other width rules.
    struct WidthCase {
        bool innerFixed;
        int fixedWidth;
        float fraction;
        int captionWidth;
    };
    const WidthCase widths[] = {
        {false, 0, 0.0f, 100},
        {false, 0, 0.25f, 50},
        {false, 0, 0.333f, 66},
        {false, 70, 0.25f, 70},
        {true, 20, 0.25f, 174},
    };
    for (const WidthCase& w : widths) {
        SCOPED_TRACE(w.captionWidth);
        LabeledProp fixed(L"Caption", new ProbeProp(5), true);
        fixed.innerFixed = w.innerFixed;
        fixed.fixedWidth = w.fixedWidth;
        fixed.captionFraction = w.fraction;
        fixed.Place(0, 0, 200);
        EXPECT_EQ(fixed.captionWidth, w.captionWidth);
        EXPECT_EQ(fixed.inner->width, 200 - w.captionWidth - 6);
    }

    // Without an inner property the caption is laid out alone.
    LabeledProp alone(L"Alone", nullptr, false);
    alone.Place(0, 0, 100);
    EXPECT_EQ(alone.height, kLine);
    EXPECT_EQ(alone.captionWidth, 5 * kCharWidth);
}

TEST_F(PropertyLayoutTest, TextChangesGrowTheAncestorsOnlyWhenTheHeightChanges)
{
    PropertyBase* panel = MakeRoot();
    auto* middle = new PropertyBase();
    auto* text = new TextProp(L"short");
    auto* below = new ProbeProp(10);
    panel->AddChild(middle);
    middle->AddChild(text);
    middle->AddChild(below);
    panel->Place(0, 0, 120);
    // 120 - 20 - 20 = 80 wide: 13 characters a line.
    ASSERT_EQ(text->width, 80);
    EXPECT_EQ(text->height, kLine);
    const int panelHeight = panel->height;
    below->places = 0;

    text->SetText(L"other");
    EXPECT_EQ(below->places, 0);
    EXPECT_EQ(panel->height, panelHeight);

    text->SetText(L"aaaaaaaaaa bbbbbbbbbb cccccccccc");
    EXPECT_EQ(text->height, 3 * kLine);
    EXPECT_EQ(middle->height, 10 + 3 * kLine + 15 + 10 + 10);
    EXPECT_EQ(panel->height, panelHeight + 2 * kLine);
    EXPECT_EQ(below->y, 10 + 3 * kLine + 15);
    EXPECT_EQ(text->GetTextWidth(0), 10 * kCharWidth);
    EXPECT_EQ(text->GetTextWidth(1000), 32 * kCharWidth);

    // Unplaced, 0 wide, a long text still measures.
    TextProp loose(std::wstring(500, L'w') + L" " + std::wstring(300, L'v'));
    loose.UpdateHeight();
    EXPECT_GT(loose.height, 0);
    EXPECT_GE(loose.GetTextWidth(0), 0);
}

TEST_F(PropertyLayoutTest, FontsNotBoundYetMeasureAsNothing)
{
    Tandry::FONT_DEFAULT = nullptr;
    PropertyBase* panel = MakeRoot();
    auto* block = new PropertyBlock(L"Before start-up", false, false);
    auto* text = new TextProp(L"Text");
    panel->AddChild(block);
    block->AddChild(text);
    panel->Place(0, 0, 200);
    EXPECT_EQ(block->headerHeight, 12);
    EXPECT_EQ(text->height, 0);
    DrawScreen();
}

TEST_F(PropertyLayoutTest, DeletingTheRootDeletesTheWholePanel)
{
    // LSan reports what is left; every kind of property holds children here.
    PropertyBase* panel = MakeRoot();
    auto* block = new PropertyBlock(L"Block", true, true);
    panel->AddChild(block);
    block->AddChild(new LabeledProp(L"Row", new TextProp(L"value"), false));
    block->AddChild(new Tandry::BorderProp(new TextProp(L"framed"), Tandry::Color::Black, Tandry::Color::White));
    panel->Place(0, 0, 200);
    block->AddChild(new ProbeProp(5));
    EXPECT_EQ(block->children.size(), 3u);
    EXPECT_EQ(panel->children.size(), 1u);
    DeleteRoot();
}

} // namespace
