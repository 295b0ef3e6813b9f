// The study played with scripted input on the scene host, through the
// application's own loop, from a profile standing in the study: the note,
// the desk's code, the safe's combination from the card, the attic key on
// the hatch (the attic counts as won at once here), the hairpin from the bar
// on the cellar door, the lock picked by aiming at its arrow, and the
// open cellar door leading up into the tower. Then the desk and the lock won
// by their skip buttons on a copy whose skip time is 1 s.
#include "game/app/BoardRegistry.h"
#include "game/minigames/QstFieldDoorLock.h"
#include "game/quest/field/QstFieldLayer.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/layers/QstLayer.h"
#include "game/quest/layers/QstLayerData.h"
#include "game/quest/pool/QstPoolData.h"
#include "resources/ini/LangTable.h"
#include "tests/game/minigames/PlaythroughFixture.h"
#include "tests/game/quest/pool/PoolTestSupport.h"
#include "tests/game/support/ScriptedInput.h"
#include "tests/game/support/AtticRoad.h"
#include "tests/game/support/StudyRoad.h"
#include "game/hog/StartHiddenObjectGame.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using ShellTest::ScriptedInput;

class StudyPlaythroughTest : public MinigameTest::PlaythroughFixture {
protected:
    void SetUp() override
    {
        PlaythroughFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The attic counts as won at once: its board is played on the
        // game's road.
        Tandry::gGameIni.Clear();
        Tandry::gGameIni.LoadText(WithSkipHog(TestSupport::ReadFile(folder.Path() / "res" / "game.ini")));
        Tandry::ResetSkipHog();
    }
    static std::string WithSkipHog(std::string settings)
    {
        const std::string game = "[Game]\n";
        const size_t at = settings.find(game);
        if (at != std::string::npos)
            settings.insert(at + game.size(), "SkipHOG=1\n");
        return settings;
    }
    void TearDown() override
    {
        Tandry::ResetSkipHog();
        PlaythroughFixture::TearDown();
    }
    void Start() { PlaythroughFixture::Start("study"); }
    std::string StateOf(const std::string& itemName) { return study.StateOf(itemName); }

    ShellTest::StudyRoad study{TheScene(), ThePool()};
    ShellTest::AtticRoad attic{study, TheScene()};
};

