// The mummy as a popup of the fixture scene "tombhall", inside the started
// game (its cursor kinds real) with the headless window system's pointer:
// fire mode started by taking the sling, the raise and the wobble through
// the pointer warp, hits, misses and their two seconds, the win at the set
// count, and the saved fire mode.
#include "app/TandryAppBase.h"
#include "game/app/GameApp.h"
#include "game/minigames/QstFieldMummy.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/pool/QstPoolData.h"
#include "game/quest/pool/QstPoolSlot.h"
#include "game/quest/scene/QstScene.h"
#include "game/quest/xml/XmlElement.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessPlatform.h"
#include "resources/ini/LangTable.h"
#include "tests/game/minigames/MinigameFixture.h"

#include <gtest/gtest.h>

#include <tinyxml.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using MinigameTest::MinigameFixture;
using Tandry::QstFieldMummy;

// The tomb's back 600 x 450 at (100, 100); the mummy 120 x 300 at
// (250, 150), its head 60 x 60 at (450, 160).
constexpr float kMummyX = 310.0f;
constexpr float kMummyY = 300.0f;
constexpr float kHeadX = 480.0f;
constexpr float kHeadY = 190.0f;
constexpr float kEmptyX = 600.0f;
constexpr float kEmptyY = 480.0f;

class QstFieldMummyTest : public MinigameFixture {
protected:
    QstFieldMummy* OpenTomb(const std::string& hitCount = "3", const std::string& sceneName = "tombhall")
    {
        const std::string xml =
            "<Scene ambient_sounds=\"study\">\n"
            "  <Field name=\"main\" mask=\"main/\">\n"
            "    <Item name=\"sling\" start_state=\"off\"><State name=\"pool\" image=\"inv/sling\"/></Item>\n"
            "  </Field>\n"
            "  <Field name=\"tomb\" mask=\"tomb/\" type=\"mummy\" pool_item_name=\"" + sceneName + ":sling\" "
            "mummy_item_name=\"mummy\" mummy_item_state=\"normal\" mummy_item_new_state=\"angry\" "
            "mummy_item2_name=\"head\" hit_count=\"" + hitCount + "\" skip_time=\"1\">\n"
            "    <Item name=\"mummy\">\n"
            "      <State name=\"normal\" image=\"tomb/mummy\" no_hint=\"1\"/>\n"
            "      <State name=\"angry\" image=\"tomb/mummy_angry\" no_hint=\"1\"/>\n"
            "    </Item>\n"
            "    <Item name=\"head\"><State name=\"normal\" image=\"tomb/head\" no_hint=\"1\"/></Item>\n"
            "    <OnWin><MsgBubble text=\"tomb_won\"/></OnWin>\n"
            "  </Field>\n"
            "</Scene>\n";
        WriteScene(sceneName, xml,
                   {{"main/back", 0, 0, 0, 1024, 768, 0xFF303030u},
                    {"inv/sling", 900, 20, 1, 60, 60, 0xFF806040u},
                    {"tomb/bg", 100, 100, 10, 600, 450, 0xFF504840u},
                    {"tomb/mummy", 250, 150, 11, 120, 300, 0xFFD0C8A0u},
                    {"tomb/mummy_angry", 250, 150, 11, 120, 300, 0xFFE0A080u},
                    {"tomb/head", 450, 160, 12, 60, 60, 0xFFC0B890u}});
        OpenHost(sceneName);
        Tandry::QstItem* sling = host->scene->FindItem("sling");
        EXPECT_NE(sling, nullptr);
        host->pool->AddItem(sling, "pool", "", nullptr, true, nullptr, nullptr);
        auto* tomb = OpenGame<QstFieldMummy>("tomb");
        Run(60);
        return tomb;
    }
    static Platform::WinPoint Pointer()
    {
        Platform::WinPoint point;
        EXPECT_TRUE(Windows().GetCursorPos(point));
        return point;
    }
    // The sling taken from its slot as the bar's click takes it.
    void TakeSling()
    {
        Tandry::QstPoolData& pool = *host->pool;
        const Tandry::QstPoolSlot* slot = pool.FindSlot(host->scene->FindItem("sling"));
        ASSERT_NE(slot, nullptr);
        pool.MouseDown(static_cast<int>(slot->current.x + slot->current.width * 0.5f),
                       static_cast<int>(slot->current.y + slot->current.height * 0.5f), 1, 1);
    }
    std::string StateOf(const std::string& item)
    {
        Tandry::QstItem* found = host->scene->FindItem(item);
        return found != nullptr && found->currentState != nullptr ? found->currentState->name : "";
    }
    static int CursorKind() { return Tandry::gGameApp->mCursorType; }
    // Fire mode started and its raise over.
    QstFieldMummy* Firing(const std::string& hitCount = "3", const std::string& sceneName = "tombhall")
    {
        QstFieldMummy* tomb = OpenTomb(hitCount, sceneName);
        if (tomb == nullptr)
            return nullptr;
        // The player's pointer over the tomb, where the warps keep it.
        PointerTo(400, 450);
        TakeSling();
        Run(60);
        return tomb;
    }
    size_t Bubbles() const { return host->bubbles.size(); }
    // A press and release of the left button where the window has its pointer.
    void PressAt(int clientX, int clientY)
    {
        for (const auto kind : {Platform::InputEventKind::MouseButtonDown, Platform::InputEventKind::MouseButtonUp}) {
            Platform::InputEvent event;
            event.kind = kind;
            event.x = clientX;
            event.y = clientY;
            Windows().Inject(event);
        }
        Run(1);
    }
    // A screen point where the bar answers the mouse, wherever it stands.
    Tandry::Point BarPoint() const
    {
        Tandry::QstPoolData& pool = *host->pool;
        for (int y = pool.GetDropHeight() - 1; y >= 0; --y)
            for (int x = 0; x < pool.GetBarWidth(); ++x)
                if (pool.HitTest(x, y))
                    return {pool.GetOriginX() + x, pool.GetOriginY() + y};
        return {-1, -1};
    }
};

