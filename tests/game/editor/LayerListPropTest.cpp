// The layer list: the tree its layers make (groups by path segment, runs cut
// so the order holds, one row per order), its scrolling, and what the mouse
// does to it through the widget manager, read in pixels. The box fonts make
// every row 13 high and every character a 6-wide box.
#include "game/editor/LayerListProp.h"
#include "game/editor/LayerListPropRoutines/Group.h"
#include "game/editor/LayerListPropRoutines/Layer.h"
#include "game/editor/LayerListPropRoutines/PropertyListBack.h"
#include "tests/game/editor/PropertyTestSupport.h"
#include "widgets/ScrollbarWidget.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {
namespace layer_list {

using GameWidgetTest::ChannelsNear;
using PropertyTest::kLine;
using Tandry::LayerListProp;
using Tandry::LayerListPropRoutines::Group;
using Tandry::LayerListPropRoutines::Layer;

using Entries = std::vector<std::pair<std::wstring, int>>;

constexpr uint32_t kBackground = 0x204060u;
constexpr uint32_t kTriangle = 0x858585u;
constexpr uint32_t kSelection = 0x555599u;
constexpr uint32_t kHover = 0xAAAAAAu;
constexpr uint32_t kBlack = 0x000000u;

// The panel is 200 wide; the narrow list sits 2 from its sides and 10 from
// its top, its header is 25 high and the viewport starts 10 below it.
constexpr int kTreeLeft = 2;
constexpr int kTreeTop = 10 + 25 + 10;
// Rows of the root's children start one indent in.
constexpr int kRowLeft = kTreeLeft + 10;

// The rows as text: a group as "name (children)", a layer by its name ("-"
// when empty), siblings by ", ".
std::wstring Rows(const Group& group)
{
    std::wstring text;
    for (const auto& [order, row] : group.elements) {
        if (!text.empty())
            text += L", ";
        if (const auto* sub = dynamic_cast<const Group*>(row))
            text += sub->name + L" (" + Rows(*sub) + L")";
        else
            text += static_cast<const Layer*>(row)->name.empty() ? L"-" : static_cast<const Layer*>(row)->name;
    }
    return text;
}

class LayerListPropTest : public PropertyTest::PropertyPanelFixture {
protected:
    LayerListProp* MakeList(const Entries& entries)
    {
        list = new LayerListProp({}, {}, {});
        for (const auto& [name, order] : entries)
            list->AddLayer(name, order);
        return list;
    }
    // In a root 200 wide at the screen's corner.
    void PlaceList()
    {
        Tandry::PropertyBase* panel = MakeRoot();
        panel->AddChild(list);
        panel->Place(0, 0, 200);
    }
    static int RowTop(int row) { return kTreeTop + row * kLine; }

