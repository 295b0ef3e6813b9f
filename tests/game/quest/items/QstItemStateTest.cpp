// Item states loaded from fixture XML: their attributes, their image and
// exit layers, their groups and uses, their hint keys and the hint bubble,
// and what their layers do with clicks, drops, click kinds, exits and the
// hint search. Hint kinds come from test kinds registered in the scene and
// named by "UseAction" inside the groups.
#include "game/quest/guide/QstHintTarget.h"
#include "game/quest/items/QstItemCandidate.h"
#include "game/quest/items/QstUseTarget.h"
#include "game/quest/layers/QstImageLayerData.h"
#include "game/quest/layers/QstLayer.h"
#include "tests/game/quest/items/ItemTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using QuestTest::ActionLog;
using QuestTest::ItemFixture;
using Tandry::QstFieldItemLayer;
using Tandry::QstHintKind;
using Tandry::QstHintTarget;
using Tandry::QstItemCandidate;
using Tandry::QstItemState;

// The records get indices 0 to 7 in this order, and the tests use those indices: 2 and 3 are the
// two "main/door" records, and 5 is "main/lamp". Each record takes a name, x, y and depth, and the
// first has a solid picture.
class QstItemStateTest : public ItemFixture {
protected:
    void SetUp() override
    {
        ItemFixture::SetUp();
        AddRecord("main/door_closed", 10, 10, 300, QuestTest::SolidPicture(20, 20, 0xFF0000FFu));
        AddRecord("main/door_open", 40, 5, 400);
        AddRecord("main/door", 1, 2, 500);
        AddRecord("main/door", 3, 4, 700);
        AddRecord("main/blank", 0, 0, 800);
        AddRecord("main/lamp", 0, 0, 900);
        AddRecord("main/glow_fx", 0, 0, 1000);
        AddRecord("main/_key_fx", 0, 0, 1100);
        RegisterKinds();
    }

    // A fresh scene with the test kinds registered.
    void Reset()
    {
        // The kinds belong to the scene, so a new scene needs them registered again.
        NewScene();
        RegisterKinds();
    }
    void RegisterKinds()
    {
        // The hint number is the click kind a layer reports (see ClickKindsAndExits). "found"
        // marks a condition and "needs_text" a kind that needs the text; both let a state keep its
        // hint key. "scene_target" is the scene an exit leads to.
        Kind(R"(<Instant name="still" hint="0"/>)");
        // A condition that does nothing a hint could name.
        Kind(R"(<Instant name="check" hint="0" found="1"/>)");
        Kind(R"(<Instant name="change" hint="4"/>)");
        Kind(R"(<Instant name="second" hint="4"/>)");
        Kind(R"(<Instant name="cond" hint="4" found="1"/>)");
        Kind(R"(<Instant name="needs" hint="4" needs_text="1"/>)");
        Kind(R"(<Instant name="closeup" hint="6"/>)");
        Kind(R"(<Instant name="leave" hint="1" scene_target="scene_cellar"/>)");
        Kind(R"(<Instant name="hintonly" hint="5"/>)");
    }

    // One item "door" whose single state "closed" has the attributes and children given.
    QstItemState* LoadState(const std::string& attributes, const std::string& children = "")
    {
        // Returns null when the load fails; the item is "door", starting in "closed".
        if (!LoadItems(R"(<Item name="door" start_state="closed"><State name="closed" )" + attributes + ">" + children + "</State></Item>"))
            return nullptr;
        return State("door", "closed");
    }
    static std::string OnClick(const std::string& kind)
    {
        // An OnClick group that runs the one kind given.
        return R"(<OnClick><UseAction name=")" + kind + R"("/></OnClick>)";
    }
    std::string Started(const std::string& name) const
    {
        // ActionLog records a started action as its name, "@", and the address of the item that
        // owns it, here always "door".
        return name + "@" + std::to_string(reinterpret_cast<std::uintptr_t>(scene->FindItem("door")));
    }
};

