/*
 * Drives a laid-out field with mouse calls and checks where they land: which layer is hit and
 * hovered, how the cursor kind shapes a click's reaction on the portrait, which events reach the
 * field's overridable hooks, and how dropping a dragged pool item onto a layer ends or keeps the
 * drag. Most tests add picture records, build the field from XML through the fixture, then turn
 * picture points into field-local points with At before moving, pressing and releasing. The drop
 * tests share one setup that puts a key in the pool, starts dragging it and gives it a use on a
 * closed door.
 */
#include "tests/game/quest/field/FieldTestSupport.h"

#include "game/quest/items/QstUseTarget.h"
#include "game/quest/layers/QstLayer.h"
#include "game/quest/layers/QstLayerData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Tandry;
using QuestTest::ActionLog;
using QuestTest::FieldFixture;
using QuestTest::SolidPicture;

// Records the desk hooks the mouse reaches.
class HookField : public QstField {
public:
    using QstField::QstField;
    // Each override only appends one text line, so a test can compare the whole ordered list of
    // hooks the field called.
    void OnFieldMouseMove(int px, int py) override
    {
        hooks.push_back("move " + std::to_string(px) + "," + std::to_string(py));
    }
    void OnFieldClick(int px, int py, int button, int clicks) override
    {
        hooks.push_back("click " + std::to_string(px) + "," + std::to_string(py) + " " + std::to_string(button) + " " +
                        std::to_string(clicks));
    }
    void MouseLeaveHook() override { hooks.push_back("leave"); }
    // Filled in call order; tests clear it between phases.
    std::vector<std::string> hooks;
};

class QstFieldMouseTest : public FieldFixture {
protected:
    // Where a picture point lands in a laid-out desk.
    static std::pair<int, int> At(const QstField& desk, int pictureX, int pictureY)
    {
        // Subtracting the field's own position gives field-local coordinates; a field at (-10,
        // -28) maps picture point (20, 20) to (30, 48).
        return {pictureX - desk.x, pictureY - desk.y};
    }
};

TEST_F(QstFieldMouseTest, ALayerIsHoveredTwoPixelsAwayButNotThree)
{
    AddRecord("desk/back", 0, 0, 100, SolidPicture(1, 1, 0x00000000u));
    AddRecord("desk/dot", 50, 50, 200, SolidPicture(1, 1, 0xFFFFFFFFu));
    QstField* desk = MakeField(R"(<Field name="desk" mask="desk/"/>)");
    const auto [cx, cy] = At(*desk, 50, 50);
    // Scans a 7 x 7 square around the one-pixel dot: offsets of 0 or ±2 on both axes must hit the
    // dot's layer and any ±3 must miss, while points with a ±1 offset and no ±3 carry no assertion
    // either way.
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
            const bool near = std::abs(dx) <= 2 && std::abs(dy) <= 2 && (dx == 0 || std::abs(dx) == 2) &&
                              (dy == 0 || std::abs(dy) == 2);
            QstFieldLayer* found = desk->FindLayerAt(cx + dx, cy + dy);
            if (near) {
                // layers[1] is the dot, because layers sort by depth and its 200 lies above the
                // back's 100.
                EXPECT_EQ(found, desk->layers[1]) << dx << "," << dy;
            } else if (std::abs(dx) == 3 || std::abs(dy) == 3) {
                EXPECT_EQ(found, nullptr) << dx << "," << dy;
            }
        }
    }
}

TEST_F(QstFieldMouseTest, TheTopmostLayerWins)
{
    // The records come in a different order from their depths, so a hit at (20, 20), covered by
    // all three, shows that depth 300 decides.
    AddRecord("desk/low", 10, 10, 100, SolidPicture(20, 20, 0xFFFF0000u));
    AddRecord("desk/high", 15, 15, 300, SolidPicture(20, 20, 0xFF00FF00u));
    AddRecord("desk/mid", 12, 12, 200, SolidPicture(20, 20, 0xFF0000FFu));
    QstField* desk = MakeField(R"(<Field name="desk" mask="desk/"/>)");
    const auto [x, y] = At(*desk, 20, 20);
    QstFieldLayer* found = desk->FindLayerAt(x, y);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->layer->data->GetName(), "desk/high");
    // Moving onto the layer sets both the field's hoveredLayer and the layer's own hovered flag;
    // MouseLeave clears both.
    desk->MouseMove(x, y);
    EXPECT_EQ(desk->hoveredLayer, found);
    EXPECT_TRUE(found->hovered);
    desk->MouseLeave();
    EXPECT_EQ(desk->hoveredLayer, nullptr);
    EXPECT_FALSE(found->hovered);
}

