// Hints in the sample's scenes: what the hint button flashes as the
// lamphouse is played, the "no more hints" answer, the reachability search
// over fields that open each other, the idle sparkle and the developer's
// show-all key.
#include "game/quest/field/QstField.h"
#include "game/quest/guide/QstHintTarget.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/scene/QstScene.h"
#include "game/quest/guide/SpawnFlashParticlesWidget.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/PlayerInfo.h"
#include "graphics/context/Font.h"
#include "particles/Particles.h"
#include "particles/ParticlesWidget.h"
#include "platform/headless/HeadlessWindowSystem.h"
#include "platform/window/VirtualKeys.h"
#include "resources/ini/GameIni.h"
#include "resources/ini/LangTable.h"
#include "tests/game/support/EffectReach.h"
#include "tests/game/support/SampleSceneFixture.h"
#include "util/RandomGenerator.h"
#include "resources/images/ImageWriters.h"
#include "tests/game/quest/actions/TestActionKinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Tandry::QstField;
using Tandry::QstHintTarget;
using Tandry::QstScene;

// Adds to the sample scene fixture helpers for listing hint targets by name and telling effects
// apart. It also records every speech bubble a scene raises through OnBubble, so tests can check
// the "no more hints" answer and how long it stays.
class QstSceneHintsTest : public ShellTest::SampleSceneFixture {
protected:
    void SetUp() override
    {
        SampleSceneFixture::SetUp();
    }

    // FindHintTargets fills both lists in the order it ranks them, and the tests compare that
    // order.
    struct Targets {
        std::vector<QstHintTarget> clicks;
        std::vector<QstHintTarget> uses;
    };
    // Collects a scene's current click and use targets into fresh vectors, so no earlier result is
    // carried over.
    static Targets Find(QstScene& scene)
    {
        Targets targets;
        scene.FindHintTargets(targets.clicks, targets.uses);
        return targets;
    }
    // Builds "item reference/state name" strings such as "hintyard:hatch/normal", in the targets'
    // own order, so whole target lists compare as plain string vectors.
    static std::vector<std::string> Names(const std::vector<QstHintTarget>& targets)
    {
        std::vector<std::string> names;
        for (const QstHintTarget& target : targets)
            names.push_back(target.item->reference + "/" + target.state->name);
        return names;
    }
    // The duration tells the effects of the sample apart.
    static float DurationOf(const std::string& effect) { return Tandry::Particles(effect).Params().duration; }
    // Reads the duration from the effect of a spawned flash widget. The cast holds only because
    // every flash widget checked here carries a Particles effect.
    static float DurationOf(const Tandry::ParticlesWidget* widget)
    {
        return static_cast<Tandry::Particles*>(widget->Effect())->Params().duration;
    }
public:
    // Bound as the yard scene's bubble call in QstHintYardTest::SetUp. Every text is kept in
    // order, but only the latest duration is kept.
    void OnBubble(const std::wstring& text, float seconds)
    {
        bubbles.push_back(text);
        bubbleSeconds = seconds;
    }
    // Steps the scene in updates of 0.01 seconds each, so 100 updates cover one second of scene
    // time.
    static void RunUpdates(QstScene& scene, int updates)
    {
        for (int update = 0; update < updates; ++update)
            scene.UpdateScene(0.01f);
    }

    // Texts of all bubbles raised since the fixture was built, oldest first.
    std::vector<std::wstring> bubbles;
    float bubbleSeconds = 0.0f;
};

