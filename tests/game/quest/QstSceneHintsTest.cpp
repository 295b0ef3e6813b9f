// Hints in the sample's scenes: what the hint button flashes as the
// lamphouse is played, the "no more hints" answer, the reachability search
// over fields that open each other, the idle sparkle and the developer's
// show-all key.
#include "game/quest/QstField.h"
#include "game/quest/QstHintTarget.h"
#include "game/quest/QstItem.h"
#include "game/quest/QstItemState.h"
#include "game/quest/QstScene.h"
#include "game/quest/SpawnFlashParticlesWidget.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/PlayerInfo.h"
#include "graphics/context/Font.h"
#include "particles/Particles.h"
#include "particles/ParticlesWidget.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "platform/window/VirtualKeys.h"
#include "resources/ini/LangTable.h"
#include "tests/game/support/SampleSceneFixture.h"
#include "util/RandomGenerator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Tandry::QstField;
using Tandry::QstHintTarget;
using Tandry::QstScene;

// Uses the sample scenes with the tutorial off. The helpers list hint targets, name them as
// reference/state, tell effects apart by duration and record the speech bubbles the scene shows.
class QstSceneHintsTest : public ShellTest::SampleSceneFixture {
protected:
    void SetUp() override
    {
        SampleSceneFixture::SetUp();
        // The hints alone: no tutorial step narrows what may be clicked.
        Tandry::GetGameControllerCommon().GetPlayerInfo().showTutorial = false;
    }

    struct Targets {
        std::vector<QstHintTarget> clicks;
        std::vector<QstHintTarget> uses;
    };
    // Asks the scene for its current click and use targets in one call.
    static Targets Find(QstScene& scene)
    {
        Targets targets;
        scene.FindHintTargets(targets.clicks, targets.uses);
        return targets;
    }
    static std::vector<std::string> Names(const std::vector<QstHintTarget>& targets)
    {
        std::vector<std::string> names;
        for (const QstHintTarget& target : targets)
            names.push_back(target.item->reference + "/" + target.state->name);
        return names;
    }
    // The duration tells the effects of the sample apart.
    static float DurationOf(const std::string& effect) { return Tandry::Particles(effect).Params().duration; }
    // The widget's effect is cast to Particles, so only widgets made from Particles effects may be
    // passed.
    static float DurationOf(const Tandry::ParticlesWidget* widget)
    {
        return static_cast<Tandry::Particles*>(widget->Effect())->Params().duration;
    }
    // Bound as the scene's bubble call. It keeps every text and the duration of the last bubble.
    void OnBubble(const std::wstring& text, float seconds)
    {
        bubbles.push_back(text);
        bubbleSeconds = seconds;
    }
    static void RunUpdates(QstScene& scene, int updates)
    {
        for (int update = 0; update < updates; ++update)
            scene.UpdateScene(0.01f);
    }

    std::vector<std::wstring> bubbles;
    float bubbleSeconds = 0.0f;
};

TEST_F(QstSceneHintsTest, TheHintButtonFollowsTheLamphouseInPlayOrder)
{
    QstScene* scene = Scene("lamphouse");
    // Bubbles from ShowHint land in this fixture's list.
    scene->SetBubbleCall(Tandry::BoundCall<void(const std::wstring&, float)>(this, &QstSceneHintsTest::OnBubble));
    QstField* main = scene->FindField("main");

    // Fresh: the dresser, with the hint effect at its bounds' centre.
    EXPECT_EQ(Names(Find(*scene).clicks), std::vector<std::string>{"lamphouse:dresser/normal"});
    // ShowHint returns true when it flashes a target, and it adds one particle widget to the field
    // holding that target.
    EXPECT_TRUE(scene->ShowHint());
    ASSERT_EQ(main->particleWidgets.size(), 1u);
    EXPECT_EQ(DurationOf(main->particleWidgets.back()), DurationOf("Hint"));
    const Targets fresh = Find(*scene);
    // With true, the plan uses the Hint effect at the centre of the state's bounds. For example,
    // bounds at (x, y) of size w x h give (x + w/2, y + h/2).
    const auto plan = Tandry::PlanFlash(fresh.clicks.front(), true);
    ASSERT_TRUE(plan.has_value());
    const Tandry::FloatRect bounds = fresh.clicks.front().state->GetBounds();
    EXPECT_EQ(plan->effectName, "Hint");
    EXPECT_FLOAT_EQ(plan->x, bounds.x + bounds.width / 2.0f);
    EXPECT_FLOAT_EQ(plan->y, bounds.y + bounds.height / 2.0f);

    // The close-up open on top: the latch, then the key once the drawer is open.
    QstField* dresser = scene->OpenField("dresser", true);
    ASSERT_NE(dresser, nullptr);
    EXPECT_EQ(Names(Find(*scene).clicks), std::vector<std::string>{"lamphouse:latch/normal"});
    EXPECT_TRUE(scene->ShowHint());
    EXPECT_EQ(dresser->particleWidgets.size(), 1u);
    // The states are set directly, the way the latch's and the key's actions would set them, and
    // this moves the hint on to the key.
    scene->FindItem("latch")->SetState("pulled", true);
    scene->FindItem("key")->SetState("normal", true);
    EXPECT_EQ(Names(Find(*scene).clicks), std::vector<std::string>{"lamphouse:key/normal"});

    // The door open and nothing else to do: the bubble, and false.
    scene->CloseTopField();
    // Waits up to 100 updates for the close-up's closing to finish, so that it no longer counts as
    // open.
    for (int update = 0; update < 100 && !dresser->closed; ++update)
        scene->UpdateScene(0.01f);
    scene->FindItem("key")->SetState("pool", true);
    scene->FindItem("door")->SetState("open", true);
    const Targets done = Find(*scene);
    EXPECT_TRUE(done.clicks.empty()) << Names(done.clicks).front();
    EXPECT_TRUE(done.uses.empty());
    const size_t flashes = main->particleWidgets.size();
    // With no targets, ShowHint adds no flash, shows the NoMoreHints text from the Interface
    // section and returns false. The bubble's duration of -1 is checked below.
    EXPECT_FALSE(scene->ShowHint());
    EXPECT_EQ(main->particleWidgets.size(), flashes);
    EXPECT_EQ(bubbles, std::vector<std::wstring>{
                           Tandry::GetLangString("NoMoreHints", Tandry::GetLangTable(), L"Interface")});
    EXPECT_EQ(bubbleSeconds, -1.0f);
}