TEST_F(QstFieldMouseTest, ReactionsOfAClickByCursorKind)
{
    AddRecord("desk/back", 0, 0, 100, SolidPicture(100, 100, 0x00000000u));
    QstField* desk = MakeField(R"(<Field name="desk" mask="desk/"/>)");
    const struct {
        int kind;
        int reaction;
        int kindAfter;
    } cases[] = {{0, 2, 0}, {1, 9, 1}, {2, 1, 2}, {3, 1, 3}, {4, 1, 4}, {5, 9, 5}, {6, 9, 0}};
    for (const auto& c : cases) {
        portrait.requestedFace = 9;
        desk->cursorKind = c.kind;
        desk->MouseDown(40, 40, 0, 1);
        desk->MouseUp(40, 40, 0, 1);
        EXPECT_EQ(portrait.requestedFace, c.reaction) << c.kind;
        EXPECT_EQ(desk->cursorKind, c.kindAfter) << c.kind;
    }
}

TEST_F(QstFieldMouseTest, AClickGoesToTheHoveredItemUnlessTheKindIsOne)
{
    AddRecord("desk/lamp", 10, 10, 100, SolidPicture(20, 20, 0xFFFFFFFFu));
    QstField* desk = MakeField(R"(<Field name="desk" mask="desk/"><Item name="lamp"><State name="normal"
        image="desk/lamp"><OnClick><Instant name="light" hint="4"/></OnClick></State></Item></Field>)");
    const auto [x, y] = At(*desk, 20, 20);
    desk->MouseMove(x, y);
    // Hovering the lamp, whose click action carries hint 4, sets the cursor kind to 4.
    EXPECT_EQ(desk->cursorKind, 4);
    ActionLog::Get().started.clear();
    // Any mouse button clicks alike.
    desk->MouseDown(x, y, 1, 1);
    desk->MouseUp(x, y, 1, 1);
    EXPECT_EQ(ActionLog::Get().started.size(), 1u);
    // One click started one action and asked for face 1, matching kind 4 in the table above.
    EXPECT_EQ(portrait.requestedFace, 1);

    desk->cursorKind = 1;
    // With kind 1 the press already starts nothing, so the count stays at the one from before.
    desk->MouseDown(x, y, 0, 1);
    EXPECT_EQ(ActionLog::Get().started.size(), 1u) << "kind 1 clicks nothing";
}

TEST_F(QstFieldMouseTest, HooksSeeOnlyTheContentOffTheButtons)
{
    UseStandardFrame();
    AddRecord("desk/back", 0, 0, 100, SolidPicture(100, 60, 0xFF000000u));
    // Built by hand so the desk is a HookField, in the same Load, LinkLayers, LoadImages, Show
    // order the screen fixture uses.
    auto* desk = new HookField(scene.get(), &picture);
    fields.emplace_back(desk);
    XmlElement element = Element(R"(<Field name="desk" mask="desk/"/>)");
    desk->Load(element, picture);
    desk->LinkLayers(picture);
    desk->LoadImages();
    desk->Show();
    const Rect content = desk->ContentRect();
    // The layers' bounds, one pixel wider and higher.
    EXPECT_EQ(content, Rect(20, 33, 101, 61));
    // The content spans x 20 to 120 and y 33 to 93 inclusive, from the left margin 20 and the top
    // margin 25 plus inset 8; (19, 33) and (121, 93) fall just outside and reach no hook.
    desk->MouseMove(20, 33);
    desk->MouseMove(19, 33);
    desk->MouseMove(120, 93);
    desk->MouseMove(121, 93);
    // The press and release at (50, 50) yield a move to that point and then one click with button
    // 2 and click count 2; the pair at (50, 200) lies below the content and yields nothing.
    desk->MouseDown(50, 50, 2, 2);
    desk->MouseUp(50, 50, 2, 2);
    desk->MouseDown(50, 200, 0, 1);
    desk->MouseUp(50, 200, 0, 1);
    EXPECT_EQ(desk->hooks, (std::vector<std::string>{"move 20,33", "move 120,93", "move 50,50", "click 50,50 2 2"}));

    // A plate over the content takes the mouse on its pixels.
    desk->hooks.clear();
    QstFieldButton& close = *desk->buttons[0];
    // Moving the close button down to y 80 lays it over the content, so a point on its picture
    // goes to the button instead of the move hook.
    close.y = 80;
    desk->MouseMove(close.x + 1, 81);
    EXPECT_TRUE(desk->hooks.empty());
    desk->MouseLeave();
    EXPECT_EQ(desk->hooks, std::vector<std::string>{"leave"});
    // Leaving reports leave to the hook and resets the cursor kind to 0.
    EXPECT_EQ(desk->cursorKind, 0);
}