TEST_F(QstFieldMummyTest, TheSlingStartsFireModeOnlyWhileTheMummyIsInItsState)
{
    QstFieldMummy* tomb = OpenTomb();
    ASSERT_NE(tomb, nullptr);
    ASSERT_TRUE(tomb->Playable());
    EXPECT_TRUE(tomb->skipShown);
    EXPECT_FALSE(tomb->tutorDialog);
    EXPECT_TRUE(tomb->ClaimsHint());

    host->scene->FindItem("mummy")->SetState("angry", true);
    TakeSling();
    EXPECT_FALSE(tomb->fireMode);
    EXPECT_EQ(host->pool->GetDraggedItem(), host->scene->FindItem("sling"));
    host->pool->EndDrag(false);
    host->scene->FindItem("mummy")->SetState("normal", true);
    Run(10);

    TakeSling();
    EXPECT_TRUE(tomb->fireMode);
    EXPECT_TRUE(tomb->raising);
    EXPECT_EQ(StateOf("mummy"), "angry");
    EXPECT_EQ(host->pool->GetDraggedItem(), nullptr);
    EXPECT_TRUE(host->pool->HasItem(host->scene->FindItem("sling")));
    EXPECT_TRUE(host->pool->suppressed);
    tomb->MouseMove(FieldX(*tomb, kEmptyX), FieldY(*tomb, kEmptyY));
    EXPECT_EQ(CursorKind(), 6);
    Run(150);
    EXPECT_EQ(host->pool->GetHidePhase(), 1.0f);
}

TEST_F(QstFieldMummyTest, TheRaiseLiftsThePointerByItsOffsetThenLetsItBe)
{
    QstFieldMummy* tomb = OpenTomb();
    ASSERT_NE(tomb, nullptr);
    PointerTo(400, 500);
    const Platform::WinPoint start = Pointer();
    TakeSling();
    const size_t callsBefore = Windows().GetSetCursorPosCalls().size();
    // The raise's weight as the update moves it: 2 x 0.01 at a time.
    float weight = 0.0f;
    int lastOffset = 0;
    int updates = 0;
    while (tomb->raising && updates < 100) {
        Run(1);
        ++updates;
        if (std::fabs(weight - 1.0f) < 0.02f) {
            weight = 1.0f;
            break;
        }
        weight += 0.02f;
        const int offset = static_cast<int>(-120.0f * weight);
        EXPECT_EQ(Pointer().y, start.y + offset) << "update " << updates;
        EXPECT_EQ(Pointer().x, start.x);
        EXPECT_EQ(tomb->appliedOffset.y, offset);
        lastOffset = offset;
    }
    EXPECT_FALSE(tomb->raising);
    // Half a second, give or take the sum's last rounding.
    EXPECT_NEAR(updates, 50, 1);
    EXPECT_LE(lastOffset, -117);
    // The offset starts again from nothing; the pointer stays raised.
    EXPECT_EQ(tomb->appliedOffset, Tandry::Point());
    EXPECT_EQ(tomb->wobbleAngle, std::numbers::pi_v<float>);
    EXPECT_EQ(Pointer().y, start.y + lastOffset);
    // Every move went through the warp, and none at the raise's end.
    const std::vector<Platform::WinPoint> calls = Windows().GetSetCursorPosCalls();
    ASSERT_GT(calls.size(), callsBefore);
    EXPECT_EQ(calls.back().y, start.y + lastOffset);
}