TEST_F(QstItemStateTest, Attributes)
{
    // Cases for how the three attributes parse. no_hint is set by any value except "unchecked" or
    // a missing attribute, so even "0" and "" set it. is_ignore_brect is set only by "1", not by
    // "true".
    struct Case {
        std::string attributes;
        bool noHint;
        bool ignoreBounds;
        bool hasHintPos;
        int hintX;
        int hintY;
        std::vector<std::string> reports;
    };
    const std::string twoNumbers = "Attribute \"hint_pos\" must hold two numbers";
    const std::vector<Case> cases = {
        {"", false, false, false, 0, 0, {}},
        {R"(no_hint="unchecked")", false, false, false, 0, 0, {}},
        {R"(no_hint="0")", true, false, false, 0, 0, {}},
        {R"(no_hint="")", true, false, false, 0, 0, {}},
        {R"(no_hint="1")", true, false, false, 0, 0, {}},
        {R"(is_ignore_brect="1")", false, true, false, 0, 0, {}},
        {R"(is_ignore_brect="true")", false, false, false, 0, 0, {}},
        {R"(hint_pos=" 10 , 20")", false, false, true, 10, 20, {}},
        {R"(hint_pos="1,,2,3")", false, false, true, 1, 2, {}},
        {R"(hint_pos="99999999999,-99999999999")", false, false, true, INT_MAX, INT_MIN, {}},
        {R"(hint_pos="5")", false, false, false, 0, 0, {twoNumbers}},
        {R"(hint_pos="")", false, false, false, 0, 0, {twoNumbers}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attributes);
        Reset();
        // reports holds the load's messages; it is cleared so each case is compared only with its
        // own.
        reports.clear();
        QstItemState* state = LoadState(c.attributes);
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->noHint, c.noHint);
        EXPECT_EQ(state->ignoreBounds, c.ignoreBounds);
        EXPECT_EQ(state->hasHintPos, c.hasHintPos);
        EXPECT_EQ(state->hintX, c.hintX);
        EXPECT_EQ(state->hintY, c.hintY);
        EXPECT_EQ(reports, c.reports);
    }
}

TEST_F(QstItemStateTest, ImageMakesALayerPerRecordOfThatName)
{
    // An image makes one layer for each record of that name: two "main/door" records give two
    // layers for each state.
    ASSERT_TRUE(LoadItems(R"(<Item name="door"><State name="a" image="main/door"/><State name="b" image="main/door"/>
        <State name="c" image="main/_key_fx"/></Item>)"));
    const auto& a = State("door", "a")->layers;
    const auto& b = State("door", "b")->layers;
    ASSERT_EQ(a.size(), 2u);
    ASSERT_EQ(b.size(), 2u);
    // A second layer made from one record goes one above the first.
    EXPECT_EQ(a[0]->GetDepth(), 500);
    EXPECT_EQ(a[1]->GetDepth(), 700);
    EXPECT_EQ(b[0]->GetDepth(), 501);
    EXPECT_EQ(b[1]->GetDepth(), 701);
    // Each record lists the layers made from it in order of creation.
    EXPECT_EQ(picture.layers[2].attachedLayers, (std::vector<Tandry::QstFieldLayer*>{a[0], b[0]}));
    EXPECT_EQ(picture.layers[3].attachedLayers, (std::vector<Tandry::QstFieldLayer*>{a[1], b[1]}));
    // Only records some state used are marked; "main/door_closed" is left unused.
    EXPECT_TRUE(picture.layers[2].used);
    EXPECT_TRUE(picture.layers[3].used);
    EXPECT_FALSE(picture.layers[0].used);
    // A layer takes its record's position, (3, 4) for the second "main/door".
    EXPECT_EQ(a[1]->layer->x, 3.0f);
    EXPECT_EQ(a[1]->layer->y, 4.0f);
    EXPECT_EQ(a[0]->state, State("door", "a"));
    // The data keeps the fixture folder and the record name; it starts shown and enabled but not
    // yet loaded.
    auto* data = static_cast<Tandry::QstImageLayerData*>(a[0]->layer->data);
    EXPECT_EQ(data->folder, "data\\scenes\\t\\");
    EXPECT_EQ(data->name, "main/door");
    EXPECT_TRUE(data->shown);
    EXPECT_TRUE(data->enabled);
    EXPECT_FALSE(data->loaded);
    // The state's own image ignores the name rule.
    const Tandry::QstLayerData* key = State("door", "c")->layers.at(0)->layer->data;
    EXPECT_FALSE(key->disabled);
    EXPECT_TRUE(key->mouseVisible);
}

TEST_F(QstItemStateTest, MissingImagesAreReportedAndTheLoadGoesOn)
{
    // Two different reports are written, one for the image and one for the exit, and the state
    // still loads with no layers and no exit.
    QstItemState* state = LoadState(R"(image="main/x" exit="main/y")");
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->layers.empty());
    EXPECT_EQ(state->exitLayer, nullptr);
    EXPECT_EQ(reports, (std::vector<std::string>{"Image \"main/x\" not found", "Image for \"exit\" not found: \"main/y\""}));
}

