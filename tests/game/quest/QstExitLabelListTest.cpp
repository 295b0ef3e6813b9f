/*
 * Tests the labels a field shows over item states that lead to another scene. It checks which
 * states count as exits and the label's scene text. It checks the hit test against a circle around
 * the exit picture, and the fade in and out of hovered or shown labels. It also checks that a
 * click on a hovered label runs the state's click actions. Fields are built from FieldFixture
 * records and XML.
 */
#include "tests/game/quest/FieldTestSupport.h"

#include "game/app/GlobalResources.h"
#include "game/quest/QstExitLabelList.h"
#include "game/quest/QstImageLayer.h"
#include "game/quest/QstImageLayerData.h"
#include "game/quest/QstLayer.h"
#include "game/quest/QstLayerData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Tandry;
using QuestTest::ActionLog;
using QuestTest::FieldFixture;
using QuestTest::SolidPicture;

class QstExitLabelListTest : public FieldFixture {
protected:
    // A desk with the item "door", whose state "normal" leads to the cellar
    // (its picture at (100, 100), 30 x 40, its exit picture the same record).
    QstField* DoorField(const char* exit = R"( exit="desk/door_glow")")
    {
        AddRecord("desk/door", 100, 100, 100, SolidPicture(30, 40, 0xFF808080u));
        AddRecord("desk/door_glow", 100, 100, 200, SolidPicture(30, 40, 0xFFFFFF00u));
        AddRecord("desk/back", 0, 0, 50, SolidPicture(300, 300, 0xFF000000u));
        // The exit argument is spliced into the State tag, so a caller can pass another attribute
        // string or an empty one.
        const std::string xml = std::string(R"(<Field name="desk" mask="desk/"><Item name="door">
            <State name="normal" image="desk/door")") + exit + R"(><OnClick><Instant name="go" hint="1"
            scene_target="scene_cellar"/></OnClick></State></Item></Field>)";
        QstField* desk = MakeField(xml);
        return desk;
    }
};

TEST_F(QstExitLabelListTest, AnExitGetsALabelWithItsSceneText)
{
    QstField* desk = DoorField();
    std::vector<QstExitLabelList::Exit> exits;
    desk->CollectExits(exits);
    ASSERT_EQ(exits.size(), 1u) << "the picture and the exit layer are one exit";
    EXPECT_EQ(exits[0].first, State("door", "normal"));
    EXPECT_EQ(exits[0].second, "scene_cellar");
    // One update builds the labels from the collected exits. A new label starts fully transparent
    // and live.
    desk->UpdateField(0.01f);
    ASSERT_EQ(desk->exitLabels.labels.size(), 1u);
    const QstExitLabel& label = desk->exitLabels.labels.front();
    EXPECT_EQ(label.text, L"Cellar");
    EXPECT_EQ(label.alpha, 0.0f);
    EXPECT_TRUE(label.live);
}

TEST_F(QstExitLabelListTest, TheCircleGoesThroughTheRectanglesCorners)
{
    QstItem door(nullptr, "door");
    QstItemState state(&door);
    auto* data = new QstImageLayerData;
    data->width = 30.0f;
    data->height = 40.0f;
    QstFieldItemLayer exit(new QstImageLayer(data), &state);
    state.exitLayer = &exit;
    QstExitLabelList list;
    // The exit rectangle is 30 x 40 at the origin, so its centre is (15, 20) and the circle
    // through its corners has radius 25. (40, 20) lies exactly 25 away and (41, 20) lies outside.
    // (15, -5) lies 25 above the centre and (15, -6) lies beyond.
    list.Sync({{&state, "scene_cellar"}});
    EXPECT_TRUE(list.HitTest(40, 20));
    EXPECT_FALSE(list.HitTest(41, 20));
    EXPECT_TRUE(list.HitTest(15, -5));
    EXPECT_FALSE(list.HitTest(15, -6));
    // Hit tests alone do not mark the label as hovered.
    EXPECT_FALSE(list.labels.front().hovered);
}

TEST_F(QstExitLabelListTest, AHoveredLabelFadesInIn34UpdatesAndGoesOnceFadedOut)
{
    QstItem door(nullptr, "door");
    QstItemState state(&door);
    QstExitLabelList list;
    list.Sync({{&state, "scene_cellar"}});
    QstExitLabel& label = list.labels.front();
    label.hovered = true;
    // Alpha rises by 0.03 for each 0.01 s update, the step checked below. So 33 updates reach only
    // 0.99, and the 34th clamps alpha to 1.
    for (int update = 1; update <= 33; ++update)
        list.Update(0.01f);
    EXPECT_NE(label.alpha, 1.0f);
    list.Update(0.01f);
    EXPECT_EQ(label.alpha, 1.0f);
    EXPECT_EQ(label.hover, 1.0f);

    label.hovered = false;
    list.Update(0.01f);
    EXPECT_EQ(list.labels.size(), 1u);
    // A label that is no longer hovered is removed once it has faded to zero. The cap of 40
    // updates bounds the loop if the label never goes.
    for (int update = 0; update < 40 && !list.labels.empty(); ++update)
        list.Update(0.01f);
    EXPECT_TRUE(list.labels.empty());

    // Over one exit every live label shows; one no longer an exit fades out.
    QstItemState other(&door);
    // Syncing with a second state adds a label for it. With showAll set, both labels fade in by
    // one step in the next update.
    list.Sync({{&state, "scene_cellar"}, {&other, "movie_end"}});
    list.showAll = true;
    list.Update(0.01f);
    ASSERT_EQ(list.labels.size(), 2u);
    EXPECT_FLOAT_EQ(list.labels.front().alpha, 0.03f);
    EXPECT_FLOAT_EQ(list.labels.back().alpha, 0.03f);
    // When the other exit is dropped, its label stays but is marked not live. It falls from 0.03
    // to zero in one update and leaves the list in the next.
    list.Sync({{&state, "scene_cellar"}});
    EXPECT_FALSE(list.labels.back().live);
    list.Update(0.01f);
    EXPECT_FLOAT_EQ(list.labels.back().alpha, 0.0f);
    list.Update(0.01f);
    EXPECT_EQ(list.labels.size(), 1u);
}

TEST_F(QstExitLabelListTest, AClickOnAHoveredLabelRunsTheStatesClick)
{
    QstField* desk = DoorField();
    desk->UpdateField(0.01f);
    ActionLog::Get().started.clear();
    // The door stands at (100, 100) of the picture; the desk moved it by its margins.
    const FloatRect rect = State("door", "normal")->exitLayer->GetRect();
    // Aims at the middle of the 30 x 40 exit rectangle, 15 right of and 20 below its corner.
    const int x = static_cast<int>(rect.x) + 15;
    const int y = static_cast<int>(rect.y) + 20;
    EXPECT_TRUE(desk->exitLabels.HitTest(x, y));
    // ClickHovered acts on the hover that HitTest set, and it starts the state's single OnClick
    // action once.
    EXPECT_TRUE(desk->exitLabels.ClickHovered());
    EXPECT_EQ(ActionLog::Get().started.size(), 1u);
    // After ClearHover no label is hovered, so a click finds nothing and showAll stays off.
    desk->exitLabels.ClearHover();
    EXPECT_FALSE(desk->exitLabels.ClickHovered());
    EXPECT_FALSE(desk->exitLabels.showAll);
}

} // namespace