// Two clicks form a loop: one in main opens dresser, the other in dresser opens main, and neither
// does anything else. A search that followed openings without remembering visited fields would
// circle forever, so a false answer shows that the search ends.
TEST_F(QstSceneHintsTest, FieldsThatOpenEachOtherGiveAFiniteAnswer)
{
    QstScene* scene = Scene("lamphouse");
    QstField* main = scene->FindField("main");
    QstField* dresser = scene->FindField("dresser");
    Tandry::QstItem* opener = scene->FindItem("dresser");
    Tandry::QstItem* latch = scene->FindItem("latch");
    // The string in the target is the field the click opens. An empty string means the click acts
    // where it is.
    QstHintTarget toDresser{main, nullptr, opener->currentState, opener, "dresser", nullptr, nullptr, nullptr};
    QstHintTarget backToMain{dresser, nullptr, latch->currentState, latch, "main", nullptr, nullptr, nullptr};
    const std::vector<QstHintTarget> clicks = {toDresser, backToMain};
    // From main, toDresser only leads to dresser, whose one target only leads back to main, so
    // there is nothing to reach.
    EXPECT_FALSE(scene->IsHintReachable(toDresser, "main", clicks, {}));
    EXPECT_FALSE(scene->IsHintReachable(backToMain, "dresser", clicks, {}));

    // The same loop with something to do inside: reachable through it.
    QstHintTarget direct = backToMain;
    // With opensField cleared, direct is a click with its own effect inside dresser, so the way
    // from main through toDresser now ends at real work.
    direct.opensField.clear();
    const std::vector<QstHintTarget> withDirect = {toDresser, backToMain, direct};
    EXPECT_TRUE(scene->IsHintReachable(toDresser, "main", withDirect, {}));
    // Not from a field the target is not in, nor for another scene's item.
    EXPECT_FALSE(scene->IsHintReachable(direct, "main", withDirect, {}));
    QstHintTarget foreign = direct;
    // Any item of millrace will do: only the item's scene differs from the lamphouse target's, and
    // the field stays dresser.
    foreign.item = Scene("millrace")->GetItems().begin()->second;
    EXPECT_FALSE(scene->IsHintReachable(foreign, "dresser", withDirect, {}));
}

// The dresser field has never been opened, so it has no parent and nothing of it is on screen.
TEST_F(QstSceneHintsTest, ATargetWhoseFieldIsOffScreenGetsNoFlash)
{
    QstScene* scene = Scene("lamphouse");
    QstField* dresser = scene->FindField("dresser");
    Tandry::QstItem* latch = scene->FindItem("latch");
    const QstHintTarget target{dresser, nullptr, latch->currentState, latch, "", nullptr, nullptr, nullptr};
    ASSERT_EQ(dresser->parent, nullptr);
    // The second argument picks the hint button's flash (true) over the idle sparkle (false), as
    // TheSparkleIsTheClustersFlash shows. Neither may be planned for an unshown field.
    EXPECT_FALSE(Tandry::PlanFlash(target, true).has_value());
    // Spawning must match the plan: with nothing planned, no widget is added to the field.
    Tandry::SpawnFlashParticlesWidget(target, true);
    EXPECT_TRUE(dresser->particleWidgets.empty());
    // A target with no field at all gets no plan either, here checked for the sparkle.
    QstHintTarget fieldless = target;
    fieldless.field = nullptr;
    EXPECT_FALSE(Tandry::PlanFlash(fieldless, false).has_value());
}

// In both sample scenes the sparkle uses the flash of the scene's cluster, while the hint button
// uses "Hint" in each.
TEST_F(QstSceneHintsTest, TheSparkleIsTheClustersFlash)
{
    struct Case {
        const char* scene;
        const char* item;
        const char* effect;
    };
    for (const Case& c : {Case{"lamphouse", "dresser", "flash_moor"}, Case{"millrace", "lantern", "flash_glen"}}) {
        SCOPED_TRACE(c.scene);
        QstScene* scene = Scene(c.scene);
        Tandry::QstItem* item = scene->FindItem(c.item);
        ASSERT_NE(item, nullptr);
        const QstHintTarget target{scene->FindField("main"), nullptr, item->currentState, item, "",
                                   nullptr, nullptr, nullptr};
        const auto sparkle = Tandry::PlanFlash(target, false);
        ASSERT_TRUE(sparkle.has_value());
        EXPECT_EQ(sparkle->effectName, c.effect);
        EXPECT_EQ(Tandry::PlanFlash(target, true)->effectName, "Hint");
    }
}

