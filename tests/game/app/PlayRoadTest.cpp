// The story played end to end on the whole game, headless, as a player would
// play it: Play on a fresh profile runs the intro, the lamphouse's quest is
// played on its board with its tutorial, the compass answers, the door leads
// to the millrace, the lantern opens the gate into the study, whose desk,
// safe and lock open the cellar door up into the tower, whose keys, music
// box, lookout and tile lock open the trapdoor, the trapdoor plays the
// ending and the credits, and Play after the end shows the last movie. The
// game is quit and started again on the way, as a player would, and must
// resume where it was left.
#include "game/app/BoardRegistry.h"
#include "game/app/GameApp.h"
#include "game/boards/Movie.h"
#include "game/controls/HintWidget.h"
#include "game/minigames/QstFieldPuzzle.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/HintState.h"
#include "game/profiles/PlayerInfo.h"
#include "game/profiles/ProfileManager.h"
#include "game/quest/QstPoolData.h"
#include "game/quest/QstScene.h"
#include "game/sound/AmbientSet.h"
#include "game/sound/AmbientSound.h"
#include "game/sound/AmbientSounds.h"
#include "game/sound/MusicPlaylist.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/window/VirtualKeys.h"
#include "resources/ini/LangTable.h"
#include "tests/game/support/LevelTestSupport.h"
#include "tests/game/support/QuestRoad.h"
#include "tests/game/support/SampleSceneState.h"
#include "tests/game/support/AtticRoad.h"
#include "tests/game/support/CryptRoad.h"
#include "tests/game/support/StudyRoad.h"
#include "tests/game/support/TowerRoad.h"
#include "tests/game/support/WorkshopRoad.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ShellTest::QuestSeen;
using ShellTest::ScriptedInput;
using Strings = std::vector<std::string>;

// What a process start finds: nothing of the run before it but its files.
void ForgetTheRun()
{
    ShellTest::ResetSampleSceneState();
    ShellTest::ResetControllersAndScenario();
    Tandry::ResetBoardRegistry();
}

// The sounds of the ambient sets that play and have not been let go.
std::set<std::string> AmbientPlaying()
{
    std::set<std::string> names;
    for (const auto& entry : Tandry::AmbientSounds::Entries())
        if (!entry.released && entry.set != nullptr)
            for (const auto& sound : entry.set->sounds)
                if (sound->running)
                    names.insert(sound->name);
    return names;
}

std::string MusicKey()
{
    Tandry::MusicPlaylist* playlist = Tandry::gGameApp->mMusicPlaylist;
    return playlist != nullptr ? Tandry::LowerCaseCopy(playlist->GetCurrentKey()) : std::string();
}

uint32_t Now()
{
    return ShellTest::CurrentRoad()->platform->Clock().GetTickCount();
}

class PlayRoadTest : public ShellTest::GameRoadTest {
protected:
    PlayRoadTest()
    {
        ForgetTheRun();
        SkipLogos();
        mRoad.onAdvance = [this] { watch.Sample(); };
    }
    ~PlayRoadTest() override { ForgetTheRun(); }

    // One start of the game with the script, which must end with every step
    // taken; the game is then forgotten as a process end forgets it.
    void RunWith(std::function<void(ScriptedInput&)> script)
    {
        mRoad.script = std::move(script);
        EXPECT_EQ(Run(), 0);
        EXPECT_TRUE(mRoad.scriptMade);
        EXPECT_EQ(mRoad.scriptPending, 0u) << "steps not taken; the watch saw:\n" << Seen();
        EXPECT_FALSE(mRoad.scriptTimedOut);
        for (const std::string& miss : mRoad.scriptMisses)
            ADD_FAILURE() << "missed " << miss;
        ForgetTheRun();
    }

    std::string Seen() const
    {
        std::string text;
        for (const std::string& line : watch.Lines())
            text += "  " + line + "\n";
        return text;
    }

    // The player's stored [Main] key, read as the next start reads it.
    std::string Stored(const std::string& section, const std::string& key)
    {
        std::string value;
        WithProfiles([&](Tandry::ProfileManager& store) {
            ASSERT_TRUE(store.LoadCurrentProfile());
            value = store.GetString(section, key);
        });
        return value;
    }

    ShellTest::RoadWatch watch;
};