TEST_F(QstItemStateTest, ExitIsAForceLoadedHiddenLayer)
{
    QstItemState* state = LoadState(R"(image="main/door_closed" exit="main/door")");
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(state->layers.size(), 2u);
    QstFieldItemLayer* exit = state->exitLayer;
    // The exit is appended after the image layer and is also held in exitLayer.
    EXPECT_EQ(state->layers[1], exit);
    // Unlike an image, an exit attaches only to the first record of its name; record 3, the second
    // "main/door", gets nothing.
    EXPECT_EQ(picture.layers[2].attachedLayers, (std::vector<Tandry::QstFieldLayer*>{exit}));
    EXPECT_TRUE(picture.layers[3].attachedLayers.empty());
    // The exit is loaded even though it is hidden, with alpha 0.
    EXPECT_TRUE(exit->layer->data->forceLoad);
    EXPECT_FALSE(exit->layer->data->shown);
    EXPECT_EQ(exit->layer->alpha, 0.0f);
    // Showing the state's layers leaves the exit hidden.
    state->ShowLayers(true);
    EXPECT_EQ(exit->layer->alpha, 0.0f);
    EXPECT_EQ(state->layers[0]->layer->alpha, 1.0f);
}

TEST_F(QstItemStateTest, LayerChildrenAreLoadedAndRestarted)
{
    // The empty OnClick makes no layer; the Image child adds one from "main/lamp" at depth 900,
    // attached to record 5 and shown.
    QstItemState* state = LoadState(R"(image="main/door_closed")", R"(<OnClick/><Image image="main/lamp"/>)");
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(state->layers.size(), 2u);
    EXPECT_EQ(state->layers[1]->GetDepth(), 900);
    EXPECT_EQ(picture.layers[5].attachedLayers, (std::vector<Tandry::QstFieldLayer*>{state->layers[1]}));
    EXPECT_EQ(state->layers[1]->layer->alpha, 1.0f);
}

