// Items loaded from fixture XML into a scene against a fixture picture:
// their states, start state and errors, state changes with their fades, the
// bounds of a state, the item image made of a state, and items that fail or
// that the scene refuses, which must leave the picture's records as they
// were and leak nothing (the suite runs under ASan).
#include "game/quest/items/QstItemImage.h"
#include "game/quest/layers/QstImageLayerData.h"
#include "game/quest/layers/QstLayer.h"
#include "tests/game/quest/items/ItemTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using QuestTest::ItemFixture;
using Tandry::FloatRect;
using Tandry::QstItem;
using Tandry::QstItemImage;

// Each test starts with two picture records: door_closed, 20 by 20 at (10, 10) with depth 300, and
// door_open, 10 by 10 at (40, 5) with depth 400. Together they span x 10 to 50 and y 5 to 30, a
// box of 40 by 25 at (10, 5).
class QstItemTest : public ItemFixture {
protected:
    void SetUp() override
    {
        ItemFixture::SetUp();
        AddRecord("main/door_closed", 10, 10, 300, QuestTest::SolidPicture(20, 20, 0xFF0000FFu));
        AddRecord("main/door_open", 40, 5, 400, QuestTest::SolidPicture(10, 10, 0xFF00FF00u));
    }
};

TEST_F(QstItemTest, LoadTable)
{
    // Each case gives the text, whether it loads, the state names as the item lists them, the
    // start state's name and the one report a failed load must leave.
    struct Case {
        std::string xml;
        bool loads;
        std::vector<std::string> states;
        std::string current;
        std::string report;
    };
    // The expected lists always end with "off", which the item adds itself. The start is "normal"
    // when that state exists and start_state is absent, otherwise "off", unless start_state names
    // a state that is present.
    const std::vector<Case> cases = {
        {R"(<Item name="key"/>)", true, {"off"}, "off", ""},
        {R"(<Item name="key"><State name="a"/><State name="normal"/></Item>)", true, {"a", "normal", "off"}, "normal",
         ""},
        {R"(<Item name="key"><State name="a"/><State name="b"/></Item>)", true, {"a", "b", "off"}, "off", ""},
        {R"(<Item name="key" start_state="a"><State name="a"/><State name="normal"/></Item>)", true,
         {"a", "normal", "off"}, "a", ""},
        {R"(<Item name="key" start_state="x"><State name="a"/></Item>)", false, {}, "",
         "Start state \"x\" not found in item states"},
        {R"(<Item name=""/>)", false, {}, "", "Empty item name not allowed"},
        {R"(<Item/>)", false, {}, "", "Attribute \"name\" not found"},
        {R"(<Item name="key"><State name="a"/><State name="a"/></Item>)", false, {}, "",
         "State \"a\" already exists"},
        {R"(<Item name="key"><State name=""/></Item>)", false, {}, "", "Empty state name not allowed"},
    };
    // A new scene and a cleared report list per case keep an item or report from an earlier case
    // from making this one pass or fail.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xml);
        NewScene();
        reports.clear();
        EXPECT_EQ(LoadItems(c.xml), c.loads);
        if (!c.loads) {
            // A refused item must not be reachable in the scene under its name.
            EXPECT_EQ(Item("key"), nullptr);
            EXPECT_EQ(reports, std::vector<std::string>{c.report});
            continue;
        }
        EXPECT_TRUE(reports.empty());
        QstItem* item = Item("key");
        ASSERT_NE(item, nullptr);
        std::vector<std::string> names;
        // Every state must point back at its item and carry the name it is listed under.
        for (const auto& [name, state] : item->states) {
            names.push_back(name);
            EXPECT_EQ(state->owner, item);
            EXPECT_EQ(state->name, name);
        }
        EXPECT_EQ(names, c.states);
        EXPECT_EQ(item->currentState->name, c.current);
        EXPECT_EQ(item->startState, c.current);
        EXPECT_EQ(item->reference, "hall:key");
    }
}