// The hint button's rings and the clusters' idle sparkles mark one thing:
// none reaches further from its middle than a thing the sparkle may pick
// (at most 100 x 100) is wide, and each shows long enough to be seen, the
// hint's for four seconds.
TEST_F(QstSceneHintsTest, EachHintEffectStaysByWhatItMarksLongEnoughToBeSeen)
{
    struct Case {
        const char* effect;
        float shown;
    };
    // The shown value is the least time each effect must stay visible: four seconds for the hint's
    // rings and half a second for each cluster flash.
    for (const Case& c : {Case{"Hint", 4.0f}, Case{"flash_moor", 0.5f}, Case{"flash_glen", 0.5f}}) {
        SCOPED_TRACE(c.effect);
        Tandry::Particles effect(c.effect);
        ASSERT_TRUE(effect.IsLoaded());
        ASSERT_NE(effect.GetImage(), nullptr);
        // An arbitrary point away from the screen's edges, so that the reach is measured around a
        // known middle.
        const float middle[2] = {500.0f, 300.0f};
        effect.StartAt(middle);
        // The 10.0f and the lambda give MeasureEffect a time span and a way to advance the effect.
        // It reports the farthest reach from the middle and the last moment anything was shown.
        const ShellTest::EffectReach seen = ShellTest::MeasureEffect(
            effect, middle[0], middle[1], 10.0f, [&effect](float dt) { effect.Update(dt); });
        // 64 is the bound this test holds every effect's reach to.
        EXPECT_LE(seen.reach, 64.0f);
        EXPECT_GE(seen.lastShown, c.shown);
        EXPECT_TRUE(effect.IsFinished()) << "a flash ends by itself";
    }
}

// The safe's numbers are on the card the desk gives: with the desk still
// locked the compass points at the desk, and once it is open at the safe.
TEST_F(QstSceneHintsTest, InTheStudyTheCompassPointsAtTheDeskBeforeTheSafe)
{
    QstScene* study = Scene("study");
    // The pictures are loaded before the targets are sought, and the top field is checked to
    // exist, since the search works from the top field.
    study->LoadImages();
    ASSERT_NE(study->GetTopField(), nullptr);
    const Targets locked = Find(*study);
    ASSERT_FALSE(locked.clicks.empty());
    // front() is the first-ranked target, the one the hint button would flash.
    EXPECT_EQ(Names(locked.clicks).front(), "study:desk/locked");

    // The desk is opened and the card shown, so that the safe's numbers are known before the next
    // search.
    ASSERT_TRUE(study->FindItem("desk")->SetState("open", true));
    ASSERT_TRUE(study->FindItem("card")->SetState("shown", true));
    const Targets open = Find(*study);
    ASSERT_FALSE(open.clicks.empty());
    EXPECT_EQ(Names(open.clicks).front(), "study:safe/locked");
}