TEST_F(QstFieldMummyTest, TheAimWobblesAcrossACircleAtItsSpeedOnlyUnderACrosshair)
{
    QstFieldMummy* tomb = Firing();
    ASSERT_NE(tomb, nullptr);
    ASSERT_EQ(CursorKind(), 6);
    // Segments: each end near the circle of radius 50, each lasting its
    // length over 100 pixels a second.
    int segments = 0;
    int updatesInSegment = 0;
    Tandry::Point to = tomb->wobbleTo;
    float segmentTime = tomb->segmentTime;
    for (int update = 0; update < 1000; ++update) {
        Run(1);
        ++updatesInSegment;
        if (tomb->wobbleTo == to)
            continue;
        if (segments > 0) {
            EXPECT_NEAR(updatesInSegment, segmentTime / 0.01f, 1.5f) << "segment " << segments;
        }
        to = tomb->wobbleTo;
        segmentTime = tomb->segmentTime;
        updatesInSegment = 0;
        ++segments;
        const float angle = tomb->wobbleAngle;
        EXPECT_GE(angle, 0.0f);
        EXPECT_LT(angle, 2.0f * std::numbers::pi_v<float>);
        EXPECT_LT(std::fabs(static_cast<float>(to.x) - 50.0f * std::sin(angle)), 1.0f);
        EXPECT_LT(std::fabs(static_cast<float>(to.y) - 50.0f * std::cos(angle)), 1.0f);
        const float dx = static_cast<float>(to.x - tomb->wobbleFrom.x);
        const float dy = static_cast<float>(to.y - tomb->wobbleFrom.y);
        EXPECT_FLOAT_EQ(segmentTime, std::sqrt(dx * dx + dy * dy) / 100.0f);
    }
    EXPECT_GT(segments, 5);
    // Level 0: within the circle and the jitter.
    EXPECT_LE(std::hypot(tomb->appliedOffset.x, tomb->appliedOffset.y), 53.0);

    // Under another cursor the wobble stands still, and goes on from there.
    // The lock keeps the arrow current while the moves the warps made ask
    // for the crosshair again; that only waits as the kind to come.
    Tandry::gGameApp->SetCursorType(1);
    Tandry::gGameApp->SetCursorLock(true);
    const Tandry::Point held = tomb->appliedOffset;
    const float timer = tomb->wobbleTimer;
    const size_t calls = Windows().GetSetCursorPosCalls().size();
    Run(50);
    EXPECT_EQ(CursorKind(), 1);
    EXPECT_EQ(tomb->appliedOffset, held);
    EXPECT_EQ(tomb->wobbleTimer, timer);
    EXPECT_EQ(Windows().GetSetCursorPosCalls().size(), calls);
    Tandry::gGameApp->SetCursorLock(false);
    EXPECT_EQ(CursorKind(), 6);
    Run(1);
    EXPECT_NE(tomb->wobbleTimer, timer);
}

TEST_F(QstFieldMummyTest, ThePointerMovesByTheChangeOfOffsetSoThePlayersOwnMoveIsKept)
{
    QstFieldMummy* tomb = Firing();
    ASSERT_NE(tomb, nullptr);
    Run(20);
    for (int round = 0; round < 20; ++round) {
        PointerTo(300 + 10 * round, 400);
        const Tandry::Point before = tomb->appliedOffset;
        const Platform::WinPoint own = Pointer();
        Run(1);
        const Tandry::Point after = tomb->appliedOffset;
        EXPECT_EQ(Pointer().x, own.x + after.x - before.x) << "round " << round;
        EXPECT_EQ(Pointer().y, own.y + after.y - before.y) << "round " << round;
    }
}