    LayerListProp* list = nullptr;
};

TEST_F(LayerListPropTest, LayersMakeGroupsThatKeepTheOrder)
{
    struct Case {
        const char* what;
        Entries entries;
        std::wstring rows;
    };
    const Case cases[] = {
        {"a layer cuts a run of another path",
         {{L"bg/sky", 100}, {L"bg/ground", 200}, {L"hero", 300}, {L"bg/tree", 150}, {L"fx/glow", 180}},
         L"bg (sky, tree), fx (glow), bg (ground), hero"},
        {"the cut goes through nested groups",
         {{L"a/b/x", 100}, {L"a/b/y", 300}, {L"c", 200}},
         L"a (b (x)), c, a (b (y))"},
        {"a child of the same name that ends before the cut stays whole",
         {{L"a/a/x", 100}, {L"a/w", 250}, {L"b", 200}},
         L"a (a (x)), b, a (w)"},
        {"added out of order, sorted in every group",
         {{L"z", 300}, {L"g/j", 200}, {L"g/m", 280}, {L"a", 100}, {L"g/k", 250}},
         L"a, g (j, k, m), z"},
        {"one path on both sides of another", {{L"p/x", 100}, {L"q", 200}, {L"p/y", 300}}, L"p (x), q, p (y)"},
        {"an order given twice keeps the first", {{L"a", 100}, {L"b/c", 100}, {L"b/d", 200}}, L"a, b (d)"},
        {"a name ending in a slash", {{L"bg/", 100}, {L"bg/x", 200}}, L"bg (-, x)"},
        {"empty segments", {{L"/x", 100}, {L"a//b", 200}}, L" (x), a ( (b))"},
        {"an empty name", {{L"", 100}}, L"-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LayerListProp* made = MakeList(c.entries);
        EXPECT_EQ(Rows(*made->root), c.rows);
        delete made;
        list = nullptr;
    }
}

TEST_F(LayerListPropTest, OnlyTheRootStartsExpanded)
{
    MakeList({{L"bg/sky", 100}, {L"bg/ground", 200}, {L"hero", 300}, {L"bg/tree", 150}, {L"fx/glow", 180}});
    PlaceList();
    EXPECT_TRUE(list->root->expanded);
    for (const auto& [order, group] : list->root->subgroups)
        EXPECT_FALSE(group->expanded) << order;
    // Four rows: bg, fx, bg, hero.
    EXPECT_EQ(list->root->height, 4 * kLine);
    const Layer* sky = list->root->subgroups.at(100)->layers.at(100);
    EXPECT_EQ(sky->fullName, L"bg/sky");
    EXPECT_EQ(sky->name, L"sky");
}

TEST_F(LayerListPropTest, TheTreeScrollsByWhatItExceedsTheViewport)
{
    struct Case {
        const char* what;
        int rootLayers;
        double range;
    };
    const Case cases[] = {{"shorter", 5, 0.0}, {"exactly as high", 300 / kLine, 0.0}, {"taller by 90", 30, 90.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Entries entries;
        for (int i = 0; i < c.rootLayers; ++i)
            entries.emplace_back(L"layer" + std::to_wstring(i), i);
        MakeList(entries);
        PlaceList();
        EXPECT_EQ(list->height, list->headerHeight + 312);
        EXPECT_EQ(list->scrollbar->value, 0.0);
        list->scrollbar->SetValue(1e6);
        EXPECT_EQ(list->scrollbar->value, c.range);
        EXPECT_EQ(list->back->y, -static_cast<int>(c.range));
        list->scrollbar->SetValue(-5.0);
        EXPECT_EQ(list->back->y, 0);
        DeleteRoot();
    }
}

TEST_F(LayerListPropTest, OpeningAGroupUpdatesTheScrollRangeButNotTheListsHeight)
{
    Entries entries = {{L"a", 0}, {L"b", 100}};
    for (int i = 1; i <= 30; ++i)
        entries.emplace_back(L"g/layer" + std::to_wstring(i), i);
    MakeList(entries);
    PlaceList();
    const int height = list->height;
    // a, g, b.
    EXPECT_EQ(list->scrollbar->maxValue, 3.0 * kLine);
    Click(kRowLeft + 3, RowTop(1) + 3);
    ASSERT_TRUE(list->root->subgroups.at(1)->expanded);
    EXPECT_EQ(list->scrollbar->maxValue, 33.0 * kLine);
    EXPECT_EQ(list->height, height);
    list->scrollbar->SetValue(1e6);
    EXPECT_EQ(list->back->y, -(33 * kLine - 300));
    // Closing it again clamps the position back to the top.
    list->scrollbar->SetValue(0.0);
    Click(kRowLeft + 3, RowTop(1) + 3);
    EXPECT_EQ(list->scrollbar->maxValue, 3.0 * kLine);
    EXPECT_EQ(list->height, height);
}

TEST_F(LayerListPropTest, ClicksSelectLayerRowsAndTrianglesToggleGroups)
{
    MakeList({{L"bg/sky", 100}, {L"bg/ground", 200}, {L"hero", 300}, {L"bg/tree", 150}, {L"fx/glow", 180}});
    PlaceList();
    Layer* hero = list->root->layers.at(300);
    Group* firstBg = list->root->subgroups.at(100);
    // Right of the names, inside the tree's widget.
    const int bandX = 150;

    Click(bandX, RowTop(3) + 4);
    EXPECT_EQ(list->selected, hero);
    DrawScreen(0xFF000000u | kBackground);
    EXPECT_TRUE(ChannelsNear(ScreenPixel(bandX, RowTop(3) + 4), kSelection));
    EXPECT_TRUE(ChannelsNear(ScreenPixel(kRowLeft + 1, RowTop(3) + 12), kSelection)) << "the row's last line";
    EXPECT_TRUE(ChannelsNear(ScreenPixel(bandX, RowTop(2) + 12), kBackground)) << "the row above";
    // The mouse is still over the row: its name is grey on the band.
    EXPECT_TRUE(ChannelsNear(ScreenPixel(kRowLeft + 2, RowTop(3) + 6), kHover)) << "the name on the band";

    // Below the last row.
    Click(bandX, RowTop(4) + 20);
    EXPECT_EQ(list->selected, nullptr);
    EXPECT_FALSE(hero->selected);
    DrawScreen(0xFF000000u | kBackground);
    EXPECT_TRUE(ChannelsNear(ScreenPixel(bandX, RowTop(3) + 4), kBackground));

    // On a group's name.
    Click(bandX, RowTop(3) + 4);
    ASSERT_EQ(list->selected, hero);
    Click(kRowLeft + 14 + 2, RowTop(0) + 6);
    EXPECT_EQ(list->selected, nullptr);
    EXPECT_FALSE(firstBg->expanded);

    // The triangle: right while collapsed, down once clicked.
    const int bx = kRowLeft;
    const int by = RowTop(0);
    DrawScreen(0xFF000000u | kBackground);
    EXPECT_TRUE(ChannelsNear(ScreenPixel(bx + 1, by + 10), kTriangle));
    EXPECT_TRUE(ChannelsNear(ScreenPixel(bx + 10, by + 2), kBackground));
    Click(bx + 3, by + 3);
    EXPECT_TRUE(firstBg->expanded);
    DrawScreen(0xFF000000u | kBackground);
    EXPECT_TRUE(ChannelsNear(ScreenPixel(bx + 1, by + 10), kBackground));
    EXPECT_TRUE(ChannelsNear(ScreenPixel(bx + 10, by + 2), kTriangle));
    // Its layers now show one indent further in, and take clicks.
    Layer* tree = firstBg->layers.at(150);
    EXPECT_EQ(tree->y, 2 * kLine);
    Click(bandX, RowTop(2) + 4);
    EXPECT_EQ(list->selected, tree);
    DrawScreen(0xFF000000u | kBackground);
    EXPECT_TRUE(ChannelsNear(ScreenPixel(kRowLeft + 10 + 2, RowTop(2) + 6), kHover)) << "tree's name";
    EXPECT_TRUE(ChannelsNear(ScreenPixel(bandX, RowTop(2) + 4), kSelection));
    EXPECT_TRUE(ChannelsNear(ScreenPixel(kRowLeft + 10 + 2, RowTop(1) + 6), kBlack)) << "sky's name";
    // Closed again, the rows it hid take no clicks: the place is hero's.
    Click(bx + 3, by + 3);
    EXPECT_FALSE(firstBg->expanded);
    Click(bandX, RowTop(3) + 4);
    EXPECT_EQ(list->selected, hero);
}

TEST_F(LayerListPropTest, HoveringGreysALayerNameUntilTheMouseLeaves)
{
    MakeList({{L"bg/sky", 100}, {L"hero", 300}});
    PlaceList();
    Layer* hero = list->root->layers.at(300);
    const int nameX = kRowLeft + 2;
    const int nameY = RowTop(1) + 6;

    Manager().MouseMove(nameX, nameY);
    EXPECT_EQ(list->hovered, hero);
    DrawScreen(0xFF000000u | kBackground);
    EXPECT_TRUE(ChannelsNear(ScreenPixel(nameX, nameY), kHover));

    // Over a group row: no layer is hovered.
    Manager().MouseMove(kRowLeft + 20, RowTop(0) + 6);
    EXPECT_EQ(list->hovered, nullptr);
    Manager().MouseMove(nameX, nameY);
    ASSERT_EQ(list->hovered, hero);

    Manager().MouseMove(400, 500);
    EXPECT_EQ(list->hovered, nullptr);
    EXPECT_FALSE(hero->hovered);
    DrawScreen(0xFF000000u | kBackground);
    EXPECT_TRUE(ChannelsNear(ScreenPixel(nameX, nameY), kBlack));
}

} // namespace layer_list
} // namespace
