// The ordered assembly on fixture scenes over the scene host, played
// through the widget manager: wrong parts and edge touches sent home,
// silent returns during the cross-fade, a click in place, the win a second
// after the last part with the stages cross-fading, and the saved stage
// held to the stages there are.
#include "game/minigames/QstFieldGorelka.h"
#include "game/quest/scene/QstScene.h"
#include "game/quest/xml/XmlElement.h"
#include "graphics/context/Graphics.h"
#include "tests/game/minigames/MinigameFixture.h"
#include "tests/graphics/context/RecordingImage.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

namespace {

using MinigameTest::FixtureLayer;
using Tandry::Point;
using Tandry::QstFieldGorelka;
using Part = QstFieldGorelka::Part;

// Plays the ordered-assembly minigame the way a player would. WriteBurnHall lays out a bench,
// numbered stage pictures and numbered parts, each with a shadow. Open shows the field without its
// tutor, and DropAt presses, drags and releases a part through the game's widget manager, so hit
// testing decides what is grabbed. The tests then read the field's own state (currentStage,
// stageAlpha, winPending, each part's returning and enabled flags) along with the sounds Played()
// collected. Restores skip the widget path: the field is taken from the host's scene and given a
// Field element built with TinyXML.
class QstFieldGorelkaTest : public MinigameTest::MinigameFixture {
protected:
    // "burnhall": the bench at (100, 100); from its corner the stages (100
    // x 150) at (300, 100) and parts n (60 x 60) at (40, 100 n - 60), each
    // shadow 4 lower right.
    void WriteBurnHall(int partCount = 2, int stageCount = 3)
    {
        // The field of type gorelka has an OnWin group holding one bubble, which is why the win
        // test counts host->bubbles.
        const std::string xml = "<Scene ambient_sounds=\"study\">\n"
                                "  <Field name=\"main\" mask=\"main/\"/>\n"
                                "  <Field name=\"burner\" mask=\"burner/\" type=\"gorelka\">\n"
                                "    <OnWin><MsgBubble text=\"burner_won\"/></OnWin>\n"
                                "  </Field>\n"
                                "</Scene>\n";
        // The back fills the 1024 x 768 screen and the bench is 600 x 400 at (100, 100); in every
        // entry the width, height and colour follow the position.
        std::vector<FixtureLayer> layers = {
            {"main/back", 0, 0, 0, 1024, 768, 0xFF303030u},
            {"burner/bg", 100, 100, 10, 600, 400, 0xFF604020u},
        };
        // Stages are named from st_01, so stage k of the names is stages[k - 1] in the field; each
        // shadow has the stage's size, sits 4 right and 4 lower, and is named with a leading
        // underscore and a trailing _sh.
        for (int k = 1; k <= stageCount; ++k) {
            // The colour steps with k so the stages differ: k = 2 gives 0x804000 under the opaque
            // alpha byte.
            layers.push_back({"burner/gorelka/st_0" + std::to_string(k), 300, 100, 11, 100, 150,
                              0xFF000000u | (0x402000u * static_cast<uint32_t>(k))});
            layers.push_back({"burner/gorelka/_st_0" + std::to_string(k) + "_sh", 304, 104, 11, 100, 150,
                              0x60000000u});
        }
        // Part n's top is 100 n - 60, so part 1 starts at 40 and part 2 at 140: one 60-pixel
        // picture plus a 40-pixel gap apart.
        for (int n = 1; n <= partCount; ++n) {
            layers.push_back({"burner/parts/part_0" + std::to_string(n), 40, 100 * n - 60, 12, 60, 60,
                              0xFF000000u | (0x204080u * static_cast<uint32_t>(n))});
            layers.push_back({"burner/parts/_part_0" + std::to_string(n) + "_sh", 44, 100 * n - 56, 12, 60, 60,
                              0x60000000u});
        }
        WriteScene("burnhall", xml, layers);
    }
    QstFieldGorelka* Open() { return OpenWithoutTutor<QstFieldGorelka>("burnhall", "burner"); }
    // Matches the part's own index, which counts from 1 as the layer names do, not its position in
    // parts; nullptr when no part has that index.
    static Part* PartOf(QstFieldGorelka& burner, int index)
    {
        for (Part* part : burner.parts)
            if (part->index == index)
                return part;
        return nullptr;
    }
    // The part pressed on its picture and released with its corner at the
    // field point; a zero move is a click.
    void DropAt(Part& part, Point place)
    {
        // Sending the events to the widget manager rather than the part lets the manager decide
        // which widget the press lands on.
        Tandry::WidgetManager& manager = *started.Game().mWidgetManager;
        const Point at = part.GetAbsPos();
        // The grab is 30 pixels into the 60 x 60 picture, its middle. The mouse then moves by
        // place minus the part's corner, so the corner ends at place; a part at x 60 dropped at x
        // 320 moves the mouse 260 to the right.
        const Point from{at.x + 30, at.y + 30};
        const Point to{from.x + place.x - part.x, from.y + place.y - part.y};
        manager.MouseMove(from.x, from.y);
        manager.MouseDown(from.x, from.y, 1);
        // A zero offset skips the move and leaves a bare press and release, the click the
        // click-in-place test needs.
        if (to.x != from.x || to.y != from.y)
            manager.MouseMove(to.x, to.y);
        manager.MouseUp(to.x, to.y, 1);
    }
    static Point StagePlace(QstFieldGorelka& burner, int stage)
    {
        // Stage indices here count from 0, so stage 0 is the st_01 picture; its position is in the
        // same field coordinates as part.x.
        const Tandry::MinigameImage& image = *burner.stages[static_cast<size_t>(stage)].image;
        return {static_cast<int>(image.x), static_cast<int>(image.y)};
    }
    // Loop updates until the part is back home and draggable (or the limit).
    int UpdatesUntilHome(Part& part, int limit = 200)
    {
        int updates = 0;
        // Waits on both the returning flag and the x position, so the count covers the whole
        // flight; at the limit the limit itself is returned, which callers compare against 200.
        while ((part.returning || part.x != static_cast<int>(part.homeX)) && updates < limit) {
            Run(1);
            ++updates;
        }
        return updates;
    }
};

TEST_F(QstFieldGorelkaTest, TheLayoutStandsFromTheContentCornerAndTheGameHasNoSkip)
{
    WriteBurnHall();
    QstFieldGorelka* burner = Open();
    ASSERT_NE(burner, nullptr);
    EXPECT_TRUE(burner->Playable());
    EXPECT_FALSE(burner->skipShown);
    EXPECT_FALSE(burner->ClaimsHint());
    ASSERT_EQ(burner->parts.size(), 2u);
    ASSERT_EQ(burner->stages.size(), 3u);
    // The bench's corner is the content corner (20, top inset + 25).
    const Point content{20, burner->topInset + 25};
    Part* first = PartOf(*burner, 1);
    EXPECT_EQ(Point(first->x, first->y), Point(content.x + 40, content.y + 40));
    // 64 is the 60-pixel picture plus the shadow 4 further right.
    EXPECT_EQ(first->width, 64);
    EXPECT_EQ(StagePlace(*burner, 0), Point(content.x + 300, content.y + 100));
    const Point onScreen = first->GetAbsPos();
    // On screen the part is the bench's corner (100, 100) plus its own (40, 40).
    EXPECT_EQ(onScreen, Point(140, 140)) << "where the bench's corner puts it";
}

TEST_F(QstFieldGorelkaTest, AWrongPartFliesHomeEvenOverTheStageAndAnEdgeTouchIsNoFit)
{
    WriteBurnHall();
    QstFieldGorelka* burner = Open();
    ASSERT_NE(burner, nullptr);
    Part* second = PartOf(*burner, 2);
    // Part 2 is wrong while stage 0 waits for part 1, even when dropped squarely on the stage.
    DropAt(*second, StagePlace(*burner, 0));
    EXPECT_EQ(Played(), (std::vector<std::string>{"take_item", "wrong_item"}));
    EXPECT_TRUE(second->returning);
    EXPECT_LT(UpdatesUntilHome(*second), 200);
    EXPECT_EQ(burner->currentStage, 0);

    // Part 1's picture and shadow end exactly where the stage begins.
    Part* first = PartOf(*burner, 1);
    const Point stage = StagePlace(*burner, 0);
    // With width 64, x = stage.x - 64 makes the picture and shadow end exactly at stage.x,
    // touching but not overlapping, so the drop is wrong. One pixel further would overlap, but the
    // part is still flying home, so the press takes nothing.
    DropAt(*first, {stage.x - first->width, stage.y + 20});
    EXPECT_EQ(Played(), (std::vector<std::string>{"take_item", "wrong_item"}));
    EXPECT_TRUE(first->returning);
    EXPECT_EQ(burner->currentStage, 0);
    DropAt(*first, {stage.x - first->width + 1, stage.y + 20});
    EXPECT_TRUE(Played().empty()) << "still flying: not taken";
}

TEST_F(QstFieldGorelkaTest, ARightPartDroppedDuringTheCrossFadeFliesHomeSilently)
{
    // Three parts over four stages, so stage 1 is not the last; the right drop sets stageAlpha to
    // 0, the start of the cross-fade, which is still running ten updates later.
    WriteBurnHall(3, 4);
    QstFieldGorelka* burner = Open();
    ASSERT_NE(burner, nullptr);
    DropAt(*PartOf(*burner, 1), StagePlace(*burner, 0));
    EXPECT_EQ(Played(), (std::vector<std::string>{"take_item", "right_item"}));
    EXPECT_EQ(burner->currentStage, 1);
    EXPECT_EQ(burner->stageAlpha, 0.0f);
    Run(10);
    Part* second = PartOf(*burner, 2);
    // Part 2 is right for stage 1, yet during the fade it gets only take_item and flies home, and
    // currentStage stays where it was.
    DropAt(*second, StagePlace(*burner, 1));
    EXPECT_EQ(Played(), std::vector<std::string>{"take_item"});
    EXPECT_TRUE(second->returning);
    EXPECT_EQ(burner->currentStage, 1);
}

TEST_F(QstFieldGorelkaTest, AClickInPlaceIsATakeAndADropThatEndsOnTheNextUpdate)
{
    WriteBurnHall();
    QstFieldGorelka* burner = Open();
    ASSERT_NE(burner, nullptr);
    Part* second = PartOf(*burner, 2);
    // Dropped where it lies, this is a zero move, a click. Part 2 is wrong, so it is marked
    // returning; already home, it is done and enabled again after a single update.
    DropAt(*second, {second->x, second->y});
    EXPECT_EQ(Played(), (std::vector<std::string>{"take_item", "wrong_item"}));
    EXPECT_TRUE(second->returning);
    Run(1);
    EXPECT_FALSE(second->returning);
    EXPECT_TRUE(second->enabled);

    // The next part clicked where it overlaps the stage fits.
    Part* first = PartOf(*burner, 1);
    DropAt(*first, StagePlace(*burner, 0));
    // 120 updates let part 1's fade finish; clicking the placed part afterwards plays nothing.
    Run(120);
    Played();
    DropAt(*first, {first->x, first->y});
    EXPECT_TRUE(Played().empty()) << "a used part is not taken again";
}

TEST_F(QstFieldGorelkaTest, TheGameIsWonOneSecondAfterTheLastPartWhileTheStagesCrossFade)
{
    WriteBurnHall();
    QstFieldGorelka* burner = Open();
    ASSERT_NE(burner, nullptr);
    Part* first = PartOf(*burner, 1);
    DropAt(*first, StagePlace(*burner, 0));
    EXPECT_FALSE(burner->winPending);
    // After 110 updates the fade is over; at the hundred updates a second these tests count, it
    // lasts about a second.
    Run(110);
    EXPECT_EQ(burner->stageAlpha, 1.0f);
    EXPECT_EQ(first->mainAlpha, 0.0f) << "the placed part has faded out";
    DropAt(*PartOf(*burner, 2), StagePlace(*burner, 1));
    EXPECT_EQ(Played(), (std::vector<std::string>{"take_item", "right_item", "take_item", "right_item"}));
    EXPECT_TRUE(burner->winPending);
    Run(50);
    // Fifty updates into the last fade, stageAlpha is one half.
    EXPECT_NEAR(burner->stageAlpha, 0.5f, 1e-4f);

    // Half a second in, the new stage and the one before at alpha one half.
    Tandry::RecordingImage recording(1024, 768);
    {
        Tandry::Graphics g(&recording);
        burner->Draw(&g);
    }
    // Keeps, in drawing order, each draw whose source is stage 1's or stage 2's shadow or picture,
    // together with the alpha it was drawn at.
    std::vector<std::pair<Tandry::Image*, int>> stageDraws;
    for (const Tandry::SlotCall& call : recording.calls)
        for (size_t k = 1; k <= 2; ++k)
            for (const Tandry::MinigameImage* record : {burner->stages[k].shadow, burner->stages[k].image})
                if (call.src == record->image)
                    stageDraws.emplace_back(call.src, call.color.alpha);
    // The new stage is drawn before the old one, each shadow before its picture, all at 127, half
    // of 255; the tolerance of one covers rounding either way.
    const std::vector<std::pair<Tandry::Image*, int>> expected = {
        {burner->stages[2].shadow->image, 127},
        {burner->stages[2].image->image, 127},
        {burner->stages[1].shadow->image, 127},
        {burner->stages[1].image->image, 127},
    };
    ASSERT_EQ(stageDraws.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(stageDraws[i].first, expected[i].first) << i;
        EXPECT_NEAR(stageDraws[i].second, expected[i].second, 1) << i;
    }

    int updates = 0;
    while (!burner->won && updates < 200) {
        Run(1);
        ++updates;
    }
    // One second from the drop, give or take the update that lands on 1.
    EXPECT_NEAR(50 + updates, 100, 2);
    Run(2);
    EXPECT_EQ(host->bubbles.size(), 1u) << "the win group's bubble";
}

TEST_F(QstFieldGorelkaTest, ASavedStageHidesItsPartsAndIsHeldToTheStagesThereAre)
{
    struct RestoreCase {
        const char* stage;
        int currentStage;
        int placedParts;
    };
    // cur_ind 3 and 40 lie past the last of three stages and are held to 2, and -1 is held to 0.
    // cur_part "x" is no number, so stageAlpha comes back as 1. Each case expects as many hidden
    // parts as its stage index.
    const RestoreCase cases[] = {
        {"2", 2, 2}, {"-1", 0, 0}, {"3", 2, 2}, {"40", 2, 2}, {"1", 1, 1},
    };
    for (const RestoreCase& c : cases) {
        SCOPED_TRACE(c.stage);
        WriteBurnHall();
        OpenHost("burnhall");
        // The field is taken from the host's scene without opening the game, and LoadMinigameState
        // is called on it directly.
        auto* burner = dynamic_cast<QstFieldGorelka*>(host->scene->FindField("burner"));
        ASSERT_NE(burner, nullptr);
        TiXmlDocument document;
        document.Parse((std::string("<Field cur_ind=\"") + c.stage + "\" cur_part=\"x\" is_win=\"0\"/>").c_str());
        Tandry::XmlElement element = Tandry::XmlElement::MakeRoot({nullptr, &QuietReport}, document.RootElement());
        bool gameStarted = false;
        EXPECT_TRUE(burner->LoadMinigameState(element, &gameStarted));
        EXPECT_TRUE(gameStarted);
        EXPECT_EQ(burner->currentStage, c.currentStage);
        EXPECT_EQ(burner->stageAlpha, 1.0f) << "a fade that is no number is no fade";
        int placed = 0;
        for (Part* part : burner->parts)
            if (part->inDevice) {
                ++placed;
                EXPECT_EQ(part->mainAlpha, 0.0f) << "hidden at once";
                EXPECT_FALSE(part->enabled);
            }
        EXPECT_EQ(placed, c.placedParts);
        // Drawing and one update must run on the restored state; ForgetScenes then drops the scene
        // so the next case starts from a fresh write.
        Tandry::RecordingImage recording(1024, 768);
        Tandry::Graphics g(&recording);
        burner->Draw(&g);
        burner->UpdateField(0.01f);
        ForgetScenes();
    }
}

TEST_F(QstFieldGorelkaTest, WithoutStagesTheGameIsInertAndRestoresWithoutACrash)
{
    // With no stage pictures there are no parts either, and the field is not playable.
    WriteBurnHall(2, 0);
    OpenHost("burnhall");
    auto* burner = dynamic_cast<QstFieldGorelka*>(host->scene->FindField("burner"));
    ASSERT_NE(burner, nullptr);
    EXPECT_FALSE(burner->Playable());
    EXPECT_TRUE(burner->parts.empty());
    TiXmlDocument document;
    // Even is_win 1 with a cur_ind past the stages loads with true; the game still never wins in
    // 150 updates, and Draw puts up a message box.
    document.Parse("<Field cur_ind=\"1\" cur_part=\"0.5\" is_win=\"1\"/>");
    Tandry::XmlElement element = Tandry::XmlElement::MakeRoot({nullptr, &QuietReport}, document.RootElement());
    bool gameStarted = false;
    EXPECT_TRUE(burner->LoadMinigameState(element, &gameStarted));
    burner->tutorDialog = false;
    OpenGame<QstFieldGorelka>("burner");
    Run(150);
    EXPECT_FALSE(burner->won);
    Tandry::RecordingImage recording(1024, 768);
    Tandry::Graphics g(&recording);
    burner->Draw(&g);
    EXPECT_FALSE(Boxes().empty()) << "the missing stage is reported";
}

} // namespace