TEST_F(QstItemStateTest, Groups)
{
    // Only the first OnClick counts: the one named "second_click" registers no group.
    const std::string children = R"(<OnClick><Instant/></OnClick><OnClick name="second_click"/>
        <OnUse target_item="door" target_item_state="open" no_hint="0"/>
        <OnUse name="oil" target_item="cellar:lamp" target_item_state="lit"/>)";
    QstItemState* state = LoadState("", children);
    ASSERT_NE(state, nullptr);
    // An unnamed OnClick is named from item, state and "_OnClick"; its unnamed Instant child is
    // registered as that name plus "_00".
    EXPECT_EQ(state->onClickGroup, "door.closed_OnClick");
    EXPECT_NE(scene->FindActionsGroup("door.closed_OnClick"), nullptr);
    EXPECT_NE(scene->FindActionsGroup("door.closed_OnClick_00"), nullptr);
    EXPECT_EQ(scene->FindActionsGroup("second_click"), nullptr);
    ASSERT_EQ(state->onUseEntries.size(), 2u);
    const Tandry::QstOnUseEntry& first = state->onUseEntries[0];
    EXPECT_EQ(first.groupName, "door.closed_OnUse00");
    // A target with no scene gets the current scene's "hall:" prefix, while "cellar:lamp" is kept
    // as written.
    EXPECT_EQ(first.targetItem, "hall:door");
    EXPECT_EQ(first.targetItemState, "open");
    // no_hint="0" counts as set here too, just as on the state.
    EXPECT_TRUE(first.noHint);
    const Tandry::QstOnUseEntry& second = state->onUseEntries[1];
    EXPECT_EQ(second.groupName, "oil");
    EXPECT_EQ(second.targetItem, "cellar:lamp");
    EXPECT_FALSE(second.noHint);
    EXPECT_NE(scene->FindActionsGroup("door.closed_OnUse00"), nullptr);
    EXPECT_NE(scene->FindActionsGroup("oil"), nullptr);

    Reset();
    ASSERT_NE(LoadState("", R"(<OnClick name="knock"/>)"), nullptr);
    EXPECT_EQ(State("door", "closed")->onClickGroup, "knock");
    // The counter counts every "OnUse", named or not.
    Reset();
    ASSERT_NE(LoadState("", R"(<OnUse name="n" target_item="a" target_item_state="s"/>
        <OnUse target_item="b" target_item_state="s"/>)"),
              nullptr);
    // The numbering counts each OnUse, so the unnamed second one gets "01" although the first has
    // its own name.
    EXPECT_EQ(State("door", "closed")->onUseEntries.at(1).groupName, "door.closed_OnUse01");
}

