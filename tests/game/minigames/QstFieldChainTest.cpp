// The chain game as a popup of the fixture scene "wellhall": taking the
// chain, threading it through the targets in order, dropping it on nothing
// (the win group at once, every time), the skip button, the saved state,
// the field's layout and the load's reports.
#include "game/minigames/ChainLayer.h"
#include "game/minigames/QstChainLayerData.h"
#include "game/minigames/QstFieldChain.h"
#include "game/quest/field/QstFieldLayer.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/scene/QstScene.h"
#include "game/quest/xml/PsdLayerInfo.h"
#include "game/quest/xml/XmlElement.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/game/minigames/MinigameFixture.h"
#include "util/StringUtils.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using MinigameTest::FixtureLayer;
using MinigameTest::MinigameFixture;
using Tandry::QstFieldChain;

// The field's back 600 x 400 at (100, 150); the hook at (150, 450), the
// rings 40 x 40 centred on the chains' fixed points (300, 250) and
// (500, 250).
constexpr float kHookX = 180.0f;
// The hook layer's centre: 150 + 60 / 2 = 180 across and 450 + 60 / 2 = 480 down, so a click here
// lands in the middle of the hook picture.
constexpr float kHookY = 480.0f;
constexpr float kRing1X = 300.0f;
// Ring 1's layer starts at 280 and is 40 wide, so its centre 280 + 20 = 300 is the same point as
// chain_pos1; ring 2 works the same way: 480 + 20 = 500.
constexpr float kRing2X = 500.0f;
constexpr float kRingY = 250.0f;
// Inside the back (100 to 700 across, 150 to 550 down) but clear of the hook (150 to 210, 450 to
// 510) and both rings, so a click here falls on the field and on no item.
constexpr float kEmptyX = 650.0f;
constexpr float kEmptyY = 500.0f;

// The hook in state "normal" takes the chain, the chains go in after "rope/bg", and each target's
// fixed point is that ring's centre. The layout test expects the chains' depth to follow from
// "rope/bg" because of this attribute.
const std::string kRopeAttributes = "chain_item_name=\"hook\" chain_item_state=\"normal\" "
                                    "insert_chain_after=\"rope/bg\" target_item1=\"ring1\" chain_pos1=\"300,250\" "
                                    "target_item2=\"ring2\" chain_pos2=\"500,250\"";

// One ring item: it starts "empty", and its own click sets it to "chained". The "chained" state
// has no_hint and no click of its own, so a second click on it changes nothing.
std::string RingItem(int number)
{
    const std::string ring = "ring" + std::to_string(number);
    return "    <Item name=\"" + ring + "\" start_state=\"empty\">\n"
           "      <State name=\"empty\" image=\"rope/" + ring + "\">\n"
           "        <OnClick><SetState item=\"" + ring + "\" new_state=\"chained\"/></OnClick>\n"
           "      </State>\n"
           "      <State name=\"chained\" image=\"rope/" + ring + "_chained\" no_hint=\"1\"/>\n"
           "    </Item>\n";
}