TEST_F(StudyPlaythroughTest, TheDeskSafeAndLockAreWonByPlayAndTheCellarDoorLeadsIntoTheTower)
{
    Start();
    ASSERT_NE(host->scene, nullptr);
    ASSERT_EQ(host->scene->name, "study");
    EXPECT_TRUE(Boxes().empty());
    // The slate names the desk's order.
    EXPECT_EQ(Tandry::GetLangString("study_note", Tandry::GetLangTable(), L"TextLayers"),
              L"The desk: three, one, four, two.");
    EXPECT_EQ(StateOf("note"), "normal");
    EXPECT_EQ(StateOf("card"), "off");

    // 1. The desk.
    study.PlayTheDesk(*script);
    Play();
    EXPECT_EQ(StateOf("desk"), "open");
    EXPECT_EQ(StateOf("card"), "shown");
    EXPECT_EQ(Tandry::GetLangString("study_card", Tandry::GetLangTable(), L"TextLayers"), L"2 7 1 9");

    // 2. The safe, with the card's digits; the attic key flies into the bar.
    Tandry::QstItem* hairpin = host->scene->FindItem("hairpin");
    Tandry::QstItem* key = host->scene->FindItem("attic_key");
    ASSERT_NE(hairpin, nullptr);
    ASSERT_NE(key, nullptr);
    study.PlayTheSafe(*script);
    Play();
    EXPECT_EQ(StateOf("safe"), "open");
    EXPECT_TRUE(host->pool->HasItem(key));
    EXPECT_FALSE(host->pool->HasItem(hairpin));
    EXPECT_EQ(StateOf("hatch"), "closed");

    // 3. The key opens the hatch; the open hatch gives the hairpin at once
    // while the attic is skipped.
    attic.OpenTheHatch(*script);
    Play();
    EXPECT_EQ(StateOf("hatch"), "open");
    EXPECT_FALSE(host->pool->HasItem(key)) << "the key is spent";
    attic.ClickTheOpenHatch(*script);
    attic.WaitForTheHairpin(*script);
    Play();
    EXPECT_EQ(StateOf("hatch"), "searched");
    EXPECT_TRUE(host->pool->HasItem(hairpin));
    EXPECT_EQ(StateOf("hairpin"), "pool");

    // 4. The hairpin on the cellar door opens the lock, aimed at its red
    // arrow for each pin.
    study.PlayTheLock(*script);
    Play();
    EXPECT_EQ(StateOf("cellar_door"), "open");
    EXPECT_FALSE(host->pool->HasItem(hairpin)) << "the hairpin is spent";
    EXPECT_EQ(study.DialogKeys(), (std::vector<std::string>{"buro", "safe", "door_lock"}));
    for (size_t i = 0; i < study.DialogTexts().size(); ++i)
        EXPECT_EQ(study.DialogTexts()[i],
                  Tandry::GetLangString(study.DialogKeys()[i], Tandry::GetLangTable(), L"Tutor"));

    // 5. The open cellar door leads up into the tower.
    study.ClickTheOpenCellarDoor(*script);
    script->When([this] { return !gameBoards.empty(); });
    Play();
    EXPECT_EQ(gameBoards, std::vector<std::string>{"tower"});
    EXPECT_TRUE(movies.empty());

    host->scene->SaveState();
    const std::string saved = Profile("Scenes", "study");
    for (const char* part : {"state=\"open\" name=\"desk\"", "state=\"shown\" name=\"card\"",
                             "state=\"open\" name=\"safe\"", "state=\"searched\" name=\"hatch\"",
                             "state=\"open\" name=\"cellar_door\""})
        EXPECT_NE(saved.find(part), std::string::npos) << part << " in\n" << saved;
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(StudyPlaythroughTest, WithAOneSecondSkipTimeTheDeskAndTheLockAreSkipped)
{
    LowerTheSkipTime(WithSkipHog);
    Start();
    ASSERT_NE(host->scene, nullptr);
    study.OpenField(*script, "main/desk", "desk");
    study.CloseTutorDialog(*script);
    study.SkipField(*script, "desk");
    script->When([this] { return StateOf("card") == "shown" && study.TopFieldIs("main"); });
    Play();
    EXPECT_EQ(StateOf("desk"), "open");

    // The safe has no skip button: its combination.
    study.PlayTheSafe(*script);
    attic.OpenTheHatch(*script);
    attic.ClickTheOpenHatch(*script);
    attic.WaitForTheHairpin(*script);
    Play();
    Tandry::QstItem* hairpin = host->scene->FindItem("hairpin");
    ASSERT_TRUE(host->pool->HasItem(hairpin));

    study.UseHairpinOnDoor(*script);
    study.CloseTutorDialog(*script);
    study.SkipField(*script, "lock");
    script->When([this] { return StateOf("cellar_door") == "open" && study.TopFieldIs("main"); });
    Play();
    const auto* lock = dynamic_cast<Tandry::QstFieldDoorLock*>(host->scene->FindField("lock"));
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->step, 0) << "won by the skip, not by play";
    EXPECT_FALSE(host->pool->HasItem(hairpin));
}

// The road: the millrace's open gate leads into the study, and the study's
// way out leads back.
TEST_F(StudyPlaythroughTest, TheOpenGateLeadsIntoTheStudyAndItsExitBack)
{
    PlaythroughFixture::Start("millrace");
    ASSERT_NE(host->scene, nullptr);
    Tandry::QstLayer* gate = nullptr;
    for (Tandry::QstFieldLayer* layer : host->scene->FindField("main")->layers)
        if (layer->layer->data->GetName() == "main/gate_open")
            gate = layer->layer;
    ASSERT_NE(gate, nullptr);
    script->ClickAt(ScriptedInput::SceneLayer(TheScene(), "main/lantern_dark"))
        .When([this, gate] { return StateOf("gate") == "open" && gate->alpha == 1.0f; })
        .MoveTo(ScriptedInput::SceneLayer(TheScene(), "main/sign_text"))
        .AtUpdate(0)
        .ClickAt(ScriptedInput::SceneLayer(TheScene(), "main/gate_open"))
        .When([this] { return !gameBoards.empty(); });
    Play();
    EXPECT_EQ(gameBoards, std::vector<std::string>{"study"});

    script.reset();
    Start();
    script->MoveTo(ScriptedInput::SceneLayer(TheScene(), "main/note_text"))
        .AtUpdate(0)
        .MoveTo(ScriptedInput::SceneLayer(TheScene(), "main/millrace_exit"))
        .AtUpdate(0)
        .ClickAt(ScriptedInput::SceneLayer(TheScene(), "main/millrace_exit"))
        .When([this] { return gameBoards.size() == 2; });
    Play();
    EXPECT_EQ(gameBoards, (std::vector<std::string>{"study", "millrace"}));
}

} // namespace