TEST_F(QstItemTest, ADocumentOffIsKept)
{
    // An "off" state given in the text replaces the added one, so only one state exists and its
    // no_hint setting survives.
    ASSERT_TRUE(LoadItems(R"(<Item name="key"><State name="off" no_hint="1"/></Item>)"));
    ASSERT_EQ(Item("key")->states.size(), 1u);
    EXPECT_TRUE(State("key", "off")->noHint);
    EXPECT_EQ(Item("key")->currentState, State("key", "off"));
}

TEST_F(QstItemTest, OneNameLoadedTwiceIntoOneSceneIsRefused)
{
    ASSERT_TRUE(LoadItems(R"(<Item name="key"/>)"));
    QstItem* first = Item("key");
    // A second item with a taken name is refused, and the first item stays the one found under
    // that name.
    EXPECT_FALSE(LoadItems(R"(<Item name="key"/>)"));
    EXPECT_EQ(reports, std::vector<std::string>{"Item \"key\" already exists"});
    EXPECT_EQ(Item("key"), first);
}

TEST_F(QstItemTest, FindStateAndRenameState)
{
    ASSERT_TRUE(LoadItems(R"(<Item name="key" start_state="a"><State name="a"/><State name="b"/></Item>)"));
    QstItem* item = Item("key");
    // An empty name finds state "a", which is both start and current here.
    EXPECT_EQ(item->FindState(""), State("key", "a"));
    EXPECT_EQ(item->FindState("a"), State("key", "a"));
    EXPECT_EQ(item->FindState("b"), State("key", "b"));
    EXPECT_EQ(item->FindState("x"), nullptr);
    // Renaming fails when the new name is taken, and when the old name does not match the state's
    // name.
    EXPECT_FALSE(item->RenameState(State("key", "b"), "b", "a"));
    EXPECT_FALSE(item->RenameState(State("key", "b"), "x", "c"));
    EXPECT_TRUE(item->RenameState(State("key", "b"), "b", "c"));
    EXPECT_TRUE(item->IsStateNameFree("b"));
    EXPECT_FALSE(item->IsStateNameFree("c"));
}

TEST_F(QstItemTest, SetStateSwitchesLayers)
{
    const std::string xml = R"(<Item name="door" start_state="closed">
        <State name="closed" image="main/door_closed"/><State name="open" image="main/door_open"/></Item>)";
    ASSERT_TRUE(LoadItems(xml));
    QstItem* door = Item("door");
    // The start state's layer is shown at alpha 1; the other state's layer is hidden at alpha 0.
    Tandry::QstLayer* closed = State("door", "closed")->layers.at(0)->layer;
    Tandry::QstLayer* open = State("door", "open")->layers.at(0)->layer;
    EXPECT_EQ(closed->alpha, 1.0f);
    EXPECT_EQ(open->alpha, 0.0f);

    // Unknown or empty names fail and leave the current state as it was.
    EXPECT_FALSE(door->SetState("ajar", true));
    EXPECT_FALSE(door->SetState("", true));
    EXPECT_EQ(door->currentState->name, "closed");

    // The current name changes nothing, not even a layer that was hidden.
    closed->visible = false;
    EXPECT_TRUE(door->SetState("closed", true));
    EXPECT_FALSE(closed->visible);
    closed->visible = true;

    // With true the switch is immediate: the alphas swap at once.
    EXPECT_TRUE(door->SetState("open", true));
    EXPECT_EQ(door->currentState->name, "open");
    EXPECT_EQ(closed->alpha, 0.0f);
    EXPECT_EQ(open->alpha, 1.0f);

    // With false the change fades. After 25 updates of 0.01 s, both layers stand at the halfway
    // alpha of 0.5.
    EXPECT_TRUE(door->SetState("closed", false));
    for (int update = 0; update < 25; ++update) {
        closed->Update(0.01f);
        open->Update(0.01f);
    }
    EXPECT_NEAR(closed->alpha, 0.5f, 1e-4f);
    EXPECT_NEAR(open->alpha, 0.5f, 1e-4f);
}