// The rope field in a scene written for each test, with helpers that click, move the pointer and
// read the field's items, chains and reports.
class QstFieldChainTest : public MinigameFixture {
protected:
    // attributes replaces everything on the rope field after type="chain". withLink false leaves
    // out the link picture, which the load needs and reports missing. sceneName lets each case of
    // a table write and load a scene of its own.
    void WriteWellHall(const std::string& attributes = kRopeAttributes, bool withLink = true,
                       const std::string& sceneName = "wellhall")
    {
        // The OnWin group shows the bubble "rope_won", so the tests count host->bubbles to tell
        // each time the win group has run.
        const std::string xml = "<Scene ambient_sounds=\"study\">\n"
                                "  <Field name=\"main\" mask=\"main/\"/>\n"
                                "  <Field name=\"rope\" mask=\"rope/\" type=\"chain\" " + attributes + ">\n"
                                "    <Item name=\"hook\">\n"
                                "      <State name=\"normal\" image=\"rope/hook\" no_hint=\"1\"/>\n"
                                "    </Item>\n" + RingItem(1) + RingItem(2) +
                                "    <OnWin><MsgBubble text=\"rope_won\"/></OnWin>\n"
                                "  </Field>\n"
                                "</Scene>\n";
        // The link picture added below is grey 0x909090, so the layout test can find drawn links
        // by colour. The other pictures use colours that do not match that check.
        std::vector<FixtureLayer> layers = {
            {"main/back", 0, 0, 0, 1024, 768, 0xFF303030u},
            {"rope/bg", 100, 150, 10, 600, 400, 0xFF405060u},
            {"rope/hook", 150, 450, 11, 60, 60, 0xFFC0C0C0u},
            {"rope/ring1", 280, 230, 12, 40, 40, 0xFFA08040u},
            {"rope/ring1_chained", 280, 230, 12, 40, 40, 0xFFE0C060u},
            {"rope/ring2", 480, 230, 12, 40, 40, 0xFFA08040u},
            {"rope/ring2_chained", 480, 230, 12, 40, 40, 0xFFE0C060u},
        };
        if (withLink)
            layers.push_back({"inventory_items/cep_zveno", 0, 0, 50, 16, 55, 0xFF909090u});
        WriteScene(sceneName, xml, layers);
    }
    // The field is opened as a game on the host, then 60 updates pass, so the tests start clicking
    // a field that has already run.
    QstFieldChain* OpenRope(const std::string& sceneName = "wellhall")
    {
        OpenHost(sceneName);
        auto* rope = OpenGame<QstFieldChain>("rope");
        Run(60);
        return rope;
    }
    // The scene lies at the screen's origin.
    void PointerTo(float sceneX, float sceneY)
    {
        // Scene coordinates are cut to whole pixels, so 300.0f becomes 300. Scene and screen
        // coordinates are the same because the scene lies at the origin.
        MinigameFixture::PointerTo(static_cast<int>(sceneX), static_cast<int>(sceneY));
    }
    std::string StateOf(const std::string& item)
    {
        Tandry::QstItem* found = host->scene->FindItem(item);
        // A missing item, or one with no current state, gives "", so a comparison with a state
        // name fails as a plain mismatch instead of a crash.
        return found != nullptr && found->currentState != nullptr ? found->currentState->name : "";
    }
    static bool ChainShown(const QstFieldChain& rope, size_t target)
    {
        // target must be below rope.targets.size(); each target has its own chain layer, and only
        // its data's shown flag is read.
        return rope.targets[target].layer->data->shown;
    }
    // A click where the pointer is, as the player makes it.
    void ClickHere(QstFieldChain& rope, float sceneX, float sceneY)
    {
        // The pointer goes first, so the field's pointer position agrees with the click that
        // follows.
        PointerTo(sceneX, sceneY);
        ClickAt(rope, sceneX, sceneY);
    }
    size_t Bubbles() const { return host->bubbles.size(); }
    // The scene's rope field loaded, not opened.
    QstFieldChain* LoadRope(const std::string& sceneName)
    {
        OpenHost(sceneName);
        // The field is only loaded, never opened as a game. The cast gives null if "rope" did not
        // come out as a chain field.
        return dynamic_cast<QstFieldChain*>(host->scene->FindField("rope"));
    }
    static bool Reported(const std::string& text)
    {
        // Each box's text is converted from wide and searched for text as a substring, so a report
        // only has to begin with the words a case expects.
        for (const auto& box : Boxes())
            if (Tandry::WideToNarrow(box.text).find(text) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(QstFieldChainTest, TheChainIsTakenThreadedInOrderAndPutAwayAfterTheLast)
{
    WriteWellHall();
    QstFieldChain* rope = OpenRope();
    ASSERT_NE(rope, nullptr);
    ASSERT_TRUE(rope->Playable());
    EXPECT_TRUE(rope->skipShown);
    EXPECT_FALSE(rope->tutorDialog);
    EXPECT_FALSE(rope->ClaimsHint());
    ASSERT_EQ(rope->targets.size(), 2u);
    // Before the hook is clicked, neither chain is shown and the first one is fully transparent.
    EXPECT_FALSE(ChainShown(*rope, 0));
    EXPECT_EQ(rope->targets[0].layer->alpha, 0.0f);

    // A ring before the chain is out is an ordinary click.
    ClickHere(*rope, kRing2X, kRingY);
    EXPECT_EQ(StateOf("ring2"), "chained");
    EXPECT_FALSE(rope->chainActive);
    // The ring is put back to "empty" so that it can be threaded later in the same test.
    host->scene->FindItem("ring2")->SetState("empty", true);

    ClickHere(*rope, kHookX, kHookY);
    EXPECT_TRUE(rope->chainActive);
    EXPECT_EQ(rope->currentTarget, 0);
    EXPECT_TRUE(ChainShown(*rope, 0));
    EXPECT_FALSE(ChainShown(*rope, 1));
    Run(60);
    // The taken chain fades in: after 60 updates its alpha has reached 1.
    EXPECT_EQ(rope->targets[0].layer->alpha, 1.0f);
    // The free end follows the pointer: the chain reaches from ring 1 to the hook.
    const auto& nodes = rope->targets[0].layer->nodes;
    ASSERT_FALSE(nodes.empty());
    // Nodes are measured from the fixed point, so the free end lies at 180 - 300 = -120 across and
    // 480 - 250 = 230 down.
    EXPECT_NEAR(nodes.back().x, kHookX - kRing1X, 1.0f);
    EXPECT_NEAR(nodes.back().y, kHookY - kRingY, 1.0f);

    // Only ring 1 can be hovered now: not the hook, not ring 2.
    PointerTo(kRing2X, kRingY);
    rope->MouseMove(FieldX(*rope, kRing2X), FieldY(*rope, kRingY));
    EXPECT_EQ(rope->hoveredLayer, nullptr);
    rope->MouseMove(FieldX(*rope, kHookX), FieldY(*rope, kHookY));
    EXPECT_EQ(rope->hoveredLayer, nullptr);
    rope->MouseMove(FieldX(*rope, kRing1X), FieldY(*rope, kRingY));
    EXPECT_NE(rope->hoveredLayer, nullptr);

    ClickHere(*rope, kRing1X, kRingY);
    EXPECT_EQ(StateOf("ring1"), "chained");
    EXPECT_EQ(rope->currentTarget, 1);
    EXPECT_TRUE(rope->chainActive);
    // Threading ring 1 moves the chain on to target 1: the first chain hides and fades back to 0,
    // and the second one shows.
    EXPECT_FALSE(ChainShown(*rope, 0));
    EXPECT_TRUE(ChainShown(*rope, 1));
    Run(60);
    EXPECT_EQ(rope->targets[0].layer->alpha, 0.0f);
    EXPECT_EQ(rope->targets[1].layer->alpha, 1.0f);

    ClickHere(*rope, kRing2X, kRingY);
    EXPECT_EQ(StateOf("ring2"), "chained");
    // With the last target threaded, currentTarget equals the count of targets (2) and the chain
    // is put away. Even after 100 more updates neither the field nor its win group has run.
    EXPECT_FALSE(rope->chainActive);
    EXPECT_EQ(rope->currentTarget, 2);
    EXPECT_FALSE(ChainShown(*rope, 1));
    Run(100);
    EXPECT_EQ(Bubbles(), 0u);
    EXPECT_FALSE(rope->won);
    // Idle: a click on nothing does nothing now.
    ClickHere(*rope, kEmptyX, kEmptyY);
    Run(10);
    EXPECT_EQ(Bubbles(), 0u);
}

// The hook is an item without click actions: a plain close-up would take a
// click on it for one that did nothing. In the game it takes the chain, and
// the portrait keeps its face; the ring's own click pleases it.
TEST_F(QstFieldChainTest, TakingTheChainLeavesThePortraitAsItWasAndThreadingARingPleasesIt)
{
    WriteWellHall();
    QstFieldChain* rope = OpenRope();
    ASSERT_NE(rope, nullptr);
    host->portrait.requestedFace = 0;
    ClickHere(*rope, kHookX, kHookY);
    ASSERT_TRUE(rope->chainActive);
    // Taking the chain leaves the requested face at 0; threading ring 1 runs the ring's own click,
    // which requests face 1.
    EXPECT_EQ(host->portrait.requestedFace, 0);
    ClickHere(*rope, kRing1X, kRingY);
    ASSERT_EQ(StateOf("ring1"), "chained");
    EXPECT_EQ(host->portrait.requestedFace, 1);
}

TEST_F(QstFieldChainTest, ADropOnNothingRunsTheGroupAtOnceEveryTimeAndTheSkipButtonWinsOnce)
{
    // skip_time="1" comes before the chain's attributes, so the skip button can be used once its
    // time has run out.
    WriteWellHall("skip_time=\"1\" " + kRopeAttributes);
    QstFieldChain* rope = OpenRope();
    ASSERT_NE(rope, nullptr);
    // The bubble count must equal drop after each drop, 1 and then 2, so the win group runs on
    // every drop and not only the first one.
    for (size_t drop = 1; drop <= 2; ++drop) {
        ClickHere(*rope, kHookX, kHookY);
        ASSERT_TRUE(rope->chainActive);
        Run(10);
        PointerTo(kEmptyX, kEmptyY);
        rope->MouseMove(FieldX(*rope, kEmptyX), FieldY(*rope, kEmptyY));
        // Over empty field the cursor kind is 0, which is the case a drop on nothing is checked
        // for.
        ASSERT_EQ(rope->cursorKind, 0);
        rope->MouseDown(FieldX(*rope, kEmptyX), FieldY(*rope, kEmptyY), 1, 1);
        // In the same update, before any loop step.
        EXPECT_EQ(Bubbles(), drop);
        EXPECT_FALSE(rope->chainActive);
        EXPECT_FALSE(ChainShown(*rope, 0));
        EXPECT_FALSE(ChainShown(*rope, 1));
        // The click went no further: nothing of the field's own ran.
        EXPECT_EQ(StateOf("ring1"), "empty");
        rope->MouseUp(FieldX(*rope, kEmptyX), FieldY(*rope, kEmptyY), 1, 1);
        Run(30);
        EXPECT_EQ(Bubbles(), drop);
        EXPECT_FALSE(rope->won);
    }
    // The 100 updates come before the skip click, so that the one second of skip_time has passed.
    Run(100);
    ClickSkip(*rope);
    EXPECT_TRUE(rope->won);
    EXPECT_EQ(Bubbles(), 2u);
    Run(1);
    // The skip sets won at once, but its group adds the third bubble only in the next update. A
    // second skip after the win adds nothing.
    EXPECT_EQ(Bubbles(), 3u);
    ClickSkip(*rope);
    Run(10);
    EXPECT_EQ(Bubbles(), 3u);
}

TEST_F(QstFieldChainTest, TheSavedChainComesBackAtItsTargetOrTheFirst)
{
    WriteWellHall();
    QstFieldChain* rope = OpenRope();
    ASSERT_NE(rope, nullptr);
    ClickHere(*rope, kHookX, kHookY);
    ClickHere(*rope, kRing1X, kRingY);
    TiXmlElement node("rope");
    Tandry::XmlElement saved = Tandry::XmlElement::MakeRoot({}, &node);
    ASSERT_TRUE(rope->SaveMinigameState(saved));
    EXPECT_STREQ(node.Attribute("is_chain_active"), "1");
    EXPECT_STREQ(node.Attribute("cur_target"), "1");

    struct Case {
        const char* curTarget;
        int restored;
    };
    // A missing cur_target or a value that is not a valid index gives target 0: 5 and -1 are out
    // of range, 2 equals the count of targets, and "x" is not a number. Only "1" restores target
    // 1.
    const Case cases[] = {{nullptr, 0}, {"1", 1}, {"5", 0}, {"2", 0}, {"-1", 0}, {"x", 0}};
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.curTarget != nullptr ? c.curTarget : "(none)");
        const std::string sceneName = "restored" + std::to_string(++number);
        WriteWellHall(kRopeAttributes, true, sceneName);
        QstFieldChain* fresh = LoadRope(sceneName);
        ASSERT_NE(fresh, nullptr);
        TiXmlElement state("rope");
        state.SetAttribute("is_chain_active", "1");
        if (c.curTarget != nullptr)
            state.SetAttribute("cur_target", c.curTarget);
        Tandry::XmlElement element = Tandry::XmlElement::MakeRoot({}, &state);
        bool gameStarted = false;
        ASSERT_TRUE(fresh->LoadMinigameState(element, &gameStarted));
        EXPECT_TRUE(gameStarted);
        EXPECT_TRUE(fresh->chainActive);
        EXPECT_EQ(fresh->currentTarget, c.restored);
        EXPECT_TRUE(ChainShown(*fresh, static_cast<size_t>(c.restored)));
        // With two targets, 1 - restored is the other chain, and that one must stay hidden.
        EXPECT_FALSE(ChainShown(*fresh, static_cast<size_t>(1 - c.restored)));
    }
}

// The chains stand at the picture's origin with no size of their own: the
// field is laid out around its pictures alone, so its frame goes around
// them, and the chains, moved with the pictures, still hang from their
// fixed points.
TEST_F(QstFieldChainTest, TheFieldIsLaidOutAroundItsPicturesAndNotFromTheChainsOrigin)
{
    WriteWellHall();
    QstFieldChain* rope = OpenRope();
    ASSERT_NE(rope, nullptr);
    // The frame reaches 20 past the back on the left and 25 plus topInset above it: x = 100 - 20 =
    // 80, and width = 600 + 40 + 1 = 641.
    EXPECT_EQ(rope->x, 100 - 20);
    EXPECT_EQ(rope->y, 150 - (rope->topInset + 25));
    EXPECT_EQ(rope->width, 600 + 40 + 1);
    EXPECT_EQ(rope->height, 400 + 50 + rope->topInset + rope->bottomInset + 1);
    // The chain layer sits at the picture's origin in field coordinates, so with x = 80 the chain
    // layer's x is -80.
    EXPECT_EQ(rope->targets[0].layer->x, static_cast<float>(-rope->x));
    EXPECT_EQ(rope->targets[0].layer->y, static_cast<float>(-rope->y));
    // Out, with the pointer straight below, the chain is drawn hanging
    // from ring 1's fixed point.
    ClickHere(*rope, kHookX, kHookY);
    // The pointer is 150 straight below ring 1's fixed point, so the chain hangs down from (300,
    // 250) toward (300, 400).
    PointerTo(kRing1X, kRingY + 150.0f);
    Run(60);
    Tandry::MemoryImage canvas;
    DrawField(*rope, canvas);
    // The rope swings a little, and the links are drawn turned: a link's
    // grey anywhere within a few pixels of the line straight down.
    const auto isLink = [](uint32_t pixel) {
        // The channels are read from 0xAARRGGBB. A link counts when red is within 8 of 0x90 and
        // green and blue are within 2 of red, which matches the link picture's 0x909090.
        const int r = static_cast<int>((pixel >> 16) & 0xFF);
        const int g = static_cast<int>((pixel >> 8) & 0xFF);
        const int b = static_cast<int>(pixel & 0xFF);
        return std::abs(r - 0x90) <= 8 && std::abs(g - r) <= 2 && std::abs(b - r) <= 2;
    };
    // At 30, 60 and 110 below the fixed point, a link pixel must turn up within 12 pixels to
    // either side of the vertical line.
    for (const float below : {30.0f, 60.0f, 110.0f}) {
        bool found = false;
        for (int dx = -12; dx <= 12 && !found; ++dx)
            found = isLink(canvas.GetPixel(FieldX(*rope, kRing1X) + dx, FieldY(*rope, kRingY + below)));
        EXPECT_TRUE(found) << "a link " << below << " below the fixed point";
    }
    // Drawn 10 above the back named by "insert_chain_after".
    int backDepth = -1;
    for (const Tandry::PsdLayerInfo& record : host->scene->GetPicture().layers)
        if (record.name == "rope/bg")
            backDepth = record.depth;
    ASSERT_GE(backDepth, 0);
    // Both chains are drawn at the same depth, 10 above the depth recorded for "rope/bg".
    EXPECT_EQ(rope->targets[0].layer->data->depth, backDepth + 10);
    EXPECT_EQ(rope->targets[1].layer->data->depth, backDepth + 10);
}

TEST_F(QstFieldChainTest, LoadReportsEachFailTheLoad)
{
    struct Case {
        std::string attributes;
        bool withLink;
        std::string report;
    };
    // The cases are a missing insert_chain_after layer, no target_item1, an empty chain_pos1, and
    // no link picture. Each one must leave the field unplayable and show its report.
    const Case cases[] = {
        {"chain_item_name=\"hook\" chain_item_state=\"normal\" insert_chain_after=\"nowhere\" "
         "target_item1=\"ring1\" chain_pos1=\"300,250\"",
         true, "Layer \"nowhere\" not found (attribute \"insert_chain_after\""},
        {"chain_item_name=\"hook\" chain_item_state=\"normal\"", true,
         "No one target item declared (attribute \"target_item1\", \"target_item2\", ..."},
        {"chain_item_name=\"hook\" chain_item_state=\"normal\" target_item1=\"ring1\" chain_pos1=\"\"", true,
         "Attribute \"chain_pos\" can't be empty"},
        {"chain_item_name=\"hook\" chain_item_state=\"normal\" target_item1=\"ring1\" chain_pos1=\"300,250\"",
         false, "Layer \"inventory_items/cep_zveno\" not found"},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        const std::string sceneName = "failed" + std::to_string(++number);
        WriteWellHall(c.attributes, c.withLink, sceneName);
        QstFieldChain* rope = LoadRope(sceneName);
        ASSERT_NE(rope, nullptr);
        EXPECT_FALSE(rope->Playable());
        EXPECT_TRUE(Reported(c.report));
    }
}

TEST_F(QstFieldChainTest, AnInertChainTakesNoClicksAndStillCloses)
{
    // Without the link picture the field loads unplayable but still opens as a game.
    WriteWellHall(kRopeAttributes, false);
    OpenHost("wellhall");
    auto* rope = OpenGame<QstFieldChain>("rope");
    ASSERT_NE(rope, nullptr);
    Run(60);
    EXPECT_FALSE(rope->Playable());
    ClickHere(*rope, kHookX, kHookY);
    EXPECT_FALSE(rope->chainActive);
    ClickHere(*rope, kEmptyX, kEmptyY);
    Run(5);
    EXPECT_EQ(Bubbles(), 0u);
    // An unplayable field still closes: after Close and 100 updates, closed is set.
    rope->Close(true);
    Run(100);
    EXPECT_TRUE(rope->closed);
}

TEST_F(QstFieldChainTest, AnchorsThatAreNotNumbersTakeTheDefaults)
{
    struct Case {
        const char* position;
        float x;
        float y;
    };
    // Each missing, non-numeric or non-finite part takes its default, 500 across or 300 down.
    // "-1e39" is beyond float's range and falls back to 500, while the other part, 7, is kept.
    const Case cases[] = {{"12.5,40", 12.5f, 40.0f}, {",40", 500.0f, 40.0f}, {"12", 12.0f, 300.0f},
                          {"nan,inf", 500.0f, 300.0f}, {"x,y", 500.0f, 300.0f}, {"-1e39,7", 500.0f, 7.0f}};
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        const std::string sceneName = "anchored" + std::to_string(++number);
        WriteWellHall(std::string("chain_item_name=\"hook\" chain_item_state=\"normal\" target_item1=\"ring1\" "
                                  "chain_pos1=\"") + c.position + "\"",
                      true, sceneName);
        QstFieldChain* rope = LoadRope(sceneName);
        ASSERT_NE(rope, nullptr);
        ASSERT_EQ(rope->targets.size(), 1u);
        // The chain layer's data is read as QstChainLayerData to get the anchors that were parsed
        // from chain_pos1.
        const auto* chain = static_cast<const Tandry::QstChainLayerData*>(rope->targets[0].layer->data);
        EXPECT_EQ(chain->anchorX, c.x);
        EXPECT_EQ(chain->anchorY, c.y);
    }
}

} // namespace