TEST_F(QstSceneHintsTest, FieldsThatOpenEachOtherGiveAFiniteAnswer)
{
    QstScene* scene = Scene("lamphouse");
    QstField* main = scene->FindField("main");
    QstField* dresser = scene->FindField("dresser");
    Tandry::QstItem* opener = scene->FindItem("dresser");
    Tandry::QstItem* latch = scene->FindItem("latch");
    // These targets are built by hand and each one opens the other field. A search from either
    // field can only go round the loop, so it must end with false.
    QstHintTarget toDresser{main, nullptr, opener->currentState, opener, "dresser", nullptr, nullptr, nullptr};
    QstHintTarget backToMain{dresser, nullptr, latch->currentState, latch, "main", nullptr, nullptr, nullptr};
    const std::vector<QstHintTarget> clicks = {toDresser, backToMain};
    EXPECT_FALSE(scene->IsHintReachable(toDresser, "main", clicks, {}));
    EXPECT_FALSE(scene->IsHintReachable(backToMain, "dresser", clicks, {}));

    // The same loop with something to do inside: reachable through it.
    QstHintTarget direct = backToMain;
    direct.opensField.clear();
    const std::vector<QstHintTarget> withDirect = {toDresser, backToMain, direct};
    EXPECT_TRUE(scene->IsHintReachable(toDresser, "main", withDirect, {}));
    // Not from a field the target is not in, nor for another scene's item.
    EXPECT_FALSE(scene->IsHintReachable(direct, "main", withDirect, {}));
    QstHintTarget foreign = direct;
    // Pointing the target at a millrace item makes it foreign to this scene, so even its own field
    // gives false.
    foreign.item = Scene("millrace")->GetItems().begin()->second;
    EXPECT_FALSE(scene->IsHintReachable(foreign, "dresser", withDirect, {}));
}

TEST_F(QstSceneHintsTest, ATargetWhoseFieldIsOffScreenGetsNoFlash)
{
    QstScene* scene = Scene("lamphouse");
    QstField* dresser = scene->FindField("dresser");
    Tandry::QstItem* latch = scene->FindItem("latch");
    const QstHintTarget target{dresser, nullptr, latch->currentState, latch, "", nullptr, nullptr, nullptr};
    // The dresser is not open, so it has no parent. PlanFlash gives nothing, and spawning adds no
    // widget.
    ASSERT_EQ(dresser->parent, nullptr);
    EXPECT_FALSE(Tandry::PlanFlash(target, true).has_value());
    Tandry::SpawnFlashParticlesWidget(target, true);
    EXPECT_TRUE(dresser->particleWidgets.empty());
    QstHintTarget fieldless = target;
    // A target without a field gets no plan either, in the sparkle mode too.
    fieldless.field = nullptr;
    EXPECT_FALSE(Tandry::PlanFlash(fieldless, false).has_value());
}

