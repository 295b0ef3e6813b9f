/*
 * Tests the list of exit labels a close-up field keeps for item states whose click leads to
 * another scene. The field collects its exits as pairs of state and scene key; Sync turns them
 * into labels, and Update fades each label in or out, dropping it once it has faded out. HitTest
 * checks a circle around the state's exit picture, and ClickHovered runs the state's click group.
 * The second fixture draws a single synced label into an 800 x 800 canvas and reads its pixels to
 * check the enlarged picture, where the text stands, the door fallback and the shadow colour.
 */
#include "tests/game/quest/field/FieldTestSupport.h"

#include "game/app/GlobalResources.h"
#include "game/app/ShellConstants.h"
#include "game/quest/field/QstExitLabelList.h"
#include "game/quest/layers/QstImageLayer.h"
#include "game/quest/layers/QstImageLayerData.h"
#include "game/quest/layers/QstLayer.h"
#include "game/quest/layers/QstLayerData.h"

#include "graphics/display/DDImage.h"
#include "platform/fonts/BoxTextService.h"
#include "platform/fonts/TextService.h"
#include "widgets/SysFont.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Tandry;
using QuestTest::ActionLog;
using QuestTest::FieldFixture;
using QuestTest::SolidPicture;

class QstExitLabelListTest : public FieldFixture {
protected:
    // A desk with the item "door", whose state "normal" leads to the cellar
    // (its picture at (100, 100), 30 x 40, its exit picture the same record),
    // and the items besides.
    QstField* DoorField(const char* exit = R"( exit="desk/door_glow")", const std::string& besides = "")
    {
        // The glow record serves as the door state's exit picture through the exit attribute
        // passed in.
        AddRecord("desk/door", 100, 100, 100, SolidPicture(30, 40, 0xFF808080u));
        AddRecord("desk/door_glow", 100, 100, 200, SolidPicture(30, 40, 0xFFFFFF00u));
        AddRecord("desk/back", 0, 0, 50, SolidPicture(300, 300, 0xFF000000u));
        // The door's click runs one Instant whose scene_target is the key scene_cellar, which
        // WriteTexts maps to "Cellar"; the exit argument is spliced in as an attribute.
        const std::string xml = std::string(R"(<Field name="desk" mask="desk/"><Item name="door">
            <State name="normal" image="desk/door")") + exit + R"(><OnClick><Instant name="go" hint="1"
            scene_target="scene_cellar"/></OnClick></State></Item>)" + besides + "</Field>";
        QstField* desk = MakeField(xml);
        return desk;
    }
};

TEST_F(QstExitLabelListTest, AnExitGetsALabelWithItsSceneText)
{
    QstField* desk = DoorField();
    std::vector<QstExitLabelList::Exit> exits;
    // CollectExits pairs each state with the scene target that its click group reports.
    desk->CollectExits(exits);
    ASSERT_EQ(exits.size(), 1u) << "the picture and the exit layer are one exit";
    EXPECT_EQ(exits[0].first, State("door", "normal"));
    EXPECT_EQ(exits[0].second, "scene_cellar");
    // Labels are made by the update, not by CollectExits; a new label starts live and at alpha 0.
    desk->UpdateField(0.01f);
    ASSERT_EQ(desk->exitLabels.labels.size(), 1u);
    const QstExitLabel& label = desk->exitLabels.labels.front();
    EXPECT_EQ(label.text, L"Cellar");
    EXPECT_EQ(label.alpha, 0.0f);
    EXPECT_TRUE(label.live);
}