TEST_F(QstFieldMummyTest, TheAmplitudeTargetFollowsTheHits)
{
    QstFieldMummy* tomb = Firing();
    ASSERT_NE(tomb, nullptr);
    const float targets[] = {1.0f, 1.2f, 2.0f, 2.5f, 3.0f, 4.0f, 4.5f, 4.5f, 4.5f};
    for (int level = 0; level < 9; ++level) {
        tomb->shakeLevel = level;
        tomb->UpdateAmplitudeTarget();
        EXPECT_EQ(tomb->amplitudeTarget, targets[level]) << "level " << level;
    }
    // A level off the table keeps what was there.
    tomb->amplitudeTarget = 2.0f;
    tomb->shakeLevel = -1;
    tomb->UpdateAmplitudeTarget();
    EXPECT_EQ(tomb->amplitudeTarget, 2.0f);

    // The amplitude runs towards its target by dt while the aim wobbles.
    tomb->shakeLevel = 0;
    ASSERT_EQ(CursorKind(), 6);
    const float amplitude = tomb->amplitude;
    Run(1);
    EXPECT_FLOAT_EQ(tomb->amplitude, amplitude + 0.01f);
    tomb->amplitudeTarget = 0.5f;
    Run(1);
    EXPECT_FLOAT_EQ(tomb->amplitude, amplitude);
}

TEST_F(QstFieldMummyTest, HitsAndMissesHoldTheClicksForTwoSecondsAndTheThirdHitWins)
{
    QstFieldMummy* tomb = Firing();
    ASSERT_NE(tomb, nullptr);
    const std::wstring miss = Tandry::GetLangString("MummyMiss", Tandry::GetLangTable(), L"MsgBubble");

    ClickAt(*tomb, kEmptyX, kEmptyY);
    ASSERT_EQ(Bubbles(), 1u);
    EXPECT_EQ(host->bubbles.back().first, miss);
    EXPECT_EQ(tomb->reaction, 2);
    tomb->MouseMove(FieldX(*tomb, kEmptyX), FieldY(*tomb, kEmptyY));
    EXPECT_EQ(CursorKind(), 8);
    // Swallowed for two seconds: neither a hit nor another miss.
    Run(100);
    ClickAt(*tomb, kMummyX, kMummyY);
    ClickAt(*tomb, kEmptyX, kEmptyY);
    EXPECT_EQ(tomb->shakeLevel, 0);
    EXPECT_EQ(Bubbles(), 1u);
    Run(105);
    EXPECT_EQ(tomb->reaction, 0);

    ClickAt(*tomb, kMummyX, kMummyY);
    EXPECT_EQ(tomb->shakeLevel, 1);
    EXPECT_EQ(tomb->reaction, 1);
    EXPECT_EQ(CursorKind(), 7);
    EXPECT_EQ(tomb->amplitudeTarget, 1.2f);
    ClickAt(*tomb, kHeadX, kHeadY);
    EXPECT_EQ(tomb->shakeLevel, 1);
    Run(205);
    ClickAt(*tomb, kHeadX, kHeadY);
    EXPECT_EQ(tomb->shakeLevel, 2);
    Run(205);
    EXPECT_EQ(Bubbles(), 1u) << "a hit shows no bubble";

    tomb->MouseMove(FieldX(*tomb, kMummyX), FieldY(*tomb, kMummyY));
    tomb->MouseDown(FieldX(*tomb, kMummyX), FieldY(*tomb, kMummyY), 1, 1);
    // At once: fire mode over, the bar back, the arrow, the group run.
    EXPECT_FALSE(tomb->fireMode);
    EXPECT_FALSE(host->pool->suppressed);
    EXPECT_EQ(Tandry::gGameApp->mPendingCursorType, 1);
    ASSERT_EQ(Bubbles(), 2u);
    EXPECT_NE(host->bubbles.back().first, miss);
    tomb->MouseUp(FieldX(*tomb, kMummyX), FieldY(*tomb, kMummyY), 1, 1);
    EXPECT_EQ(CursorKind(), 1);
    // Nothing moves the pointer any longer.
    const size_t calls = Windows().GetSetCursorPosCalls().size();
    Run(50);
    EXPECT_EQ(Windows().GetSetCursorPosCalls().size(), calls);
    EXPECT_EQ(Bubbles(), 2u);
}