TEST_F(QstSceneHintsTest, TheSparkleFlashesTheClustersEffectEveryFourToEightSeconds)
{
    struct Case {
        const char* scene;
        const char* effect;
    };
    // Each sample scene's sparkle uses its own effect, which PlanFlash picks when called with
    // false.
    for (const Case& c : {Case{"lamphouse", "flash_moor"}, Case{"millrace", "flash_glen"}}) {
        SCOPED_TRACE(c.scene);
        QstScene* scene = Scene(c.scene);
        const Targets targets = Find(*scene);
        ASSERT_FALSE(targets.clicks.empty());
        const auto plan = Tandry::PlanFlash(targets.clicks.front(), false);
        ASSERT_TRUE(plan.has_value());
        EXPECT_EQ(plan->effectName, c.effect);

        // The countdown starts somewhere between 4 and 8 seconds.
        const float countdown = scene->GetSparkleCountdown();
        EXPECT_GE(countdown, 4.0f);
        EXPECT_LE(countdown, 8.0f);
        QstField* main = scene->FindField("main");
        const size_t before = main->particleWidgets.size();
        // Half a second short of the countdown nothing flashes. One more second passes it, flashes
        // at most once and restarts the countdown in the same range.
        scene->UpdateIdleSparkle(countdown - 0.5f);
        EXPECT_EQ(main->particleWidgets.size(), before);
        scene->UpdateIdleSparkle(1.0f);
        EXPECT_GE(scene->GetSparkleCountdown(), 4.0f);
        EXPECT_LE(scene->GetSparkleCountdown(), 8.0f);
        // Only targets of at most 100 x 100 (and use targets) sparkle.
        size_t small = 0;
        for (const QstHintTarget& target : targets.clicks) {
            const Tandry::FloatRect bounds = target.state->GetBounds();
            // The area test counts targets of up to 100 x 100 = 10000. A flash is expected only if
            // some small click target or any use target exists.
            small += bounds.width * bounds.height <= 10000.0f ? 1 : 0;
        }
        EXPECT_EQ(main->particleWidgets.size(), before + (small + targets.uses.size() > 0 ? 1 : 0));
        if (main->particleWidgets.size() > before)
            EXPECT_EQ(DurationOf(main->particleWidgets.back()), DurationOf(c.effect));
    }
}

TEST_F(QstSceneHintsTest, TheSparklesPickIsTheGeneratorsNextValueModuloTheTargets)
{
    QstScene* scene = Scene("lamphouse");
    QstField* dresser = scene->OpenField("dresser", true);
    ASSERT_NE(dresser, nullptr);
    // Both items of the close-up are small: the latch and the key.
    scene->FindItem("key")->SetState("normal", true);
    const Targets targets = Find(*scene);
    ASSERT_EQ(targets.clicks.size(), 2u);
    for (const QstHintTarget& target : targets.clicks) {
        const Tandry::FloatRect bounds = target.state->GetBounds();
        ASSERT_LE(bounds.width * bounds.height, 10000.0f);
    }
    // For each seed, a separate generator seeded the same way predicts the pick: its first Next
    // value modulo the two targets.
    for (uint32_t seed : {1u, 2u, 3u, 77u}) {
        SCOPED_TRACE(seed);
        Tandry::RandomGenerator::Global().Seed(seed);
        Tandry::RandomGenerator copy;
        copy.Seed(seed);
        const uint32_t expected = static_cast<uint32_t>(copy.Next()) % 2u;
        // Reseeding the global generator makes the sparkle draw that same first value.
        Tandry::RandomGenerator::Global().Seed(seed);
        const size_t before = dresser->particleWidgets.size();
        scene->UpdateIdleSparkle(9.0f);
        ASSERT_EQ(dresser->particleWidgets.size(), before + 1);
        // The widget's effect stands where the picked target's flash plan says.
        const auto plan = Tandry::PlanFlash(targets.clicks[expected], false);
        ASSERT_TRUE(plan.has_value());
        const auto other = Tandry::PlanFlash(targets.clicks[1 - expected], false);
        // The two plans differ in x, so the effect's position shows which target was picked.
        ASSERT_NE(plan->x, other->x);
        Tandry::ParticlesWidget* widget = dresser->particleWidgets.back();
        float position[2] = {0.0f, 0.0f};
        static_cast<Tandry::Particles*>(widget->Effect())->GetPosition(position);
        EXPECT_EQ(position[0], plan->x);
        EXPECT_EQ(position[1], plan->y);
    }
}

TEST_F(QstSceneHintsTest, HoldingKeypadPlusShowsAllHintsOnUpdatesFiftyAndHundred)
{
    QstScene* scene = Scene("lamphouse");
    QstField* main = scene->FindField("main");
    auto& windows = dynamic_cast<Platform::HeadlessWindowSystem&>(Platform::GetPlatform().GetWindows());
    // Far from any sparkle.
    scene->UpdateIdleSparkle(0.0f);
    // 120 updates without the key held add no widget.
    RunUpdates(*scene, 120);
    const size_t unheld = main->particleWidgets.size();
    EXPECT_EQ(unheld, 0u);

    // The counters are reset so that the updates with the key held are counted from the first one
    // below.
    ShellTest::ResetSceneCounters();
    windows.SetKeyHeldForTest(Platform::VK_ADD, true);
    std::vector<int> flashedAt;
    for (int update = 1; update <= 120; ++update) {
        const size_t before = main->particleWidgets.size();
        scene->UpdateScene(0.0f);
        // Records each update after which main gained a widget.
        if (main->particleWidgets.size() > before)
            flashedAt.push_back(update);
    }
    // Releases the key before the check, so a failing expectation cannot leave it held for later
    // tests.
    windows.SetKeyHeldForTest(Platform::VK_ADD, false);
    EXPECT_EQ(flashedAt, (std::vector<int>{50, 100}));
}

} // namespace