// The open gate leads on into the study, the study's open cellar door up
// into the tower, the tower's open trapdoor down into the workshop and the
// workshop's open door into the crypt: ways out, which the compass never
// points at, so with nothing else left it answers that nothing is. The
// lamphouse's opening has no picture and is never a target.
TEST_F(QstSceneHintsTest, TheOpenDoorsOnTheRoadAreWaysOutAndNoHintTargets)
{
    QstScene* millrace = Scene("millrace");
    millrace->LoadImages();
    ASSERT_NE(millrace->GetTopField(), nullptr);
    // Even before the gate is opened, no gate target may appear among the clicks.
    const std::vector<std::string> before = Names(Find(*millrace).clicks);
    EXPECT_NE(std::find(before.begin(), before.end(), "millrace:lantern/dark"), before.end());
    for (const std::string& name : before)
        EXPECT_EQ(name.find("gate"), std::string::npos) << name;

    ASSERT_TRUE(millrace->FindItem("lantern")->SetState("lit", true));
    ASSERT_TRUE(millrace->FindItem("gate")->SetState("open", true));
    const Targets open = Find(*millrace);
    // The streamed message is built only when the check fails, that is, when clicks is non-empty,
    // so front() is valid whenever it runs.
    EXPECT_TRUE(open.clicks.empty()) << Names(open.clicks).front();
    EXPECT_TRUE(open.uses.empty());
    QstField* main = millrace->FindField("main");
    // The flash count is taken before ShowHint, so that a refused hint can be shown to have added
    // no widget.
    const size_t flashes = main->particleWidgets.size();
    EXPECT_FALSE(millrace->ShowHint());
    EXPECT_EQ(main->particleWidgets.size(), flashes);

    QstScene* study = Scene("study");
    study->LoadImages();
    ASSERT_NE(study->GetTopField(), nullptr);
    // With the desk, the safe and the cellar door all open, only the cellar door's listing is
    // checked: it must not appear.
    for (const char* item : {"desk", "safe", "cellar_door"})
        ASSERT_TRUE(study->FindItem(item)->SetState("open", true)) << item;
    for (const std::string& name : Names(Find(*study).clicks))
        EXPECT_EQ(name.find("cellar_door"), std::string::npos) << name;

    QstScene* tower = Scene("tower");
    tower->LoadImages();
    ASSERT_NE(tower->GetTopField(), nullptr);
    // Sets every tower item to its finished state, so that only the open trapdoor could still be
    // offered.
    for (const auto& [item, state] : std::vector<std::pair<const char*, const char*>>{
             {"key1", "pool"}, {"key2", "pool"}, {"musicbox", "done"}, {"spyglass", "used"},
             {"tilelock", "open"}, {"trapdoor", "open"}})
        ASSERT_TRUE(tower->FindItem(item)->SetState(state, true)) << item;
    const Targets towerOpen = Find(*tower);
    EXPECT_TRUE(towerOpen.clicks.empty()) << Names(towerOpen.clicks).front();
    QstField* towerMain = tower->FindField("main");
    const size_t towerFlashes = towerMain->particleWidgets.size();
    EXPECT_FALSE(tower->ShowHint());
    EXPECT_EQ(towerMain->particleWidgets.size(), towerFlashes);

    QstScene* workshop = Scene("workshop");
    workshop->LoadImages();
    ASSERT_NE(workshop->GetTopField(), nullptr);
    // In the workshop the frame is done, the burner lit and the door open. The door is then
    // checked not to appear.
    for (const auto& [item, state] : std::vector<std::pair<const char*, const char*>>{
             {"frame", "done"}, {"burner", "lit"}, {"door", "open"}})
        ASSERT_TRUE(workshop->FindItem(item)->SetState(state, true)) << item;
    for (const std::string& name : Names(Find(*workshop).clicks))
        EXPECT_EQ(name.find("door"), std::string::npos) << name;

    QstScene* lamphouse = Scene("lamphouse");
    lamphouse->LoadImages();
    // The prologue item exists in the lamphouse, so its absence from the targets is a real
    // exclusion and not a missing item.
    ASSERT_NE(lamphouse->FindItem("prologue"), nullptr);
    for (const std::string& name : Names(Find(*lamphouse).clicks))
        EXPECT_EQ(name.find("prologue"), std::string::npos) << name;
}