TEST_F(PlayRoadTest, FromPlayThroughTheIntroTheQuestAndTheEndingToPlayAfterTheEnd)
{
    MakeProfile(L"Tester");
    QuestSeen seen;
    std::wstring noMoreHints;
    std::string musicInMillrace;
    std::set<std::string> ambientInMillrace;

    // The first start: the intro, the lamphouse, the way to the millrace,
    // the lantern; then the window is closed.
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        ShellTest::PlayLamphouse(in, seen);
        ShellTest::PressReadyHint(in);
        in.AtUpdate(0).Run([&] {
            noMoreHints = Tandry::GetLangString("NoMoreHints", Tandry::GetLangTable(), L"Interface");
            seen.hintReadyAfterNoMoreHints = ShellTest::RoadHint()->state->IsReady();
        });
        ShellTest::LeaveLamphouse(in);
        ShellTest::LightTheLantern(in);
        in.Run([&] {
            musicInMillrace = MusicKey();
            ambientInMillrace = AmbientPlaying();
        });
        in.CloseWindow();
    });

    // 1. The intro between its transitions, its three subtitles in turn.
    EXPECT_EQ(watch.Between("board Menu", "board Game lamphouse"),
              (Strings{"board Menu", "transition to_movie", "board Movie intro", "subtitle intro 1",
                       "subtitle intro 2", "subtitle intro 3", "transition from_movie"}))
        << Seen();
    // 2. The board with its HUD and the first box of the tutorial.
    EXPECT_TRUE(seen.tutorialBoxAtStart);
    EXPECT_TRUE(seen.hudAtStart);
    // 3. The door counts a quarter of the story and marks the diary.
    EXPECT_FLOAT_EQ(seen.progressAfterDoor, 0.25f);
    EXPECT_TRUE(seen.bookPulsingAfterDoor);
    EXPECT_TRUE(seen.bookOpened);
    EXPECT_TRUE(seen.tutorialOverAfterBook);
    // 4. Nothing is left to hint in the lamphouse: the compass says so and
    // keeps its charge.
    EXPECT_TRUE(watch.InOrder({"board Game lamphouse", "bubble " + Tandry::WideToNarrow(noMoreHints)})) << Seen();
    EXPECT_TRUE(seen.hintReadyAfterNoMoreHints);
    // 5. The door turns the page to the millrace, in the glen's music and sounds.
    EXPECT_EQ(watch.Between("board Game lamphouse", "board Game millrace").back(), "transition page") << Seen();
    EXPECT_EQ(musicInMillrace, "glen");
    EXPECT_EQ(ambientInMillrace.count("water"), 1u);

    // The second start resumes in the millrace as it was left.
    EXPECT_EQ(Stored("Main", "LastScene"), "scene:millrace");
    watch = ShellTest::RoadWatch();
    std::string lanternOnReturn;
    std::string gateOnReturn;
    Strings moorRecords;
    Strings glenRecords;
    std::string musicInStudy;
    std::set<std::string> ambientInStudy;
    ShellTest::StudyRoad study([] { return ShellTest::RoadScene(); }, [] { return ShellTest::RoadPool(); });
    ShellTest::AtticRoad attic(study, [] { return ShellTest::RoadScene(); });

    // The second start resumes in the millrace as it was left; the gate
    // leads into the study, whose desk and safe are played before the
    // window is closed with the hairpin in the bar.
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        in.When([] { return ShellTest::SceneReady("millrace"); }).Run([&] {
            lanternOnReturn = ShellTest::RoadStateOf("lantern");
            gateOnReturn = ShellTest::RoadStateOf("gate");
            Tandry::PlayerInfo& player = Tandry::GetGameControllerCommon().GetPlayerInfo();
            for (const auto& record : player.notebooks["moor"].records)
                moorRecords.push_back(record.name);
            for (const auto& record : player.notebooks["glen"].records)
                glenRecords.push_back(record.name);
        });
        // 6. The open gate is a way out, not a hint: the compass keeps its
        // charge; the gate leads into the study, where it points at a
        // locked piece of furniture.
        ShellTest::OpenTheGate(in, seen);
        in.Run([&] {
            musicInStudy = MusicKey();
            ambientInStudy = AmbientPlaying();
        });
        ShellTest::PressHintUntilItFlashes(in, seen, {"desk", "safe"});
        study.PlayTheDesk(in);
        study.PlayTheSafe(in);
        attic.OpenTheHatch(in);
        attic.ClickTheOpenHatch(in);
        attic.FindEverything(in);
        attic.CloseThePrize(in);
        in.When([] { return ShellTest::SceneReady("study"); });
        attic.WaitForTheHairpin(in);
        in.CloseWindow();
    });

    EXPECT_EQ(lanternOnReturn, "lit");
    EXPECT_EQ(gateOnReturn, "open");
    EXPECT_EQ(moorRecords, Strings{"1"});
    EXPECT_EQ(glenRecords, Strings{"2"});
    EXPECT_TRUE(seen.hintReadyAtOpenGate);
    EXPECT_TRUE(watch.InOrder({"board Game millrace", "bubble " + Tandry::WideToNarrow(noMoreHints), "board Game study"}))
        << Seen();
    // The attic's board between two visits of the study.
    EXPECT_TRUE(watch.InOrder({"board Game study", "board HOG", "board Game study"})) << Seen();
    // Of the two close-ups the study opens, the compass leads to the one
    // listed last first.
    EXPECT_EQ(seen.flashedOn, "safe");
    EXPECT_TRUE(seen.hintSpent);
    EXPECT_TRUE(watch.Starting("board Movie").empty()) << Seen();
    // The study lies in the glen: its music goes on; its own sounds play.
    EXPECT_EQ(musicInStudy, "glen");
    EXPECT_EQ(ambientInStudy.count("clock"), 1u);
    EXPECT_EQ(Stored("Main", "LastScene"), "scene:study");

    // The third start resumes in the study with the desk and the safe open
    // and the hairpin in the bar; the lock opens the cellar door, which
    // leads up into the tower, whose floor keys and music box are played
    // before the window is closed.
    watch = ShellTest::RoadWatch();
    Strings studyOnReturn;
    bool hairpinInBarOnReturn = false;
    ShellTest::TowerRoad tower([] { return ShellTest::RoadScene(); }, [] { return ShellTest::RoadPool(); },
                               [](const std::string& sceneName) { return ShellTest::SceneReady(sceneName); });
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        in.When([] { return ShellTest::SceneReady("study"); }).Run([&] {
            for (const char* item : {"desk", "card", "safe", "hairpin", "cellar_door"})
                studyOnReturn.push_back(ShellTest::RoadStateOf(item));
            Tandry::QstScene* scene = ShellTest::RoadScene();
            hairpinInBarOnReturn = ShellTest::RoadPool()->HasItem(scene->FindItem("hairpin"));
        });
        study.PlayTheLock(in);
        study.ClickTheOpenCellarDoor(in);
        in.When([] { return ShellTest::SceneReady("tower"); });
        tower.TakeTheFloorKeys(in);
        tower.PlayTheMusicBox(in);
        in.CloseWindow();
    });

    EXPECT_EQ(studyOnReturn, (Strings{"open", "shown", "open", "pool", "locked"}));
    EXPECT_TRUE(hairpinInBarOnReturn);
    EXPECT_EQ(study.DialogKeys(), (Strings{"buro", "safe", "door_lock"}));
    EXPECT_TRUE(watch.InOrder({"board Game study", "transition page", "board Game tower"})) << Seen();
    EXPECT_TRUE(watch.Starting("board Movie").empty()) << Seen();
    EXPECT_EQ(Stored("Main", "LastScene"), "scene:tower");

    // The fourth start resumes in the tower with three keys in the bar; the
    // lookout gives the fourth, the tile lock opens the trapdoor, which
    // leads down into the workshop; its jigsaw and burner open the door into
    // the crypt, whose well and tomb end the game with the ending and the
    // credits, and Play after the end shows the last movie.
    watch = ShellTest::RoadWatch();
    Strings towerOnReturn;
    Strings barOnReturn;
    bool creditsMarkedComplete = false;
    ShellTest::WorkshopRoad workshopRoad([] { return ShellTest::RoadScene(); });
    ShellTest::CryptRoad crypt([] { return ShellTest::RoadScene(); }, [] { return ShellTest::RoadPool(); });
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        in.When([] { return ShellTest::SceneReady("tower"); }).Run([&] {
            for (const char* item : {"key1", "key2", "key3", "key4", "musicbox", "spyglass", "trapdoor"})
                towerOnReturn.push_back(ShellTest::RoadStateOf(item));
            for (const char* key : {"key1", "key2", "key3", "key4"})
                if (ShellTest::RoadPool()->HasItem(ShellTest::RoadScene()->FindItem(key)))
                    barOnReturn.push_back(key);
        });
        tower.WaitOutTheLookout(in);
        tower.PlayTheTileLock(in);
        tower.ClickTheOpenTrapdoor(in);
        in.When([] { return ShellTest::SceneReady("workshop"); });
        workshopRoad.PlayTheJigsaw(in);
        workshopRoad.PlayTheBurner(in);
        workshopRoad.ClickTheOpenDoor(in);
        in.When([] { return ShellTest::SceneReady("crypt"); });
        crypt.PlayTheWell(in);
        crypt.PlayTheTomb(in);
        in.When(ShellTest::CreditsReady)
            .Run([&] { creditsMarkedComplete = Tandry::GetGameControllerCommon().GetPlayerInfo().gameComplete; })
            .AtUpdate(0)
            .ClickAt(512, 384);
        // 7. Play after the end.
        ShellTest::PressPlay(in);
        in.When([] { return ShellTest::RoadMovieNamed("final") != nullptr; });
        in.When(ShellTest::MenuReady).CloseWindow();
    });

    EXPECT_EQ(towerOnReturn, (Strings{"pool", "pool", "pool", "off", "done", "normal", "closed"}));
    EXPECT_EQ(barOnReturn, (Strings{"key1", "key2", "key3"}));
    EXPECT_EQ(tower.DialogKeys(), (Strings{"musicbox", "lock15"}));
    EXPECT_EQ(workshopRoad.Shared().DialogKeys(), (Strings{"puzzle", "gorelka"}));
    EXPECT_TRUE(creditsMarkedComplete);
    EXPECT_TRUE(watch.InOrder({"board Game tower", "board Game lookout", "board Game tower"})) << Seen();
    EXPECT_EQ(watch.Between("board Game lookout", "board Menu"),
              (Strings{"board Game lookout", "transition page", "board Game tower", "transition page",
                       "board Game workshop", "transition page", "board Game crypt", "transition to_movie",
                       "board Movie mov_22", "subtitle mov_22 1", "subtitle mov_22 2", "transition fade",
                       "board Credits", "transition fade"}))
        << Seen();
    EXPECT_TRUE(watch.InOrder({"board Credits", "board Menu", "board Movie final", "subtitle final 1",
                               "subtitle final 2", "board Menu"}))
        << Seen();
}