TEST_F(QstExitLabelListTest, TheCircleGoesThroughTheRectanglesCorners)
{
    // A bare state whose exit layer has not been moved, so its rectangle is 30 x 40 at the origin.
    QstItem door(nullptr, "door");
    QstItemState state(&door);
    auto* data = new QstImageLayerData;
    data->width = 30.0f;
    data->height = 40.0f;
    QstFieldItemLayer exit(new QstImageLayer(data), &state);
    state.exitLayer = &exit;
    QstExitLabelList list;
    list.Sync({{&state, "scene_cellar"}});
    // The circle is centred at (15, 20) with a radius equal to half the diagonal, sqrt(15^2 +
    // 20^2) = 25: (40, 20) lies 25 away and is inside, (41, 20) lies 26 away and is outside, and
    // the same holds at (15, -5) and (15, -6).
    EXPECT_TRUE(list.HitTest(40, 20));
    EXPECT_FALSE(list.HitTest(41, 20));
    EXPECT_TRUE(list.HitTest(15, -5));
    EXPECT_FALSE(list.HitTest(15, -6));
    // A hit test alone does not mark the label hovered.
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
    // A hovered label gains 0.03 alpha per 0.01-second update, and after 33 updates it is at 0.99;
    // the 34th reaches 1, and alpha stays there.
    for (int update = 1; update <= 33; ++update)
        list.Update(0.01f);
    EXPECT_NE(label.alpha, 1.0f);
    list.Update(0.01f);
    EXPECT_EQ(label.alpha, 1.0f);
    EXPECT_EQ(label.hover, 1.0f);

    label.hovered = false;
    list.Update(0.01f);
    // One update after losing hover the label is only fading, so it is still in the list.
    EXPECT_EQ(list.labels.size(), 1u);
    for (int update = 0; update < 40 && !list.labels.empty(); ++update)
        list.Update(0.01f);
    EXPECT_TRUE(list.labels.empty());

    // Over one exit every live label shows; one no longer an exit fades out.
    QstItemState other(&door);
    // The new state's label is added after the one already in the list.
    list.Sync({{&state, "scene_cellar"}, {&other, "movie_end"}});
    list.showAll = true;
    list.Update(0.01f);
    ASSERT_EQ(list.labels.size(), 2u);
    // With showAll set, both labels gain the same 0.03 in one update.
    EXPECT_FLOAT_EQ(list.labels.front().alpha, 0.03f);
    EXPECT_FLOAT_EQ(list.labels.back().alpha, 0.03f);
    list.Sync({{&state, "scene_cellar"}});
    // Sync marks a label whose state is no longer an exit as not live, but keeps it in the list.
    EXPECT_FALSE(list.labels.back().live);
    list.Update(0.01f);
    EXPECT_FLOAT_EQ(list.labels.back().alpha, 0.0f);
    // The update after its alpha reaches 0 removes the label.
    list.Update(0.01f);
    EXPECT_EQ(list.labels.size(), 1u);
}

TEST_F(QstExitLabelListTest, AClickOnAHoveredLabelRunsTheStatesClick)
{
    QstField* desk = DoorField();
    desk->UpdateField(0.01f);
    // The start logged during layout is cleared, so only the click's start is counted.
    ActionLog::Get().started.clear();
    // The door stands at (100, 100) of the picture; the desk moved it by its margins.
    const FloatRect rect = State("door", "normal")->exitLayer->GetRect();
    const int x = static_cast<int>(rect.x) + 15;
    const int y = static_cast<int>(rect.y) + 20;
    // A hit at the centre of the exit rectangle makes the label hovered.
    EXPECT_TRUE(desk->exitLabels.HitTest(x, y));
    // Clicking runs the door state's OnClick, which logs one start, "go".
    EXPECT_TRUE(desk->exitLabels.ClickHovered());
    EXPECT_EQ(ActionLog::Get().started.size(), 1u);
    desk->exitLabels.ClearHover();
    EXPECT_FALSE(desk->exitLabels.ClickHovered());
    EXPECT_FALSE(desk->exitLabels.showAll);
}

// A chest beside the door reaches into the door's circle: coming from it,
// the pointer on the door shows the way out, as a click there leaves; once
// the label is no longer an exit, the kind stays while it fades.
TEST_F(QstExitLabelListTest, InALiveLabelsCircleTheKindIsTheExitsWhereverThePointerCameFrom)
{
    // The chest stands 2 pixels right of the door; its centre is 22 right of and 15 above the
    // door's centre, which is sqrt(484 + 225), about 26.6, from it, just beyond the radius of 25.
    AddRecord("desk/chest", 132, 100, 150, SolidPicture(10, 10, 0xFF806040u));
    QstField* desk = DoorField(R"( exit="desk/door_glow")", R"(<Item name="chest"><State name="normal"
        image="desk/chest"><OnClick><Instant name="look" hint="6"/></OnClick></State></Item>)");
    desk->UpdateField(0.01f);
    const FloatRect door = State("door", "normal")->exitLayer->GetRect();
    const FloatRect chest = State("chest", "normal")->layers.front()->GetRect();
    const int chestX = static_cast<int>(chest.x) + 5;
    const int chestY = static_cast<int>(chest.y) + 5;
    const int doorX = static_cast<int>(door.x) + 15;
    const int doorY = static_cast<int>(door.y) + 20;
    ASSERT_FALSE(desk->exitLabels.HitTest(chestX, chestY)) << "the chest's middle lies outside the circle";

    desk->MouseMove(chestX, chestY);
    // The cursor kind takes the value of the hint attribute of the item under the pointer.
    EXPECT_EQ(desk->cursorKind, 6);
    desk->MouseMove(doorX, doorY);
    EXPECT_EQ(desk->cursorKind, 1);

    desk->MouseMove(chestX, chestY);
    // With no exits the door label is no longer live, but it stays in the list while it fades.
    desk->exitLabels.Sync({});
    desk->MouseMove(doorX, doorY);
    EXPECT_EQ(desk->cursorKind, 6);
}

} // namespace