TEST_F(QstFieldMummyTest, FireModeIsSavedAndResumesAtItsLevelWithoutTheRaise)
{
    QstFieldMummy* tomb = Firing();
    ASSERT_NE(tomb, nullptr);
    ClickAt(*tomb, kMummyX, kMummyY);
    TiXmlElement node("tomb");
    Tandry::XmlElement saved = Tandry::XmlElement::MakeRoot({}, &node);
    ASSERT_TRUE(tomb->SaveMinigameState(saved));
    EXPECT_STREQ(node.Attribute("is_fire_mode"), "1");
    EXPECT_STREQ(node.Attribute("shake_level"), "1");

    struct Case {
        const char* level;
        int restored;
    };
    const Case cases[] = {{"1", 1}, {"9", 2}, {"-4", 0}};
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        QstFieldMummy* fresh = OpenTomb("3", "restored" + std::to_string(++number));
        ASSERT_NE(fresh, nullptr);
        host->scene->FindItem("mummy")->SetState("angry", true);
        // The bar may be one an earlier tomb held down.
        host->pool->suppressed = false;
        TiXmlElement state("tomb");
        state.SetAttribute("is_fire_mode", "1");
        state.SetAttribute("shake_level", c.level);
        Tandry::XmlElement element = Tandry::XmlElement::MakeRoot({}, &state);
        bool gameStarted = false;
        ASSERT_TRUE(fresh->LoadMinigameState(element, &gameStarted));
        EXPECT_TRUE(gameStarted);
        EXPECT_TRUE(fresh->fireMode);
        EXPECT_FALSE(fresh->raising);
        EXPECT_EQ(fresh->shakeLevel, c.restored);
        EXPECT_FALSE(host->pool->suppressed);
        Run(1);
        EXPECT_TRUE(host->pool->suppressed);
        fresh->MouseMove(FieldX(*fresh, kEmptyX), FieldY(*fresh, kEmptyY));
        EXPECT_EQ(CursorKind(), 6);
        if (c.restored == 2) {
            ClickAt(*fresh, kHeadX, kHeadY);
            EXPECT_FALSE(fresh->fireMode);
        }
    }

    // A profile without the level fails the restore.
    TiXmlElement partial("tomb");
    partial.SetAttribute("is_fire_mode", "1");
    Tandry::XmlElement element = Tandry::XmlElement::MakeRoot({}, &partial);
    bool gameStarted = false;
    QstFieldMummy* last = OpenTomb("3", "partial");
    ASSERT_NE(last, nullptr);
    EXPECT_FALSE(last->LoadMinigameState(element, &gameStarted));
    EXPECT_FALSE(last->fireMode);
}

// Fire mode holds the bar down and moves the pointer; it must not outlive
// the close-up, whether the player closes it or wins it by the skip button.
TEST_F(QstFieldMummyTest, ClosingTheTombOrSkippingItEndsFireModeAndTheBarComesBack)
{
    struct Way {
        const char* name;
        bool skip;
    };
    for (const Way& way : {Way{"closed", false}, Way{"skipped", true}}) {
        SCOPED_TRACE(way.name);
        QstFieldMummy* tomb = Firing("3", std::string("tomb") + way.name);
        ASSERT_NE(tomb, nullptr);
        ClickAt(*tomb, kMummyX, kMummyY);
        ASSERT_EQ(tomb->shakeLevel, 1);
        Run(210);
        ASSERT_TRUE(tomb->fireMode);
        ASSERT_EQ(CursorKind(), 6);
        if (way.skip)
            ClickSkip(*tomb);
        else
            tomb->OnButtonClick(Tandry::QstFieldButton::kCloseId, 1);
        Run(50);
        EXPECT_FALSE(tomb->fireMode);
        EXPECT_FALSE(host->pool->suppressed);
        EXPECT_EQ(CursorKind(), 1);
        EXPECT_EQ(host->scene->GetTopField()->name, way.skip ? "tomb" : "main");
        // The aim no longer moves the pointer.
        const size_t warps = Windows().GetSetCursorPosCalls().size();
        Run(50);
        EXPECT_EQ(Windows().GetSetCursorPosCalls().size(), warps);
        // The mouse over the bar brings it up.
        const Tandry::Point bar = BarPoint();
        ASSERT_GE(bar.x, 0);
        PointerTo(bar.x, bar.y);
        Run(100);
        EXPECT_EQ(host->pool->GetHidePhase(), 0.0f);
        if (way.skip) {
            EXPECT_EQ(Bubbles(), 1u) << "the win group ran";
            EXPECT_EQ(StateOf("mummy"), "angry");
            continue;
        }
        // Closed unwon: the keeper sleeps again and the sling wakes it anew.
        EXPECT_EQ(Bubbles(), 0u);
        EXPECT_EQ(StateOf("mummy"), "normal");
        ASSERT_EQ(OpenGame<QstFieldMummy>("tomb"), tomb);
        Run(60);
        PointerTo(400, 450);
        TakeSling();
        EXPECT_TRUE(tomb->fireMode);
        EXPECT_EQ(tomb->shakeLevel, 0);
        EXPECT_TRUE(host->pool->suppressed);
        EXPECT_EQ(host->pool->GetDraggedItem(), nullptr);
    }
}