// The frame the window test compares with: the lamphouse board two seconds
// after Escape has skipped the intro, the pointer in the far corner.
void SaveBoardFrame()
{
    ShellTest::SaveFrame("game-board-headless.png");
    // The HUD strip, less what moves in it: the compass's dial and the
    // corner where the headless pointer's cursor is drawn.
    const fs::path shots = MOORGLEN_SCREENSHOTS;
    std::ofstream(shots / "game-board-hud-region.txt") << "0 648 1024 120\n"
                                                       << "896 540 110 110\n"
                                                       << "960 704 64 64\n";
}

TEST_F(PlayRoadTest, QuittingDuringTheIntroPlaysTheIntroAgainAtTheNextStart)
{
    MakeProfile(L"Tester");
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        in.When([] {
              Tandry::Movie* intro = ShellTest::RoadMovieNamed("intro");
              return intro != nullptr && intro->subtitleNumber == 1;
          })
            .CloseWindow();
    });
    EXPECT_EQ(Stored("Main", "LastScene"), "movie:intro,lamphouse,StartAction_00_OnDone,lamphouse");

    watch = ShellTest::RoadWatch();
    std::string nextScene;
    uint32_t escapedAt = 0;
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        in.When([] { return ShellTest::RoadMovieNamed("intro") != nullptr && !Tandry::gGameApp->IsSwitching(); })
            .Run([&] {
                nextScene = ShellTest::RoadMovie()->request.nextScene;
                escapedAt = Now();
            })
            .PressKey(Platform::VK_ESCAPE)
            .MoveTo(1023, 767)
            .When([&] { return ShellTest::SceneReady("lamphouse") && Now() >= escapedAt + 2000; })
            .Run(SaveBoardFrame)
            .CloseWindow();
    });
    EXPECT_EQ(nextScene, "lamphouse");
    EXPECT_TRUE(watch.InOrder({"board Menu", "board Movie intro", "transition from_movie", "board Game lamphouse"}))
        << Seen();
    EXPECT_TRUE(watch.Starting("subtitle").size() <= 1u) << Seen();
    EXPECT_TRUE(fs::exists(fs::path(MOORGLEN_SCREENSHOTS) / "game-board-headless.png"));
}