TEST_F(QstItemTest, BoundsAreTheUnionMovedByTheField)
{
    const std::string xml = R"(<Item name="door"><State name="normal" image="main/door_closed" exit="main/door_open"/>
        <State name="wide" image="main/door_closed" is_ignore_brect="1"/></Item>)";
    ASSERT_TRUE(LoadItems(xml));
    Tandry::QstItemState* normal = State("door", "normal");
    // The pictures are loaded first because their sizes go into the box.
    for (Tandry::QstFieldItemLayer* layer : normal->layers)
        layer->layer->data->EnsureLoaded();
    // Without field the layers stand where the picture puts them.
    const FloatRect loose = normal->GetBounds();
    EXPECT_EQ((std::vector<float>{loose.x, loose.y, loose.width, loose.height}),
              (std::vector<float>{10, 5, 40, 25}));
    // Linked to a field, the same box moves 30 across and 40 down: (10, 5) becomes (40, 45), and
    // the size is kept.
    LinkToField();
    const FloatRect bounds = normal->GetBounds();
    EXPECT_EQ((std::vector<float>{bounds.x, bounds.y, bounds.width, bounds.height}),
              (std::vector<float>{40, 45, 40, 25}));
    // A state marked is_ignore_brect and the added "off" state, which has no layers, both give an
    // empty box at the origin.
    for (Tandry::QstItemState* empty : {State("door", "wide"), State("door", "off")}) {
        const FloatRect none = empty->GetBounds();
        EXPECT_EQ((std::vector<float>{none.x, none.y, none.width, none.height}), (std::vector<float>{0, 0, 0, 0}));
    }
}

TEST_F(QstItemTest, ItemImageCopiesTheStateAtTheBoxCorner)
{
    const std::string xml = R"(<Item name="door"><State name="normal" image="main/door_closed" exit="main/door_open"/>
        <State name="wide" image="main/door_open" is_ignore_brect="1"/></Item>)";
    ASSERT_TRUE(LoadItems(xml));
    LinkToField();
    Tandry::QstItemState* normal = State("door", "normal");
    {
        // The bounds are taken before the pictures load (sizes 0 then), so
        // the size comes with UpdateBounds.
        QstItemImage image(Item("door"), "normal");
        EXPECT_EQ(image.state, normal);
        ASSERT_EQ(image.copies.size(), 2u);
        EXPECT_TRUE(normal->layers[0]->layer->data->loaded);
        EXPECT_EQ(image.copies[0]->x, 0.0f);
        EXPECT_EQ(image.copies[0]->y, 5.0f);
        EXPECT_EQ(image.copies[1]->x, 30.0f);
        EXPECT_EQ(image.copies[1]->y, 0.0f);
        EXPECT_EQ(image.copies[0]->data, normal->layers[0]->layer->data);
        EXPECT_EQ(image.width, 30.0f);
        EXPECT_EQ(image.height, 5.0f);
        // With the sizes now known the box grows to 40 by 25. The offset moves by half the growth:
        // (40 - 30) / 2 = 5 and (25 - 5) / 2 = 10.
        image.UpdateBounds();
        EXPECT_EQ(image.width, 40.0f);
        EXPECT_EQ(image.height, 25.0f);
        EXPECT_EQ(image.offsetX, 5.0f);
        EXPECT_EQ(image.offsetY, 10.0f);
        // Setting the state the image already shows keeps its copies, size and offset.
        image.SetState("normal", false);
        ASSERT_EQ(image.copies.size(), 2u);
        EXPECT_EQ(image.copies[1]->x, 30.0f);
        EXPECT_EQ(image.width, 40.0f);
        EXPECT_EQ(image.offsetX, 5.0f);

        // Keep centre moves the offset by half the change.
        image.SetSize(FloatRect{0, 0, 50, 45}, true);
        EXPECT_EQ(image.offsetX, 10.0f);
        EXPECT_EQ(image.offsetY, 20.0f);
        // Without keep centre the offset stays put and only the size changes.
        image.SetSize(FloatRect{0, 0, 10, 5}, false);
        EXPECT_EQ(image.offsetX, 10.0f);
        EXPECT_EQ(image.width, 10.0f);

        // With an empty box the corner is the origin, so the copy of door_open sits at its field
        // position (40 + 30, 5 + 40) = (70, 45).
        QstItemImage wide(Item("door"), "wide");
        ASSERT_EQ(wide.copies.size(), 1u);
        EXPECT_EQ(wide.width, 0.0f);
        EXPECT_EQ(wide.height, 0.0f);
        EXPECT_EQ(wide.copies[0]->x, 70.0f);
        EXPECT_EQ(wide.copies[0]->y, 45.0f);

        // An unknown state name gives an image with no state and no copies. SetSize then leaves
        // its size at zero.
        QstItemImage missing(Item("door"), "gone");
        EXPECT_EQ(missing.state, nullptr);
        EXPECT_TRUE(missing.copies.empty());
        missing.SetSize(FloatRect{0, 0, 5, 5}, true);
        EXPECT_EQ(missing.width, 0.0f);
    }
    // The copies shared the data: it and its picture are still there.
    auto* data = static_cast<Tandry::QstImageLayerData*>(normal->layers[0]->layer->data);
    EXPECT_TRUE(data->loaded);
    EXPECT_NE(data->image, nullptr);
    // Three images handed out by the host are still alive after the item images above are
    // destroyed.
    EXPECT_EQ(host.handedOut - *host.deleted, 3);
}