TEST_F(QstItemStateTest, BadUsesFailTheState)
{
    struct Case {
        std::string children;
        std::string report;
    };
    // A missing target attribute fails the whole item with one report. Targets are compared after
    // the scene prefix, so "door" and "hall:door" are duplicates.
    const std::vector<Case> cases = {
        {R"(<OnUse target_item_state="s"/>)", "Attribute \"target_item\" not found"},
        {R"(<OnUse target_item="x"/>)", "Attribute \"target_item_state\" not found"},
        {R"(<OnUse target_item="door" target_item_state="closed"/><OnUse target_item="hall:door" target_item_state="closed"/>)",
         "Found 2 equal OnUse actions\n(target_item=\"hall:door\", target_item_state=\"closed\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.children);
        Reset();
        reports.clear();
        // The whole item is dropped, not only the state.
        EXPECT_EQ(LoadState("", c.children), nullptr);
        EXPECT_EQ(Item("door"), nullptr);
        EXPECT_EQ(reports, std::vector<std::string>{c.report});
    }
    Reset();
    // The same target in two different states of one item is allowed.
    ASSERT_TRUE(LoadItems(R"(<Item name="key">
        <State name="a"><OnUse target_item="door" target_item_state="closed"/></State>
        <State name="b"><OnUse target_item="door" target_item_state="closed"/></State></Item>)"));
}

TEST_F(QstItemStateTest, ManyUsesLoad)
{
    std::string children;
    for (int i = 0; i < 3000; ++i)
        children += R"(<OnUse target_item="t)" + std::to_string(i) + R"(" target_item_state="s"/>)";
    QstItemState* state = LoadState("", children);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->onUseEntries.size(), 3000u);
    // The number grows past two digits, reaching "2999".
    EXPECT_EQ(state->onUseEntries.back().groupName, "door.closed_OnUse2999");
}

TEST_F(QstItemStateTest, HintQualifyingRules)
{
    struct Case {
        std::string name;
        std::string attributes;
        std::string children;
        bool incoming;
        std::string key;
    };
    // The hint key is the scene name, a dot and the first clickable layer's record name.
    const std::string image = R"(image="main/door_closed")";
    const std::string key = "hall.main/door_closed";
    // A state keeps its key when it has no OnClick, a condition kind, a kind that needs the text,
    // or a kind-4 click with incoming uses. no_hint clears the key even with incoming uses. A
    // layer that is not mouse-visible or is disabled is skipped. An empty text clears the key, and
    // a missing text keeps it.
    const std::vector<Case> cases = {
        {"no OnClick", image, "", false, key},
        {"a condition", image, OnClick("cond"), false, key},
        {"needs the text", image, OnClick("needs"), false, key},
        {"only incoming uses", image, OnClick("change"), true, key},
        {"none of these", image, OnClick("change"), false, ""},
        {"no hint", image + R"( no_hint="1")", "", true, ""},
        {"no clickable layer", "", R"(<Image image="main/glow_fx" mouse_visible="0"/>)", false, ""},
        {"a disabled layer", "", R"(<Image image="main/glow_fx" disabled="1"/>)", false, ""},
        {"the first clickable layer", "", R"(<Image image="main/glow_fx" mouse_visible="0"/>
             <Image image="main/door_closed"/>)", false, key},
        {"an empty text", R"(image="main/blank")", "", false, ""},
        {"a missing text", R"(image="main/lamp")", "", false, "hall.main/lamp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        QstItemState* state = LoadState(c.attributes, c.children);
        ASSERT_NE(state, nullptr);
        // Keys are computed only by PrepareHints, not on load.
        EXPECT_FALSE(state->hintPrepared);
        if (c.incoming)
            state->incomingUses.emplace_back("hall:key", "normal");
        Item("door")->PrepareHints();
        EXPECT_TRUE(state->hintPrepared);
        EXPECT_EQ(state->hintKey, c.key);
    }
}

TEST_F(QstItemStateTest, ShowHintSendsTheTextOrTheKey)
{
    ASSERT_TRUE(LoadItems(R"(<Item name="door"><State name="closed" image="main/door_closed"/></Item>
        <Item name="lamp"><State name="normal" image="main/lamp"/></Item>
        <Item name="blank"><State name="normal" image="main/blank"/></Item>)"));
    // Not prepared yet: showing prepares it.
    State("door", "closed")->ShowHint();
    State("lamp", "normal")->ShowHint();
    State("blank", "normal")->ShowHint();
    using Shown = std::vector<std::pair<std::wstring, float>>;
    EXPECT_EQ(bubbles.shown, (Shown{{L"A heavy oak door", -1.0f}, {L"hall.main/lamp", -1.0f}}));

    // A language change: the refreshed key finds the new text.
    WriteLang({{L"hall.main/door_closed", L"A heavy oak door"}, {L"hall.main/blank", L"Nothing"}});
    // RefreshHints works the key out again against the new table, so blank now has "Nothing".
    Item("blank")->RefreshHints();
    State("blank", "normal")->ShowHint();
    EXPECT_EQ(bubbles.shown.back().first, L"Nothing");

    // The scene drops an empty text, and everything before the board binds the call.
    const size_t before = bubbles.shown.size();
    // The scene drops an empty text, and after the call is unbound the bubble records nothing.
    scene->ShowBubble(L"", 3.0f);
    scene->SetBubbleCall({});
    scene->ShowBubble(L"x", 3.0f);
    EXPECT_EQ(bubbles.shown.size(), before);
}

TEST_F(QstItemStateTest, ClicksOnAnItemLayer)
{
    struct Case {
        std::string name;
        std::string children;
        std::vector<std::string> started;
        bool hint;
    };
    // A click starts the group's actions. The bubble shows exactly when the state has a hint key:
    // with no OnClick, with the condition "check" or with "needs", but not with "still" or with
    // "change", which has no incoming uses.
    const std::vector<Case> cases = {
        {"no OnClick", "", {}, true},
        {"kind 0", OnClick("check"), {"check"}, true},
        {"kind 0 without hint key", OnClick("still"), {"still"}, false},
        {"kind 4", OnClick("change"), {"change"}, false},
        {"needs the text", OnClick("needs"), {"needs"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Reset();
        ActionLog::Get().started.clear();
        bubbles.shown.clear();
        QstItemState* state = LoadState(R"(image="main/door_closed")", c.children);
        ASSERT_NE(state, nullptr);
        // A layer needs its field set before clicks reach it.
        LinkToField();
        state->layers.at(0)->OnClick(5, 5);
        std::vector<std::string> started;
        for (const std::string& name : c.started)
            started.push_back(Started(name));
        EXPECT_EQ(ActionLog::Get().started, started);
        EXPECT_EQ(bubbles.shown.size(), c.hint ? 1u : 0u);
    }
}

// A field whose hook takes every click on an item layer.
class ConsumingField : public Tandry::QstField {
public:
    using QstField::QstField;
    // Returning true takes the click, so the layer runs none of its own actions.
    bool OnItemLayerClick(int, int, QstFieldItemLayer* layer) override
    {
        clicked.push_back(layer);
        return true;
    }
    std::vector<QstFieldItemLayer*> clicked;
};

TEST_F(QstItemStateTest, ClicksThatDoNothing)
{
    QstItemState* state = LoadState(R"(image="main/door_closed")", OnClick("still"));
    ASSERT_NE(state, nullptr);
    LinkToField();
    QstFieldItemLayer* layer = state->layers.at(0);
    // A disabled layer ignores the click, and so does one at alpha 0.5.
    layer->layer->data->disabled = true;
    layer->OnClick(5, 5);
    layer->layer->data->disabled = false;
    layer->layer->alpha = 0.5f;
    layer->OnClick(5, 5);
    layer->layer->alpha = 1.0f;
    ConsumingField consuming(scene.get(), &picture);
    layer->field = &consuming;
    // The consuming field takes this click; it is the only one it sees.
    layer->OnClick(5, 5);
    EXPECT_EQ(consuming.clicked, std::vector<QstFieldItemLayer*>{layer});
    layer->field = field.get();
    // A group whose name is not registered runs nothing and shows nothing.
    state->onClickGroup = "ghost";
    layer->OnClick(5, 5);
    // None of the clicks in this test, including the disabled, half-visible and consumed ones,
    // started an action or showed a bubble.
    EXPECT_TRUE(ActionLog::Get().started.empty());
    EXPECT_TRUE(bubbles.shown.empty());
    // A plain layer passes its click to the field as a click on no layer.
    Tandry::QstFieldLayer plain(layer->layer->Clone());
    plain.field = &consuming;
    // A plain layer hands its click to the field with a null layer.
    plain.OnClick(1, 2);
    EXPECT_EQ(consuming.clicked.back(), nullptr);
}

TEST_F(QstItemStateTest, UsesRunTheFirstMatchingEntryThatDoesSomething)
{
    ASSERT_TRUE(LoadItems(R"(<Item name="door" start_state="closed"><State name="closed" image="main/door_closed"/>
        <State name="open" image="main/door_open"/></Item>
        <Item name="key"><State name="normal">
          <OnUse target_item="door" target_item_state="open"><UseAction name="change"/></OnUse>
          <OnUse target_item="door" target_item_state="closed"><UseAction name="second"/></OnUse>
          <OnUse target_item="lamp" target_item_state="lit"><UseAction name="still"/></OnUse>
        </State></Item>)"));
    QstItemState* key = State("key", "normal");
    const std::string owner = std::to_string(reinterpret_cast<std::uintptr_t>(Item("key")));
    // Entries are tried in order, and the first that matches "hall:door"/"closed" is the second
    // one, so only "second" starts.
    EXPECT_TRUE(key->RunUse("hall:door", "closed"));
    EXPECT_EQ(ActionLog::Get().started, std::vector<std::string>{"second@" + owner});
    ActionLog::Get().started.clear();
    // The lamp entry matches, but its only kind is "still": nothing starts and RunUse returns
    // false. No entry names "ajar".
    EXPECT_FALSE(key->RunUse("hall:lamp", "lit"));
    EXPECT_FALSE(key->RunUse("hall:door", "ajar"));
    EXPECT_TRUE(ActionLog::Get().started.empty());

    // A drop on the door's layer asks for the door's current state.
    QstFieldItemLayer* doorLayer = State("door", "closed")->layers.at(0);
    ASSERT_TRUE(Item("door")->SetState("open", true));
    // The drop uses the door's current state, "open", although the layer belongs to "closed", so
    // the first entry's "change" runs.
    EXPECT_TRUE(doorLayer->UseItem(Item("key")));
    EXPECT_EQ(ActionLog::Get().started, std::vector<std::string>{"change@" + owner});
    std::string item;
    std::string stateName;
    // Returns the item's name with its scene prefix and its current state.
    EXPECT_TRUE(doorLayer->GetItemAndState(&item, &stateName));
    EXPECT_EQ(item, "hall:door");
    EXPECT_EQ(stateName, "open");
    Tandry::QstFieldLayer plain(doorLayer->layer->Clone());
    EXPECT_FALSE(plain.GetItemAndState(&item, &stateName));
    EXPECT_FALSE(plain.UseItem(Item("key")));

    std::vector<Tandry::QstUseTarget> targets;
    // Only the two door entries are listed; the "still" lamp entry is left out.
    key->CollectUseTargets(targets);
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0].targetItem, "hall:door");
    EXPECT_EQ(targets[0].targetItemState, "open");
    EXPECT_EQ(targets[1].targetItemState, "closed");
}

TEST_F(QstItemStateTest, ClickKindsAndExits)
{
    ASSERT_TRUE(LoadItems(R"(<Item name="door"><State name="normal" image="main/door_closed">)" + OnClick("closeup") +
                          R"(</State></Item>
        <Item name="plain"><State name="normal" image="main/door_closed"/></Item>
        <Item name="quiet"><State name="normal" image="main/door_closed" no_hint="1"/></Item>
        <Item name="gate"><State name="normal" image="main/door_open">)" +
                          OnClick("leave") + R"(</State></Item>)"));
    LinkToField();
    // Click kinds depend on prepared hints, so every item is prepared first.
    for (const auto& [name, item] : scene->GetItems())
        item->PrepareHints();
    std::string text;
    // The reported kind is the hint number of the OnClick kind, and the text is that kind's name.
    // A hint-key state with no OnClick reports 5, and a no_hint state reports 0.
    EXPECT_EQ(State("door", "normal")->layers[0]->GetClickKind(&text), 6);
    EXPECT_EQ(text, "closeup");
    EXPECT_EQ(State("plain", "normal")->layers[0]->GetClickKind(&text), 5);
    EXPECT_EQ(State("quiet", "normal")->layers[0]->GetClickKind(&text), 0);

    QstFieldItemLayer* gate = State("gate", "normal")->layers[0];
    std::string key;
    // An exit state is found only through a kind with scene_target, and the key receives that
    // target.
    EXPECT_EQ(gate->GetExitState(&key), State("gate", "normal"));
    EXPECT_EQ(key, "scene_cellar");
    EXPECT_EQ(State("door", "normal")->layers[0]->GetExitState(&key), nullptr);
    EXPECT_EQ(State("plain", "normal")->layers[0]->GetExitState(&key), nullptr);
    // After SetVisible(true, false) the gate reports no exit and leaves the key untouched.
    gate->SetVisible(true, false);
    key.clear();
    EXPECT_EQ(gate->GetExitState(&key), nullptr);
    EXPECT_EQ(key, "");
}

TEST_F(QstItemStateTest, HintTargets)
{
    ASSERT_TRUE(LoadItems(R"(<Item name="door" start_state="closed">
          <State name="closed" image="main/door_closed">)" + OnClick("closeup") + R"(</State>
          <State name="open" image="main/door_open">)" + OnClick("change") + R"(</State></Item>
        <Item name="k0"><State name="normal" image="main/lamp">)" + OnClick("still") + R"(</State></Item>
        <Item name="k1"><State name="normal" image="main/lamp">)" + OnClick("leave") + R"(</State></Item>
        <Item name="k5"><State name="normal" image="main/lamp"/></Item>
        <Item name="key"><State name="normal">
          <OnUse target_item="door" target_item_state="closed"><UseAction name="change"/></OnUse>
          <OnUse target_item="door" target_item_state="open" no_hint="1"><UseAction name="change"/></OnUse>
        </State></Item>)"));
    LinkToField();
    for (const auto& [name, item] : scene->GetItems())
        item->PrepareHints();
    // place is only compared with what the use targets carry.
    auto* place = reinterpret_cast<Tandry::QstPoolPlace*>(std::uintptr_t(64));
    // The null candidate adds nothing to any list.
    const std::vector<QstItemCandidate> candidates = {{place, State("key", "normal"), Item("key")},
                                                      {nullptr, nullptr, nullptr}};
    auto collect = [&](QstFieldItemLayer* layer, std::vector<QstHintTarget>& clicks,
                       std::vector<QstHintTarget>& uses) {
        clicks.clear();
        uses.clear();
        layer->CollectHintTargets(candidates, clicks, uses);
    };
    std::vector<QstHintTarget> clicks;
    std::vector<QstHintTarget> uses;
    // A "still" click, an exit click and a state with no OnClick give no targets.
    for (const char* quiet : {"k0", "k1", "k5"}) {
        SCOPED_TRACE(quiet);
        collect(State(quiet, "normal")->layers[0], clicks, uses);
        EXPECT_TRUE(clicks.empty());
        EXPECT_TRUE(uses.empty());
    }
    QstFieldItemLayer* closed = State("door", "closed")->layers[0];
    collect(closed, clicks, uses);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].field, field.get());
    EXPECT_EQ(clicks[0].layer, closed);
    EXPECT_EQ(clicks[0].state, State("door", "closed"));
    EXPECT_EQ(clicks[0].item, Item("door"));
    // opensField names the kind-6 click, "closeup", and a click target has no place.
    EXPECT_EQ(clicks[0].opensField, "closeup");
    EXPECT_EQ(clicks[0].place, nullptr);
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(uses[0].layer, closed);
    // The use target comes from the key candidate's entry aimed at "closed" and carries that
    // candidate's place, state and item.
    EXPECT_EQ(uses[0].place, place);
    EXPECT_EQ(uses[0].placeState, State("key", "normal"));
    EXPECT_EQ(uses[0].placeItem, Item("key"));
    EXPECT_EQ(uses[0].opensField, "");

    // The open state's only use is no-hint; its click is kind 4. The state
    // asked is the item's current one, also from the closed state's layer.
    ASSERT_TRUE(Item("door")->SetState("open", true));
    // The layer is made visible again so the open state can be asked through it.
    closed->layer->visible = true;
    collect(closed, clicks, uses);
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0].state, State("door", "open"));
    EXPECT_EQ(clicks[0].opensField, "");
    EXPECT_TRUE(uses.empty());

    // An invisible layer gives no click target.
    closed->layer->visible = false;
    collect(closed, clicks, uses);
    EXPECT_TRUE(clicks.empty());
}

} // namespace