// A scene of the test's own with the test action kinds: in "main" a box of
// 100 x 100, a board of 101 x 100 and a hatch of 50 x 50 that opens "cell",
// where a gem lies. Every item has a state "done" with nothing to do.
class QstHintYardTest : public QstSceneHintsTest {
protected:
    // Builds the yard from files written at test time: grey pictures of the stated sizes, their
    // placements, the scene XML, and a cluster entry in the game ini.
    void SetUp() override
    {
        QstSceneHintsTest::SetUp();
        WritePicture("main/back", 1024, 768);
        WritePicture("main/box", 100, 100);
        WritePicture("main/board", 101, 100);
        WritePicture("main/hatch", 50, 50);
        WritePicture("cell/back", 400, 300);
        WritePicture("cell/gem", 30, 30);
        // Each record is x, y, four zeros and a depth. With Centre, box at (100, 100) of 100 x 100
        // gives a centre of (150, 150), and hatch at (600, 100) of 50 x 50 gives (625, 125).
        WriteFile("data/scenes/hintyard/layers.ini",
                  "[layers]\nmain/back=0 0 0 0 0 0 0\nmain/box=100 100 0 0 0 0 1\nmain/board=300 100 0 0 0 0 1\n"
                  "main/hatch=600 100 0 0 0 0 1\ncell/back=300 200 0 0 0 0 10\ncell/gem=400 300 0 0 0 0 11\n");
        WriteFile("data/scenes/hintyard.xml", R"(<Scene ambient_sounds="moor">
    <Field name="main" mask="main/">
        <Item name="box"><State name="normal" image="main/box"><OnClick><Instant hint="4"/></OnClick></State><State name="done"/></Item>
        <Item name="board"><State name="normal" image="main/board"><OnClick><Instant hint="4"/></OnClick></State><State name="done"/></Item>
        <Item name="hatch"><State name="normal" image="main/hatch"><OnClick><Instant name="cell" hint="6"/></OnClick></State><State name="done"/></Item>
    </Field>
    <Field name="cell" mask="cell/">
        <Item name="gem"><State name="normal" image="cell/gem"><OnClick><Instant hint="4"/></OnClick></State><State name="done"/></Item>
    </Field>
</Scene>)");
        // The yard lies on the moor, so that it sparkles with the moor's flash.
        std::string ini = Tandry::gGameIni.FormatText();
        // Only the first "lamphouse" after the "[clusters]" heading is looked for, so the scene is
        // added to the cluster that lists the lamphouse.
        const size_t lamphouse = ini.find("lamphouse", ini.find("[clusters]"));
        ASSERT_NE(lamphouse, std::string::npos) << ini;
        // Inserts right after the name, so "...lamphouse" becomes "...lamphouse,hintyard".
        // Reloading the text then makes GetClusterName report "moor".
        ini.insert(lamphouse + std::string("lamphouse").size(), ",hintyard");
        Tandry::gGameIni.LoadText(ini);
        yard = std::make_unique<QstScene>("hintyard");
        const bool loaded = yard->LoadSceneFile();
        // On failure, the latest dialog box text explains why the file would not load.
        ASSERT_TRUE(loaded) << (Boxes().empty() ? std::wstring() : Boxes().back().text);
        // Load runs only after LoadSceneFile has read the file.
        yard->Load();
        // The fields lay their layers out with their pictures.
        yard->LoadImages();
        // OnBubble is a member of the base fixture, so this is cast to that class to bind it.
        yard->SetBubbleCall(Tandry::BoundCall<void(const std::wstring&, float)>(
            static_cast<QstSceneHintsTest*>(this), &QstSceneHintsTest::OnBubble));
        ASSERT_NE(yard->GetTopField(), nullptr);
    }
    // The scene is destroyed before the base fixture's own teardown runs.
    void TearDown() override
    {
        yard.reset();
        QstSceneHintsTest::TearDown();
    }
    // Creates any missing parent folders first. Binary mode writes the text byte for byte, with no
    // newline translation.
    static void WriteFile(const std::string& path, const std::string& text)
    {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static void WritePicture(const std::string& layer, int width, int height)
    {
        const std::string path = "data/scenes/hintyard/" + layer + ".png";
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The pixel count is computed in size_t, and every pixel is the same opaque grey.
        const std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height), 0xFF808080u);
        ASSERT_TRUE(Tandry::SavePngToFile(path, {width, height, pixels.data()}));
    }
    // "done" is the state in which each yard item has nothing left to do.
    void SetDone(const char* item) { yard->FindItem(item)->SetState("done", true); }
    // The centre of the item's pictures in its field.
    Tandry::FloatRect Centre(const char* item)
    {
        const Tandry::FloatRect bounds = yard->FindItem(item)->currentState->GetBounds();
        return Tandry::FloatRect{bounds.x + bounds.width / 2.0f, bounds.y + bounds.height / 2.0f, 0.0f, 0.0f};
    }

    // Declared before yard, so it is constructed before the scene and destroyed after it, keeping
    // the test action kinds in place while the scene's actions exist.
    QuestTest::TestKindsInstalled kinds;
    std::unique_ptr<QstScene> yard;
};