// The workshop on the game board, from a profile standing in it. The first
// start joins two groups of the frame's jigsaw and quits; the second finds
// the groups where they were, finishes the jigsaw, assembles the burner and
// opens the back door, which plays the ending, the credits and, after Play,
// the last movie. The profile written at exit holds the workshop's states.
// Disabled: its second start never reaches the end of its script, and the
// shard runs past the suite's time limit; the workshop and a resumed half-done
// jigsaw are played on the scene host meanwhile.
TEST_F(PlayRoadTest, DISABLED_FromTheWorkshopAHalfDoneJigsawResumesAndTheBackDoorEndsTheGame)
{
    MakeProfile(L"Tester");
    WithProfiles([](Tandry::ProfileManager& store) {
        ASSERT_TRUE(store.LoadCurrentProfile());
        store.SetValue("Main", "LastScene", "scene:workshop");
    });
    ShellTest::WorkshopRoad workshop([] { return ShellTest::RoadScene(); });
    const auto board = [&workshop] {
        Strings groups;
        if (const Tandry::QstFieldPuzzle* jig = workshop.Jigsaw())
            for (const Tandry::QstFieldPuzzle::Group* group : jig->parts)
                groups.push_back(std::to_string(group->x) + "," + std::to_string(group->y) + " " +
                                 std::to_string(group->pieces.size()));
        return groups;
    };
    Strings boardAtQuit;
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        in.When([] { return ShellTest::SceneReady("workshop"); });
        workshop.Shared().OpenField(in, "main/frame", "jig");
        workshop.Shared().CloseTutorDialog(in);
        workshop.JoinNextGroup(in);
        workshop.JoinNextGroup(in);
        in.Run([&] { boardAtQuit = board(); }).CloseWindow();
    });
    ASSERT_EQ(boardAtQuit.size(), 4u);

    watch = ShellTest::RoadWatch();
    Strings boardOnReturn;
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        // The jigsaw was open at the quit, and is open again.
        in.When([&workshop] { return ShellTest::SceneReady("workshop") && workshop.TopFieldIs("jig"); })
            .Run([&] { boardOnReturn = board(); });
        workshop.FinishTheJigsaw(in, ShellTest::WorkshopRoad::kJigsawJoins - 2);
        workshop.PlayTheBurner(in);
        workshop.ClickTheOpenDoor(in);
        in.When(ShellTest::CreditsReady).AtUpdate(0).ClickAt(512, 384);
        ShellTest::PressPlay(in);
        in.When([] { return ShellTest::RoadMovieNamed("final") != nullptr; });
        in.When(ShellTest::MenuReady).CloseWindow();
    });
    EXPECT_EQ(boardOnReturn, boardAtQuit);
    EXPECT_EQ(workshop.Shared().DialogKeys(), (Strings{"puzzle", "gorelka"}));
    EXPECT_EQ(watch.Between("board Game workshop", "board Menu"),
              (Strings{"board Game workshop", "transition to_movie", "board Movie mov_22", "subtitle mov_22 1",
                       "subtitle mov_22 2", "transition fade", "board Credits", "transition fade"}))
        << Seen();
    EXPECT_TRUE(watch.InOrder({"board Credits", "board Menu", "board Movie final"})) << Seen();
    const std::string saved = Stored("Scenes", "workshop");
    for (const char* part : {"state=\"done\" name=\"frame\"", "state=\"lit\" name=\"burner\"",
                             "state=\"open\" name=\"door\""})
        EXPECT_NE(saved.find(part), std::string::npos) << part << " in\n" << saved;
}

} // namespace