namespace {

using namespace Tandry;

// Labels drawn with box fonts on FONT_TEXT_BOLD into a transparent canvas.
class QstExitLabelDrawTest : public QuestTest::LayerFixture {
protected:
    void SetUp() override
    {
        LayerFixture::SetUp();
        // A box text service draws each glyph as a filled cell, so the positions of the text
        // pixels are predictable.
        Platform::InstallTextService(std::make_unique<Platform::BoxTextService>());
        font = std::make_unique<SysFont>("Arial Unicode MS", 10, 0);
        FONT_TEXT_BOLD = font.get();
        const std::vector<uint32_t> pixels(48 * 48, 0xFF3366CCu);
        // A solid 48 x 48 picture as the door cursor image, used when a state has no exit picture.
        door.SetBits(pixels.data(), 48, 48, true);
        IMAGE_CURSOR_DOOR = &door;
    }
    void TearDown() override
    {
        ResetGlobalResources();
        font.reset();
        Platform::ResetTextService();
        LayerFixture::TearDown();
    }

    // A state whose exit picture (solid, 30 x 40) stands at (x, y), or whose
    // only picture does when withExit is false.
    QstItemState* State(float x, float y, bool withExit)
    {
        // States and layers are kept by the fixture so that they outlive every label list built on
        // them.
        states.push_back(std::make_unique<QstItemState>(&item));
        auto* data = new QstImageLayerData;
        data->image = new DDImage();
        const std::vector<uint32_t> pixels(30 * 40, 0xFF00FF00u);
        data->image->SetBits(pixels.data(), 30, 40, true);
        data->width = 30.0f;
        data->height = 40.0f;
        data->loaded = true;
        layers.push_back(std::make_unique<QstFieldItemLayer>(new QstImageLayer(data), states.back().get()));
        layers.back()->layer->x = x;
        layers.back()->layer->y = y;
        states.back()->layers.push_back(layers.back().get());
        if (withExit)
            states.back()->exitLayer = layers.back().get();
        return states.back().get();
    }

    // Draws one label of the state into an 800 x 800 canvas.
    std::unique_ptr<MemoryImage> Draw(QstItemState* state, float alpha = 1.0f, float hover = 0.0f)
    {
        QstExitLabelList list;
        list.Sync({{state, "scene_cellar"}});
        // Text, alpha and hover are set by hand, so no update or language table is needed.
        list.labels.front().text = L"Cellar";
        list.labels.front().alpha = alpha;
        list.labels.front().hover = hover;
        auto canvas = std::make_unique<MemoryImage>();
        canvas->Create(800, 800);
        Graphics g(canvas.get());
        // White at full alpha, so the label's own alpha alone scales what is drawn, which the
        // shadow test relies on.
        g.SetColor(Color::White);
        list.Draw(&g);
        return canvas;
    }

    // The top-left corner of the text's light pixels below the row from.
    static std::pair<int, int> TextCorner(MemoryImage& canvas, int from)
    {
        // 800 in either coordinate means no light pixel was found below the starting row.
        int left = 800;
        int top = 800;
        for (int y = from; y < 800; ++y)
            for (int x = 0; x < 800; ++x)
                if ((canvas.GetPixel(x, y) & 0xFFFFFFu) == (UiLightColor.Packed() & 0xFFFFFFu)) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                }
        return {left, top};
    }

    std::unique_ptr<SysFont> font;
    MemoryImage door{nullptr};
    QstItem item{nullptr, "door"};
    std::vector<std::unique_ptr<QstItemState>> states;
    std::vector<std::unique_ptr<QstFieldItemLayer>> layers;
};