TEST_F(QstHintYardTest, TheHintButtonFlashesWhatLeadsOnFirstThenTheTopFieldsTargets)
{
    QstField* main = yard->FindField("main");
    // The hatch ranks first because it opens a field. The box and the board follow in file order.
    EXPECT_EQ(Names(Find(*yard).clicks),
              (std::vector<std::string>{"hintyard:hatch/normal", "hintyard:box/normal", "hintyard:board/normal"}));
    // One press flashes only the first-ranked target: a single widget, with the hint effect.
    EXPECT_TRUE(yard->ShowHint());
    ASSERT_EQ(main->particleWidgets.size(), 1u);
    EXPECT_EQ(DurationOf(main->particleWidgets.back()), DurationOf("Hint"));
    float position[2] = {0.0f, 0.0f};
    static_cast<Tandry::Particles*>(main->particleWidgets.back()->Effect())->GetPosition(position);
    EXPECT_EQ(position[0], Centre("hatch").x);
    EXPECT_EQ(position[1], Centre("hatch").y);
    // 625 - 150 = 475, the gap that the layers' x values and picture widths give.
    EXPECT_EQ(Centre("hatch").x - Centre("box").x, 475.0f) << "the layers' own placement";

    // The close-up on top: only what lies in it.
    QstField* cell = yard->OpenField("cell", true);
    ASSERT_NE(cell, nullptr);
    // With cell on top, the search considers only cell, so main's targets drop out.
    EXPECT_EQ(Names(Find(*yard).clicks), std::vector<std::string>{"hintyard:gem/normal"});
    EXPECT_TRUE(yard->ShowHint());
    // The flash goes into the top field, and main keeps its one earlier widget.
    EXPECT_EQ(cell->particleWidgets.size(), 1u);
    EXPECT_EQ(main->particleWidgets.size(), 1u);
    yard->CloseTopField();
    // Closing fades the field out. Up to 100 updates (one second) are run until cell reports
    // itself closed.
    for (int update = 0; update < 100 && !cell->closed; ++update)
        yard->UpdateScene(0.01f);

    // The gem done, the hatch leads nowhere any more.
    SetDone("gem");
    // With the gem done, cell holds nothing left to do, so the hatch that opens it is no longer a
    // target.
    EXPECT_EQ(Names(Find(*yard).clicks), (std::vector<std::string>{"hintyard:box/normal", "hintyard:board/normal"}));
    for (const char* item : {"box", "board", "hatch"})
        SetDone(item);
    const size_t flashes = main->particleWidgets.size();
    // With nothing left, ShowHint answers false and adds no flash. Instead it raises the
    // "NoMoreHints" text once, with a duration of -1.
    EXPECT_FALSE(yard->ShowHint());
    EXPECT_EQ(main->particleWidgets.size(), flashes);
    EXPECT_EQ(bubbles, std::vector<std::wstring>{
                           Tandry::GetLangString("NoMoreHints", Tandry::GetLangTable(), L"Interface")});
    EXPECT_EQ(bubbleSeconds, -1.0f);
}