// Fault: a state or item that fails, or that the scene refuses, takes back
// the field layers it attached to the records before they reach a field.
TEST_F(QstItemTest, FailedAndRefusedItemsLeaveTheRecordsAsBefore)
{
    WriteLang({});
    ASSERT_TRUE(LoadItems(R"(<Item name="before" start_state="s"><State name="s" image="main/door_closed"/></Item>)"));
    // The attached lists are taken after a good item has loaded, so each failed load is compared
    // against records that already hold a layer.
    const auto before = AttachedLists();
    // Among the cases are a missing start state, a repeated state name and a name the scene
    // already holds.
    const std::vector<std::string> failing = {
        // The text kind binds to its picture layer, then finds no text tag.
        R"(<Item name="a"><State name="s" image="main/door_closed" exit="main/door_open">
             <Image image="main/door_open"/><Text image="main/door_closed"/></State></Item>)",
        R"(<Item name="b"><State name="s" image="main/door_open"/><State name="t" image="main/door_closed">
             <OnUse target_item="x" target_item_state="y"/><OnUse target_item="x" target_item_state="y"/>
           </State></Item>)",
        R"(<Item name="c" start_state="q"><State name="s" image="main/door_open"/></Item>)",
        R"(<Item name="d"><State name="s" image="main/door_open"/><State name="s" image="main/door_closed"/></Item>)",
        R"(<Item name="before"><State name="s" image="main/door_open"/></Item>)",
    };
    for (const std::string& xml : failing) {
        SCOPED_TRACE(xml);
        EXPECT_FALSE(LoadItems(xml));
        // Each failure must leave every record's attached list exactly as the snapshot had it.
        EXPECT_EQ(AttachedLists(), before);
    }
    // None of the failing texts added an item; only "before" is in the scene.
    EXPECT_EQ(scene->GetItems().size(), 1u);
    // The records keep their used flags.
    EXPECT_TRUE(picture.layers[1].used);
    ASSERT_TRUE(LoadItems(R"(<Item name="after"><State name="normal" image="main/door_open"/></Item>)"));
    // Each good item's layer is the first one attached to its record, so no failed load left a
    // stale entry ahead of it.
    EXPECT_EQ(State("before", "s")->layers.at(0), picture.layers[0].attachedLayers.at(0));
    EXPECT_EQ(State("after", "normal")->layers.at(0), picture.layers[1].attachedLayers.at(0));
    // The failed loads did not touch the alpha of the layer that "before" shows.
    EXPECT_EQ(State("before", "s")->layers.at(0)->layer->alpha, 1.0f);
}

} // namespace