TEST_F(QstExitLabelDrawTest, TheExitPictureIsRedrawnEnlargedAboutItsCentre)
{
    QstItemState* state = State(100.0f, 100.0f, true);
    // 1.1 times 30 wide about x 115: 98.5 to 131.5.
    auto plain = Draw(state);
    // The canvas starts fully transparent, so any non-zero alpha marks a drawn pixel.
    EXPECT_NE(plain->GetPixel(99, 120) >> 24, 0u);
    EXPECT_NE(plain->GetPixel(130, 120) >> 24, 0u);
    EXPECT_EQ(plain->GetPixel(97, 120) >> 24, 0u);
    EXPECT_EQ(plain->GetPixel(132, 120) >> 24, 0u);
    // Fully hovered, 1.2 times: 97 to 133.
    auto hovered = Draw(state, 1.0f, 1.0f);
    EXPECT_NE(hovered->GetPixel(97, 120) >> 24, 0u);
    EXPECT_EQ(hovered->GetPixel(95, 120) >> 24, 0u);
}

TEST_F(QstExitLabelDrawTest, TheTextStandsUnderThePictureOrAboveItLowOnTheScreen)
{
    auto under = Draw(State(100.0f, 100.0f, true));
    const auto [left, top] = TextCorner(*under, 135);
    ASSERT_LT(top, 800);
    // The picture ends at 100 + 40 = 140.
    EXPECT_GT(top, 140) << "under the picture's bottom";
    // Centred on x 115; a box glyph leaves one pixel of its cell free.
    Graphics measure;
    measure.SetFont(font.get());
    const int textLeft = 115 - measure.GetStringWidth(L"Cellar") / 2;
    EXPECT_GE(left, textLeft);
    EXPECT_LE(left, textLeft + 1);

    // Bottom at 720, below 700: 20 pixels plus the ascent above the top.
    auto above = Draw(State(100.0f, 680.0f, true));
    const auto [aboveLeft, aboveTop] = TextCorner(*above, 0);
    // Moving the label up does not change the horizontal centring.
    EXPECT_EQ(aboveLeft, left);
    // The text goes above once the picture's bottom, 720, lies below 700; the difference is taken
    // against the case where the text stands under the picture's bottom at 140.
    EXPECT_EQ(aboveTop - top, (680 - font->GetAscent() - 20) - 140);
    EXPECT_LT(aboveTop, 680);
}

TEST_F(QstExitLabelDrawTest, WithoutExitPictureTheDoorStandsAtTheCentreOfTheBounds)
{
    auto exit = Draw(State(100.0f, 100.0f, true));
    const auto [exitLeft, exitTop] = TextCorner(*exit, 135);
    auto doorLabel = Draw(State(100.0f, 100.0f, false));
    // The door, 48 x 48, centred on (115, 120).
    EXPECT_EQ(doorLabel->GetPixel(91, 96) >> 24, 0xFFu);
    EXPECT_EQ(doorLabel->GetPixel(138, 143) >> 24, 0xFFu);
    EXPECT_EQ(doorLabel->GetPixel(90, 96) >> 24, 0u);
    EXPECT_EQ(doorLabel->GetPixel(91, 95) >> 24, 0u);
    const auto [doorLeft, doorTop] = TextCorner(*doorLabel, 145);
    EXPECT_EQ(doorLeft, exitLeft);
    // The door's bottom at 144 lies 4 pixels below the exit picture's bottom at 140, so the text
    // moves down by the same 4.
    EXPECT_EQ(doorTop - exitTop, (120 + 24) - 140) << "under the door";
}

TEST_F(QstExitLabelDrawTest, TheShadowCarriesTheDarkColourAtFortyPercentTimesTheLabels)
{
    QstItemState* state = State(100.0f, 100.0f, true);
    const auto [left, top] = TextCorner(*Draw(state), 135);
    ASSERT_LT(top, 800);
    // At full alpha and at half alpha the shadow must scale with the label's alpha.
    for (const float alpha : {1.0f, 0.5f}) {
        auto canvas = Draw(state, alpha);
        // Only the shadow drawn one pixel up and left reaches this pixel.
        const uint32_t shadow = canvas->GetPixel(left - 1, top - 1);
        const Color expected = Color::Multiply(UiDarkColor.WithAlpha(0.4f), Color::White.WithAlpha(alpha));
        // Each channel may be off by 1 to allow for rounding when the colours are blended.
        EXPECT_NEAR(static_cast<int>(shadow >> 24), expected.alpha, 1) << alpha;
        EXPECT_NEAR(static_cast<int>(shadow >> 16 & 0xFF), expected.red, 1) << alpha;
        EXPECT_NEAR(static_cast<int>(shadow >> 8 & 0xFF), expected.green, 1) << alpha;
        EXPECT_NEAR(static_cast<int>(shadow & 0xFF), expected.blue, 1) << alpha;
    }
}

} // namespace