// Area decides: the board's 101 x 100 = 10100 pixels exceed 10000, while the box's 100 x 100 =
// 10000 does not.
TEST_F(QstHintYardTest, OnlyTargetsOfAtMostTenThousandPixelsSparkle)
{
    QstField* main = yard->FindField("main");
    for (const char* item : {"box", "hatch"})
        SetDone(item);
    // The board (101 x 100) alone: the hint button takes it, the sparkle never.
    for (int round = 0; round < 5; ++round) {
        // 9 seconds exceeds the largest countdown of 8, so each call runs the countdown out. The
        // countdown is then re-drawn between 4 and 8, yet no sparkle appears for the board.
        yard->UpdateIdleSparkle(9.0f);
        EXPECT_GE(yard->GetSparkleCountdown(), 4.0f);
        EXPECT_LE(yard->GetSparkleCountdown(), 8.0f);
    }
    EXPECT_TRUE(main->particleWidgets.empty());
    // The hint button ignores the size limit and flashes the board.
    EXPECT_TRUE(yard->ShowHint());
    EXPECT_EQ(main->particleWidgets.size(), 1u);

    // The box (100 x 100) does sparkle, with the cluster's flash rather than the hint's.
    EXPECT_EQ(yard->GetClusterName(), "moor");
    yard->FindItem("box")->SetState("normal", true);
    const float countdown = yard->GetSparkleCountdown();
    // Advancing by the countdown minus 0.5 leaves half a second to go, so no sparkle yet. The next
    // 1.0 second passes zero.
    yard->UpdateIdleSparkle(countdown - 0.5f);
    EXPECT_EQ(main->particleWidgets.size(), 1u);
    yard->UpdateIdleSparkle(1.0f);
    ASSERT_EQ(main->particleWidgets.size(), 2u);
    EXPECT_EQ(DurationOf(main->particleWidgets.back()), DurationOf("flash_moor"));
    float position[2] = {0.0f, 0.0f};
    static_cast<Tandry::Particles*>(main->particleWidgets.back()->Effect())->GetPosition(position);
    EXPECT_EQ(position[0], Centre("box").x);
    EXPECT_EQ(position[1], Centre("box").y);
}

TEST_F(QstHintYardTest, TheSparklesPickIsTheGeneratorsNextValueModuloTheTargets)
{
    QstField* main = yard->FindField("main");
    // Two small targets: the hatch (first, it opens a field) and the box.
    const float centres[2] = {Centre("hatch").x, Centre("box").x};
    for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 77u}) {
        SCOPED_TRACE(seed);
        Tandry::RandomGenerator reference;
        reference.Seed(seed);
        // A separate generator with the same seed predicts the draw. For example, an even first
        // Next() picks index 0, the hatch.
        const uint32_t expected = static_cast<uint32_t>(reference.Next()) % 2u;
        // Seeding the global generator the same way assumes the sparkle's pick is its first draw
        // after seeding.
        Tandry::RandomGenerator::Global().Seed(seed);
        const size_t before = main->particleWidgets.size();
        yard->UpdateIdleSparkle(9.0f);
        ASSERT_EQ(main->particleWidgets.size(), before + 1);
        float position[2] = {0.0f, 0.0f};
        static_cast<Tandry::Particles*>(main->particleWidgets.back()->Effect())->GetPosition(position);
        EXPECT_EQ(position[0], centres[expected]);
    }
}

TEST_F(QstHintYardTest, HoldingKeypadPlusShowsAllHintsOnUpdatesFiftyAndHundred)
{
    QstField* main = yard->FindField("main");
    auto& windows = dynamic_cast<Platform::HeadlessWindowSystem&>(Platform::GetPlatform().GetWindows());
    // Counts, over 120 updates of zero seconds, the updates on which main gained widgets. Zero
    // time keeps the idle sparkle from ever firing.
    const auto run = [&](bool held) {
        // Resets the counters so that both runs count updates from 1.
        ShellTest::ResetSceneCounters();
        windows.SetKeyHeldForTest(Platform::VK_ADD, held);
        std::vector<int> flashedAt;
        for (int update = 1; update <= 120; ++update) {
            const size_t before = main->particleWidgets.size();
            yard->UpdateScene(0.0f);
            if (main->particleWidgets.size() > before) {
                flashedAt.push_back(update);
                // Every click target at once, with the hint effect.
                EXPECT_EQ(main->particleWidgets.size(), before + 3);
            }
        }
        // The key is released before returning, so a held key does not leak into later runs.
        windows.SetKeyHeldForTest(Platform::VK_ADD, false);
        return flashedAt;
    };
    EXPECT_TRUE(run(false).empty());
    EXPECT_EQ(run(true), (std::vector<int>{50, 100}));
}

} // namespace