TEST_F(QstFieldMummyTest, InFireModeTheFieldsButtonsTakeThePressUnderAnArrowAndNoShotIsCounted)
{
    struct Way {
        const char* name;
        int button;
    };
    for (const Way& way : {Way{"skipped", 1}, Way{"closed", 0}}) {
        SCOPED_TRACE(way.name);
        const bool skip = way.button == 1;
        QstFieldMummy* tomb = Firing("3", std::string("tomb") + way.name);
        ASSERT_NE(tomb, nullptr);
        Run(100);
        const Tandry::QstFieldButton& button = *tomb->buttons[static_cast<size_t>(way.button)];
        ASSERT_EQ(button.charge, 1.0f);
        ASSERT_NE(button.alpha, 0.0f);
        const Tandry::Point corner = tomb->GetAbsPos();
        // The plate's rim left of the face, halfway down, is the button's
        // too: no shot, no miss.
        const int middleX = button.x + button.width / 2;
        const int middleY = button.y + button.height / 2;
        int rimLeft = -1;
        int rimRight = -1;
        for (int px = button.x; px < middleX; ++px) {
            if (button.PlateHit(px, middleY) && !button.InactiveHit(px, middleY)) {
                rimLeft = rimLeft < 0 ? px : rimLeft;
                rimRight = px;
            } else if (rimLeft >= 0) {
                break;
            }
        }
        ASSERT_GE(rimLeft, 0);
        const int rimX = (rimLeft + rimRight) / 2;
        PointerTo(corner.x + rimX, corner.y + middleY);
        // The move may be taken in only at the next update.
        Run(1);
        EXPECT_EQ(CursorKind(), 1) << "the arrow over the plate";
        PressAt(corner.x + rimX, corner.y + middleY);
        EXPECT_TRUE(tomb->fireMode);
        EXPECT_EQ(tomb->reaction, 0);
        EXPECT_EQ(Bubbles(), 0u);
        // The middle of the button, with the arrow, and the aim holds still
        // a second long, so the press lands where the player put it.
        ASSERT_TRUE(button.InactiveHit(middleX, middleY));
        PointerTo(corner.x + middleX, corner.y + middleY);
        Run(1);
        EXPECT_EQ(CursorKind(), 1) << "the arrow over the button";
        const Platform::WinPoint held = Pointer();
        Run(100);
        Platform::WinPoint at = Pointer();
        EXPECT_EQ(at.x, held.x);
        EXPECT_EQ(at.y, held.y);
        ASSERT_TRUE(Windows().ScreenToClient(Windows().GetMainWindow(), at));
        PressAt(at.x, at.y);
        Run(50);
        EXPECT_EQ(tomb->shakeLevel, 0) << "not a hit";
        EXPECT_FALSE(tomb->fireMode);
        EXPECT_EQ(host->scene->GetTopField()->name, skip ? "tomb" : "main");
        // The win group's bubble after a skip, and never the miss's.
        EXPECT_EQ(Bubbles(), skip ? 1u : 0u);
        EXPECT_EQ(StateOf("mummy"), skip ? "angry" : "normal");
        // The bar comes back.
        EXPECT_FALSE(host->pool->suppressed);
        const Tandry::Point bar = BarPoint();
        ASSERT_GE(bar.x, 0);
        PointerTo(bar.x, bar.y);
        Run(100);
        EXPECT_EQ(host->pool->GetHidePhase(), 0.0f);
        EXPECT_EQ(CursorKind(), 1);
    }
}

} // namespace