// Items "key" (in the pool) and "door" in this desk; the key's use on the
// closed door runs a group the test names.
class QstFieldDropTest : public QstFieldMouseTest {
protected:
    // The back covers the whole 200 x 200 picture at depth 100, and the door at (100, 100) and the
    // key at (10, 10) sit above it at 200. The key is added to the pool and its drag is started
    // before returning, so each test begins mid-drag.
    QstField* DropField(const std::string& use)
    {
        AddRecord("desk/back", 0, 0, 100, SolidPicture(200, 200, 0xFF000000u));
        AddRecord("desk/door", 100, 100, 200, SolidPicture(20, 20, 0xFFFFFFFFu));
        AddRecord("desk/key", 10, 10, 200, SolidPicture(10, 10, 0xFFFFFFFFu));
        QstField* desk = MakeField(R"(<Field name="desk" mask="desk/">
            <Item name="door" start_state="closed"><State name="closed" image="desk/door"/></Item>
            <Item name="key" start_state="normal"><State name="normal" image="desk/key">
            <OnUse target_item="door" target_item_state="closed">)" +
                                   use + R"(</OnUse></State></Item></Field>)");
        pool.AddItem(Item("key"), "normal", "", nullptr, true, nullptr, nullptr);
        pool.StartDrag(Item("key"));
        return desk;
    }
    // A full move, press and release at one picture point, which is how a drop happens in these
    // tests.
    void DropAt(QstField& desk, int pictureX, int pictureY)
    {
        const auto [x, y] = At(desk, pictureX, pictureY);
        desk.MouseMove(x, y);
        desk.MouseDown(x, y, 0, 1);
        desk.MouseUp(x, y, 0, 1);
    }
};

TEST_F(QstFieldDropTest, ADropOnAPlainLayerEndsTheDragUnused)
{
    QstField* desk = DropField(R"(<Instant name="open"/>)");
    // (150, 50) hits the back layer and not the door, so the drag ends unused and the portrait is
    // asked for face 2.
    DropAt(*desk, 150, 50);
    EXPECT_EQ(pool.GetDraggedItem(), nullptr);
    EXPECT_EQ(portrait.requestedFace, 2);
}

TEST_F(QstFieldDropTest, ADropThatStartsALastingGroupEndsTheDragUsed)
{
    QstField* desk = DropField(R"(<Timed name="open" time="1"/>)");
    ActionLog::Get().started.clear();
    // (110, 110) lies on the door, whose closed state matches the use; the timed group starts one
    // action, the drag ends and face 3 is asked for.
    DropAt(*desk, 110, 110);
    EXPECT_EQ(ActionLog::Get().started.size(), 1u);
    EXPECT_EQ(pool.GetDraggedItem(), nullptr);
    EXPECT_EQ(portrait.requestedFace, 3);
}

// A group that does something a hint can name but leaves nothing running.
class NothingLastingData : public QuestTest::TestActionData {
public:
    using TestActionData::TestActionData;
    QstAction* CreateAction(QstActionContext*, QstItem*, const QstGroupMaker&) override { return nullptr; }
};

TEST_F(QstFieldDropTest, AUseThatLeavesNothingRunningKeepsTheItemWhileATargetShows)
{
    // Registered first, it takes the name of the key's use group.
    scene->AddActionsGroup(new NothingLastingData("key.normal_OnUse00"));
    QstField* desk = DropField(R"(<Instant name="open"/>)");
    // The use group exists but creates a null action, so nothing runs: the key stays dragged, yet
    // face 3 is still asked for.
    DropAt(*desk, 110, 110);
    EXPECT_EQ(pool.GetDraggedItem(), Item("key")) << "kept in hand";
    EXPECT_EQ(portrait.requestedFace, 3);

    // Once the item is no entry of the pool any more the drag ends, used.
    pool.RemoveItem(Item("key"));
    // Zeroed so that the second expectation of 3 shows the face is asked for again.
    portrait.requestedFace = 0;
    DropAt(*desk, 110, 110);
    EXPECT_EQ(pool.GetDraggedItem(), nullptr);
    EXPECT_EQ(portrait.requestedFace, 3);
}

TEST_F(QstFieldDropTest, ShowsUseTargetOneTable)
{
    QstField* desk = DropField(R"(<Instant name="open"/>)");
    QstField* other = MakeField(R"(<Field name="shelf" mask="shelf/"/>)");
    const struct {
        QstUseTarget target;
        QstField* desk;
        bool shows;
    } cases[] = {
        {{"hall:door", "closed", "", false}, desk, true}, {{"door", "", "", false}, desk, true},
        {{"hall:door", "open", "", false}, desk, false},  {{"cellar:door", "", "", false}, desk, false},
        {{"hall:nothing", "", "", false}, desk, false},   {{"hall:door", "", "", false}, other, false},
    };
    // A bare item name or a "hall:" prefix matches this desk's door, and an empty state matches
    // any state; a wrong state, a "cellar:" prefix, an unknown item or asking the other field each
    // give false.
    for (const auto& c : cases)
        EXPECT_EQ(c.desk->ShowsUseTarget({c.target}), c.shows)
            << c.target.targetItem << " " << c.target.targetItemState;

    // The door's one layer in its closed state; disabling it, or hiding it, stops the field
    // showing the target.
    QstFieldLayer* door = State("door", "closed")->layers.at(0);
    door->SetEnabled(true, false);
    EXPECT_FALSE(desk->ShowsUseTarget({{"hall:door", "", "", false}})) << "disabled";
    door->SetEnabled(true, true);
    door->SetVisible(true, false);
    EXPECT_FALSE(desk->ShowsUseTarget({{"hall:door", "", "", false}})) << "hidden";
}

} // namespace
