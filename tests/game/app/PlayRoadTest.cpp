// The story played end to end on the whole game, headless, as a player would
// play it. The first start makes the player in the create dialog; Play runs
// the intro, the lamphouse's quest is played on its board with its
// tutorial, the compass answers, the door leads to the millrace, the lantern
// opens the gate into the study, whose desk and safe give the attic key for
// the hatch, and the attic's hidden-object level is played to its end. The
// second start picks the cellar door's lock, plays the tower's music box,
// lookout and tile lock, goes down the trapdoor into the workshop and leaves
// its jigsaw half done; the third finishes it, lights the burner, goes
// through the door into the crypt, whose well and tomb end the game with the
// ending and the credits; Play after the end shows the last movie, and the
// exit screen ends the program. Between the starts only the files remain,
// and the game must resume where it was left. A second pass plays the same
// road in one start with every game that has a skip button won by it.
#include "game/app/BoardRegistry.h"
#include "game/app/GameApp.h"
#include "game/boards/Movie.h"
#include "game/controls/HintWidget.h"
#include "game/editor/QstGameControllerSceneEditor.h"
#include "game/minigames/QstFieldDoorLock.h"
#include "game/minigames/QstFieldMummy.h"
#include "game/minigames/QstFieldMusicBox.h"
#include "game/minigames/QstFieldPuzzle.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/HintState.h"
#include "game/profiles/PlayerInfo.h"
#include "game/profiles/ProfileManager.h"
#include "game/quest/field/QstField.h"
#include "game/quest/field/QstFieldButton.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/pool/QstPoolData.h"
#include "game/quest/scene/QstGameControllerScene.h"
#include "game/quest/scene/QstScene.h"
#include "game/sound/AmbientSet.h"
#include "game/sound/AmbientSound.h"
#include "game/sound/AmbientSounds.h"
#include "game/sound/MusicPlaylist.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/window/VirtualKeys.h"
#include "resources/ini/GameIni.h"
#include "resources/ini/LangTable.h"
#include "tests/game/support/AtticRoad.h"
#include "tests/game/support/CryptRoad.h"
#include "tests/game/support/LevelTestSupport.h"
#include "tests/game/support/QuestRoad.h"
#include "tests/game/support/SampleSceneState.h"
#include "tests/game/support/StudyRoad.h"
#include "tests/game/support/TowerRoad.h"
#include "tests/game/support/WorkshopRoad.h"
#include "tests/platform/fs/ScratchFolder.h"
#include "tests/support/BuildPaths.h"
#include "util/Format.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ShellTest::QuestSeen;
using ShellTest::ScriptedInput;
using Strings = std::vector<std::string>;
// Section, key, value.
using Sections = std::map<std::string, std::map<std::string, std::string>>;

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

// Each group of the workshop's jigsaw: its place and its count of pieces.
Strings JigsawBoard(const ShellTest::WorkshopRoad& workshop)
{
    Strings groups;
    if (const Tandry::QstFieldPuzzle* jig = workshop.Jigsaw())
        for (const Tandry::QstFieldPuzzle::Group* group : jig->parts)
            groups.push_back(std::to_string(group->x) + "," + std::to_string(group->y) + " " +
                             std::to_string(group->pieces.size()));
    return groups;
}

// The sections of the profile that hold the game: the scenes, the pools,
// the player's state and the diaries.
const Strings kGameSections = {"Main", "Scenes", "Pools", "Notebook"};

// Where the running game differs from the profile the last start left:
// the scene it resumed in, every pool and the player's state, one line per
// difference.
Strings DifferencesFromSaved(const Sections& saved, const std::string& sceneName)
{
    Strings differences;
    const auto savedValue = [&saved](const std::string& section, const std::string& key) {
        const auto found = saved.find(section);
        if (found == saved.end())
            return std::string();
        const auto value = found->second.find(key);
        return value != found->second.end() ? value->second : std::string();
    };
    const auto compare = [&differences](const std::string& what, const std::string& live, const std::string& file) {
        if (live != file)
            differences.push_back(what + ": running \"" + live + "\", saved \"" + file + "\"");
    };
    Tandry::QstScene* scene = ShellTest::RoadSceneNamed(sceneName);
    if (scene == nullptr)
        return {"no scene " + sceneName};
    // A game's skip button goes on charging from where it was while its
    // field shows again.
    const auto uncharged = [](std::string text) {
        const std::string attribute = " skip_time=\"";
        for (size_t at = text.find(attribute); at != std::string::npos; at = text.find(attribute, at))
            text.erase(at, text.find('"', at + attribute.size()) + 1 - at);
        return text;
    };
    compare("scene " + sceneName, uncharged(scene->SaveStateText()), uncharged(savedValue("Scenes", sceneName)));
    const auto pools = saved.find("Pools");
    if (pools != saved.end())
        for (const auto& [poolName, text] : pools->second)
            compare("pool " + poolName, Tandry::GetQstGameControllerScene().GetPool(poolName)->Save(), text);
    Tandry::PlayerInfo& player = Tandry::GetGameControllerCommon().GetPlayerInfo();
    const std::string savedProgress = savedValue("Main", "Progress");
    compare("Progress", Tandry::FormatString("%g", static_cast<double>(player.progress)),
            Tandry::FormatString("%g", savedProgress.empty() ? 0.0 : std::stod(savedProgress)));
    compare("IsGameComplete", player.gameComplete ? "1" : "0", savedValue("Main", "IsGameComplete"));
    compare("CurTutor", std::to_string(player.currentTutorial), savedValue("Main", "CurTutor"));
    compare("IsShowTutorial", player.showTutorial ? "1" : "0", savedValue("Main", "IsShowTutorial"));
    const auto books = saved.find("Notebook");
    size_t savedBooks = books != saved.end() ? books->second.size() : 0;
    if (player.notebooks.size() != savedBooks)
        differences.push_back("diaries: running " + std::to_string(player.notebooks.size()) + ", saved " +
                              std::to_string(savedBooks));
    for (const auto& [bookName, entry] : player.notebooks)
        compare("diary " + bookName, entry.ToText(), savedValue("Notebook", bookName));
    return differences;
}

// The story's marks as the player has them: the progress bar's fill and the
// records of each diary, in the order they were written.
struct StoryMarks {
    float progress = -1.0f;
    std::map<std::string, Strings> records;
};

StoryMarks CurrentStoryMarks()
{
    StoryMarks marks;
    Tandry::PlayerInfo& player = Tandry::GetGameControllerCommon().GetPlayerInfo();
    marks.progress = player.progress;
    for (const auto& [book, entry] : player.notebooks)
        for (const auto& record : entry.records)
            marks.records[book].push_back(record.name);
    return marks;
}

// Every scene of the road has written its record by the ending: the moor's
// lamphouse, then the glen's millrace, study, lookout, tower, workshop and
// crypt. The glen's diary opens with the lamphouse's record, since the
// moor's stays behind in the lamphouse.
const std::map<std::string, Strings> kRecordsAtTheEnding = {{"moor", {"1"}},
                                                            {"glen", {"1", "2", "3", "4", "5", "6", "7"}}};

// The diary as the player reads it at the end of each scene, its arrows
// from the first spread to the last: the scene, and how many records of the
// road (1, 2, ...) its pages hold, in that order.
const std::vector<std::pair<std::string, int>> kDiaryAfterEachScene = {
    {"lamphouse", 1}, {"millrace", 2}, {"study", 3}, {"lookout", 4}, {"tower", 5}, {"workshop", 6}, {"crypt", 7}};

// The heads of the road's records, from the running game's language table.
Strings RecordHeads()
{
    Strings heads;
    for (const auto& [scene, records] : kDiaryAfterEachScene)
        heads.push_back(Tandry::WideToNarrow(
            Tandry::GetLangString(Tandry::FormatString("head%02d", records), Tandry::GetLangTable(), L"book_new")));
    return heads;
}

// The road watch's line for a bubble, by its key in the language table:
// the lookout's, which says that the telescope lowers by itself, and the
// one the tower shows once the lookout has given its key.
std::string BubbleLine(const char* key)
{
    return "bubble " + Tandry::WideToNarrow(Tandry::GetLangString(key, Tandry::GetLangTable(), L"MsgBubble"));
}

class PlayRoadTest : public ShellTest::GameRoadTest {
protected:
    PlayRoadTest()
    {
        ForgetTheRun();
        SkipLogos();
        mRoad.onAdvance = [this] { watch.Sample(); };
        mRoad.onPlatformEnd = [this](Platform::HeadlessPlatform& platform) {
            for (const auto& box : platform.Dialogs().GetBoxes())
                boxes.push_back(Tandry::WideToNarrow(box.caption) + ": " + Tandry::WideToNarrow(box.text));
            // The game has gone, and with it its last ResetLevels.
            editorLevelsAtEnd = Tandry::gSceneEditorController != nullptr
                                    ? static_cast<int>(Tandry::gSceneEditorController->Levels().size())
                                    : -1;
        };
        langAtStart = TestSupport::ReadFile(mRoad.game / "res" / "lang.ini");
    }
    ~PlayRoadTest() override { ForgetTheRun(); }
    void TearDown() override
    {
        if (!timeline.empty())
            RecordProperty("road", timeline);
    }

    // One start of the game with the script, which must end with every step
    // taken; the game is then forgotten as a process end forgets it.
    void RunWith(std::function<void(ScriptedInput&)> script)
    {
        mRoad.script = std::move(script);
        EXPECT_EQ(Run(), 0);
        EXPECT_TRUE(mRoad.scriptMade);
        EXPECT_EQ(mRoad.scriptPending, 0u) << "stalled at step " << mRoad.scriptSteps - mRoad.scriptPending + 1
                                           << " of " << mRoad.scriptSteps << ", after \"" << passed
                                           << "\"; the watch saw:\n"
                                           << Seen();
        EXPECT_FALSE(mRoad.scriptTimedOut);
        for (const std::string& miss : mRoad.scriptMisses)
            ADD_FAILURE() << "missed " << miss;
        ForgetTheRun();
    }

    // Where the script has got to, told when a start stalls; the road's
    // points with the seconds they took, in the test's XML report.
    void Passed(ScriptedInput& in, const std::string& point)
    {
        in.Run([this, point] {
            passed = point;
            const auto now = std::chrono::steady_clock::now();
            timeline += point + " " + std::to_string(std::chrono::duration_cast<std::chrono::seconds>(now - mSince).count()) +
                        " s (game " + std::to_string(Now() / 1000) + " s); ";
            mSince = now;
        });
    }

    std::string Seen() const
    {
        std::string text;
        for (const std::string& line : watch.Lines())
            text += "  " + line + "\n";
        return text;
    }

    // The player's stored key, read as the next start reads it.
    std::string Stored(const std::string& section, const std::string& key)
    {
        std::string value;
        WithProfiles([&](Tandry::ProfileManager& store) {
            ASSERT_TRUE(store.LoadCurrentProfile());
            value = store.GetString(section, key);
        });
        return value;
    }

    // The player the next start plays as.
    std::wstring CurrentPlayer()
    {
        std::wstring name;
        WithProfiles([&](Tandry::ProfileManager& store) { name = store.GetCurrentName(); });
        return name;
    }

    // The sections of the game as the next start reads them.
    Sections StoredGame()
    {
        Sections sections;
        WithProfiles([&](Tandry::ProfileManager& store) {
            ASSERT_TRUE(store.LoadCurrentProfile());
            for (const std::string& section : kGameSections) {
                Strings keys;
                store.GetKeyNames(section, keys);
                for (const std::string& key : keys)
                    sections[section][key] = store.GetString(section, key);
            }
        });
        return sections;
    }

    // Nothing went wrong that the player would have been told of, and no
    // text was missing: a missing key would have been added to the table.
    void ExpectNoReport()
    {
        for (const std::string& box : boxes)
            ADD_FAILURE() << "a message box: " << box;
        EXPECT_EQ(TestSupport::ReadFile(mRoad.game / "res" / "lang.ini"), langAtStart) << "the language table grew";
    }

    ShellTest::RoadWatch watch;
    std::string passed;
    std::string timeline;
    std::chrono::steady_clock::time_point mSince = std::chrono::steady_clock::now();
    Strings boxes;
    int editorLevelsAtEnd = -1;
    std::string langAtStart;
};

// The whole road runs as CTest entries of its own, outside the shards.
class WholeRoadTest : public PlayRoadTest {};

TEST_F(WholeRoadTest, FromTheFirstStartThroughEveryStretchToTheExitScreen)
{
    QuestSeen seen;
    std::wstring noMoreHints;
    std::string musicInMillrace;
    std::set<std::string> ambientInMillrace;
    std::string musicInStudy;
    std::set<std::string> ambientInStudy;
    ShellTest::StudyRoad study([] { return ShellTest::RoadScene(); }, [] { return ShellTest::RoadPool(); });
    ShellTest::AtticRoad attic(study, [] { return ShellTest::RoadScene(); });
    Strings studyAfterAttic;
    Strings recordHeads;
    std::map<std::string, Strings> diaryAfter;

    // The first start: the player made, the intro, the lamphouse, the
    // millrace, the study and its attic; the window is closed back in the
    // study once the attic's prize, the hairpin, is in the bar.
    RunWith([&](ScriptedInput& in) {
        ShellTest::CreatePlayer(in, "Tester");
        ShellTest::PressPlay(in);
        Passed(in, "play");
        ShellTest::PlayLamphouse(in, seen);
        Passed(in, "lamphouse");
        in.Run([&] { recordHeads = RecordHeads(); });
        ShellTest::ReadTheDiary(in, diaryAfter["lamphouse"]);
        ShellTest::PressReadyHint(in);
        in.AtUpdate(0).Run([&] {
            noMoreHints = Tandry::GetLangString("NoMoreHints", Tandry::GetLangTable(), L"Interface");
            seen.hintReadyAfterNoMoreHints = ShellTest::RoadHint()->state->IsReady();
        });
        ShellTest::LeaveLamphouse(in);
        ShellTest::LightTheLantern(in);
        Passed(in, "lantern");
        in.Run([&] {
            musicInMillrace = MusicKey();
            ambientInMillrace = AmbientPlaying();
        });
        ShellTest::ReadTheDiary(in, diaryAfter["millrace"]);
        ShellTest::OpenTheGate(in, seen);
        Passed(in, "gate");
        in.Run([&] {
            musicInStudy = MusicKey();
            ambientInStudy = AmbientPlaying();
        });
        ShellTest::PressHintUntilItFlashes(in, seen, {"desk", "safe"});
        study.PlayTheDesk(in);
        study.PlayTheSafe(in);
        Passed(in, "safe");
        attic.PlayTheAttic(in);
        Passed(in, "attic");
        in.Run([&] {
            for (const char* item : {"desk", "card", "safe", "hatch", "hairpin"})
                studyAfterAttic.push_back(ShellTest::RoadStateOf(item));
        });
        in.CloseWindow();
    });

    EXPECT_EQ(CurrentPlayer(), L"Tester");
    // 1. The intro between its transitions, its three subtitles in turn.
    EXPECT_EQ(watch.Between("board Menu", "board Game lamphouse"),
              (Strings{"board Menu", "transition to_movie", "board Movie intro", "subtitle intro 1",
                       "subtitle intro 2", "subtitle intro 3", "transition from_movie"}))
        << Seen();
    // 2. The board with its HUD and the first box of the tutorial.
    EXPECT_TRUE(seen.tutorialBoxAtStart);
    EXPECT_TRUE(seen.hudAtStart);
    // 3. The door counts an eighth of the story and marks the diary.
    EXPECT_FLOAT_EQ(seen.progressAfterDoor, 0.125f);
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
    // 6. The open gate is a way out, not a hint: the compass keeps its
    // charge; in the study it points at the desk, whose card the safe needs.
    EXPECT_TRUE(seen.hintReadyAtOpenGate);
    EXPECT_TRUE(watch.InOrder({"board Game millrace", "bubble " + Tandry::WideToNarrow(noMoreHints), "board Game study"}))
        << Seen();
    EXPECT_EQ(seen.flashedOn, "desk");
    EXPECT_TRUE(seen.hintSpent);
    // The study lies in the glen: its music goes on; its own sounds play.
    EXPECT_EQ(musicInStudy, "glen");
    EXPECT_EQ(ambientInStudy.count("clock"), 1u);
    // 7. The attic's board between two visits of the study, its prize the
    // hairpin; no movie on the way.
    EXPECT_TRUE(watch.InOrder({"board Game study", "board HOG", "board Game study"})) << Seen();
    EXPECT_EQ(studyAfterAttic, (Strings{"open", "shown", "open", "searched", "pool"}));
    EXPECT_TRUE(watch.Starting("board Movie intro").size() == 1u && watch.Starting("board Movie").size() == 1u)
        << Seen();
    const Sections afterFirst = StoredGame();
    EXPECT_EQ(afterFirst.at("Main").at("LastScene"), "scene:study");

    // The second start resumes in the study as it was left: the scene, the
    // pools and the player's state as the profile holds them. The lock
    // opens the cellar door up into the tower, whose keys, music box,
    // lookout and tile lock open the trapdoor down into the workshop, where
    // two joins of the jigsaw are made before the window is closed.
    watch = ShellTest::RoadWatch();
    Strings studyDifferences;
    Strings moorRecords;
    Strings glenRecords;
    ShellTest::TowerRoad tower([] { return ShellTest::RoadScene(); }, [] { return ShellTest::RoadPool(); },
                               [](const std::string& sceneName) { return ShellTest::SceneReady(sceneName); });
    ShellTest::WorkshopRoad workshop([] { return ShellTest::RoadScene(); });
    Strings towerAtTrapdoor;
    Strings keysLeft;
    Strings boardAtQuit;
    std::string keyFound;
    std::string lookoutGlass;
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        Passed(in, "play");
        in.AtUpdate(0).Run([&] {
            keyFound = BubbleLine("key4_found");
            lookoutGlass = BubbleLine("lookout_glass");
        });
        in.When([] { return ShellTest::SceneReady("study"); }).Run([&] {
            studyDifferences = DifferencesFromSaved(afterFirst, "study");
            Tandry::PlayerInfo& player = Tandry::GetGameControllerCommon().GetPlayerInfo();
            for (const auto& record : player.notebooks["moor"].records)
                moorRecords.push_back(record.name);
            for (const auto& record : player.notebooks["glen"].records)
                glenRecords.push_back(record.name);
        });
        study.PlayTheLock(in);
        Passed(in, "lock");
        ShellTest::ReadTheDiary(in, diaryAfter["study"]);
        study.ClickTheOpenCellarDoor(in);
        Passed(in, "cellar door");
        in.When([] { return ShellTest::SceneReady("tower"); });
        tower.TakeTheFloorKeys(in);
        tower.PlayTheMusicBox(in);
        Passed(in, "music box");
        tower.WaitOutTheLookout(in);
        Passed(in, "lookout");
        ShellTest::ReadTheDiary(in, diaryAfter["lookout"]);
        tower.PlayTheTileLock(in);
        Passed(in, "tile lock");
        ShellTest::ReadTheDiary(in, diaryAfter["tower"]);
        in.Run([&] {
            for (const char* item : {"musicbox", "spyglass", "tilelock", "trapdoor"})
                towerAtTrapdoor.push_back(ShellTest::RoadStateOf(item));
            for (const char* key : {"key1", "key2", "key3", "key4"})
                if (ShellTest::RoadPool()->HasItem(ShellTest::RoadScene()->FindItem(key)))
                    keysLeft.push_back(key);
        });
        tower.ClickTheOpenTrapdoor(in);
        in.When([] { return ShellTest::SceneReady("workshop"); });
        workshop.Shared().OpenField(in, "main/frame", "jig");
        workshop.Shared().CloseTutorDialog(in);
        workshop.JoinNextGroup(in);
        workshop.JoinNextGroup(in);
        Passed(in, "two joins");
        in.Run([&] { boardAtQuit = JigsawBoard(workshop); }).CloseWindow();
    });

    EXPECT_EQ(studyDifferences, Strings{});
    EXPECT_EQ(moorRecords, Strings{"1"});
    EXPECT_EQ(glenRecords, (Strings{"1", "2"}));
    EXPECT_EQ(study.DialogKeys(), (Strings{"buro", "safe", "door_lock"}));
    EXPECT_EQ(tower.DialogKeys(), (Strings{"musicbox", "lock15"}));
    EXPECT_EQ(towerAtTrapdoor, (Strings{"done", "used", "open", "open"}));
    EXPECT_EQ(keysLeft, Strings{}) << "the tile lock took the four keys";
    EXPECT_TRUE(watch.InOrder({"board Game study", "board Game tower", "board Game lookout", lookoutGlass,
                               "board Game tower", keyFound, "board Game workshop"}))
        << Seen();
    EXPECT_TRUE(watch.Starting("board Movie").empty()) << Seen();
    ASSERT_EQ(boardAtQuit.size(), 4u) << "six pieces, two joins";
    const Sections afterSecond = StoredGame();
    EXPECT_EQ(afterSecond.at("Main").at("LastScene"), "scene:workshop");
    // The scenes the second start did not visit are kept as they were.
    for (const char* scene : {"lamphouse", "millrace"})
        EXPECT_EQ(afterSecond.at("Scenes").at(scene), afterFirst.at("Scenes").at(scene)) << scene;

    // The third start resumes in the workshop with the jigsaw open and half
    // done; it is finished, the burner lit and the door opened into the
    // crypt, whose well and tomb end the game with the ending and the
    // credits; Play after the end shows the last movie, and the exit screen
    // ends the program. Before it does, the editor's controller holds a
    // changed copy of the crypt, which the last reset of the levels must
    // drop without writing it.
    watch = ShellTest::RoadWatch();
    Strings workshopDifferences;
    Strings boardOnReturn;
    bool jigsawOpenOnReturn = false;
    bool creditsMarkedComplete = false;
    ShellTest::CryptRoad crypt([] { return ShellTest::RoadScene(); }, [] { return ShellTest::RoadPool(); });
    std::string editorCopy;
    StoryMarks atEnding;
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        Passed(in, "play");
        in.When([] { return ShellTest::SceneReady("workshop"); }).Run([&] {
            workshopDifferences = DifferencesFromSaved(afterSecond, "workshop");
        });
        // The jigsaw was open at the quit, and is open again; its tutor
        // dialog comes with it, as every time it is shown.
        in.When([&workshop] { return workshop.TopFieldIs("jig"); }).Run([&] {
            jigsawOpenOnReturn = true;
            boardOnReturn = JigsawBoard(workshop);
        });
        workshop.Shared().CloseTutorDialog(in);
        workshop.FinishTheJigsaw(in, ShellTest::WorkshopRoad::kJigsawJoins - 2);
        Passed(in, "jigsaw");
        workshop.PlayTheBurner(in);
        Passed(in, "burner");
        ShellTest::ReadTheDiary(in, diaryAfter["workshop"]);
        workshop.ClickTheOpenDoor(in);
        in.When([] { return ShellTest::SceneReady("crypt"); });
        crypt.PlayTheWell(in);
        Passed(in, "well");
        ShellTest::ReadTheDiary(in, diaryAfter["crypt"]);
        crypt.PlayTheTomb(in);
        Passed(in, "tomb");
        in.When([] { return ShellTest::RoadMovieNamed("mov_22") != nullptr; }).Run([&] {
            atEnding = CurrentStoryMarks();
        });
        in.When(ShellTest::CreditsReady)
            .Run([&] { creditsMarkedComplete = Tandry::GetGameControllerCommon().GetPlayerInfo().gameComplete; })
            .AtUpdate(0)
            .ClickAt(512, 384);
        ShellTest::PressPlay(in);
        Passed(in, "play");
        in.When([] { return ShellTest::RoadMovieNamed("final") != nullptr; });
        Passed(in, "final");
        in.When(ShellTest::MenuReady).Run([&] {
            Tandry::QstGameControllerSceneEditor* editor = Tandry::GetQstGameControllerSceneEditor();
            editor->SetCurrentName("crypt");
            Tandry::QstScene* copy = editor->GetCurrentLevel();
            for (const char* item : {"well", "tomb"})
                if (Tandry::QstItem* found = copy->FindItem(item))
                    found->SetState(found->startState, true);
            if (Tandry::QstItem* tomb = copy->FindItem("tomb"); tomb != nullptr && tomb->currentState != nullptr)
                editorCopy = tomb->currentState->name;
        });
        ShellTest::LeaveByTheExitScreen(in);
    });

    EXPECT_EQ(workshopDifferences, Strings{});
    // The ending plays with the bar full, across three starts whose profile
    // kept the progress in between, and a record of every scene.
    EXPECT_FLOAT_EQ(atEnding.progress, 1.0f);
    EXPECT_EQ(atEnding.records, kRecordsAtTheEnding);
    // After each scene the diary's arrows reach every record the road has
    // given, the first included, in the order given.
    ASSERT_EQ(recordHeads.size(), kDiaryAfterEachScene.size());
    for (const auto& [scene, records] : kDiaryAfterEachScene)
        EXPECT_EQ(diaryAfter[scene], Strings(recordHeads.begin(), recordHeads.begin() + records)) << "after " << scene;
    EXPECT_TRUE(jigsawOpenOnReturn);
    EXPECT_EQ(boardOnReturn, boardAtQuit);
    EXPECT_EQ(workshop.Shared().DialogKeys(), (Strings{"puzzle", "puzzle", "gorelka"}));
    EXPECT_TRUE(creditsMarkedComplete);
    EXPECT_EQ(watch.Between("board Game workshop", "board Menu"),
              (Strings{"board Game workshop", "transition page", "board Game crypt",
                       ShellTest::CryptRoad::RuleBubbleLine("crypt_rope"),
                       ShellTest::CryptRoad::RuleBubbleLine("sling_found"),
                       ShellTest::CryptRoad::RuleBubbleLine("crypt_tomb"), "transition to_movie",
                       "board Movie mov_22", "subtitle mov_22 1", "subtitle mov_22 2", "subtitle mov_22 3",
                       "subtitle mov_22 4", "transition fade",
                       "board Credits", "transition fade"}))
        << Seen();
    EXPECT_TRUE(watch.InOrder({"board Credits", "board Menu", "board Movie final", "subtitle final 1",
                               "subtitle final 2", "board Menu"}))
        << Seen();

    // The end: the game complete and the states the road left, nothing
    // reported on the way, and the editor's copy dropped unwritten.
    const Sections atEnd = StoredGame();
    EXPECT_EQ(atEnd.at("Main").at("IsGameComplete"), "1");
    const std::map<std::string, Strings> left = {
        {"lamphouse", {"state=\"open\" name=\"door\""}},
        {"millrace", {"state=\"lit\" name=\"lantern\"", "state=\"open\" name=\"gate\""}},
        {"study",
         {"state=\"open\" name=\"desk\"", "state=\"open\" name=\"safe\"", "state=\"searched\" name=\"hatch\"",
          "state=\"open\" name=\"cellar_door\""}},
        {"tower", {"state=\"done\" name=\"musicbox\"", "state=\"open\" name=\"trapdoor\""}},
        {"workshop",
         {"state=\"done\" name=\"frame\"", "state=\"lit\" name=\"burner\"", "state=\"open\" name=\"door\""}},
        {"crypt", {"state=\"done\" name=\"well\"", "state=\"quiet\" name=\"tomb\""}},
    };
    for (const auto& [scene, parts] : left) {
        const std::string& saved = atEnd.at("Scenes").at(scene);
        for (const std::string& part : parts)
            EXPECT_NE(saved.find(part), std::string::npos) << part << " in " << scene << ":\n" << saved;
    }
    ExpectNoReport();
    // The copy's tomb stood at its start, the saved one stays quiet (above).
    EXPECT_FALSE(editorCopy.empty());
    EXPECT_NE(editorCopy, "quiet");
    EXPECT_EQ(editorLevelsAtEnd, 0) << "the editor's controller kept its copy through the last reset";
}

// The same road in one start, every game with a skip button won by it on a
// game whose skip time is one second: the desk, the door lock, the music
// box, the tile lock once its four keys are in, the jigsaw, the chain once
// threaded through ring 1 and the tomb. The safe, the lookout and the burner
// have none, and the attic is played.
TEST_F(WholeRoadTest, WithEveryGameThatHasASkipButtonWonByItTheRoadReachesTheSameEnd)
{
    LowerTheSkipTime();
    MakeProfile(L"Tester");
    QuestSeen seen;
    ShellTest::StudyRoad study([] { return ShellTest::RoadScene(); }, [] { return ShellTest::RoadPool(); });
    ShellTest::AtticRoad attic(study, [] { return ShellTest::RoadScene(); });
    ShellTest::TowerRoad tower([] { return ShellTest::RoadScene(); }, [] { return ShellTest::RoadPool(); },
                               [](const std::string& sceneName) { return ShellTest::SceneReady(sceneName); });
    ShellTest::WorkshopRoad workshop([] { return ShellTest::RoadScene(); });
    ShellTest::CryptRoad crypt([] { return ShellTest::RoadScene(); }, [] { return ShellTest::RoadPool(); });
    // The games whose play leaves a mark, as they stood once the skip had
    // won them: what play would have changed is still at its start.
    std::map<std::string, int> played;
    // Each skip button's charge time: the lowered one second.
    std::map<std::string, float> chargeTimes;
    const auto skip = [&](ScriptedInput& in, const std::string& fieldName, ScriptedInput::Condition won,
                          std::function<int()> progress = nullptr) {
        in.When([&study, fieldName] { return study.Field(fieldName) != nullptr; })
            .Run([&study, &chargeTimes, fieldName] {
                const Tandry::QstField* field = study.Field(fieldName);
                chargeTimes[fieldName] = field->buttons.size() > 1 ? field->buttons[1]->chargeTime : -1.0f;
            });
        study.SkipField(in, fieldName);
        in.When(std::move(won)).Run([&played, fieldName, progress] {
            if (progress)
                played[fieldName] = progress();
        });
    };
    const auto is = [](const char* itemName, const char* state) {
        return [itemName, state] {
            return ShellTest::RoadStateOf(itemName) == state && ShellTest::RoadTopFieldIs("main");
        };
    };
    std::string keyFound;
    std::string lookoutGlass;
    StoryMarks atEnding;

    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        Passed(in, "play");
        in.AtUpdate(0).Run([&] {
            keyFound = BubbleLine("key4_found");
            lookoutGlass = BubbleLine("lookout_glass");
        });
        ShellTest::SkipMovie(in, "intro");
        ShellTest::PlayLamphouse(in, seen);
        ShellTest::LeaveLamphouse(in);
        ShellTest::LightTheLantern(in);
        Passed(in, "lantern");
        ShellTest::OpenTheGate(in, seen);

        study.OpenField(in, "main/desk", "desk");
        study.CloseTutorDialog(in);
        skip(in, "desk", is("card", "shown"));
        Passed(in, "desk");
        study.PlayTheSafe(in);
        Passed(in, "safe");
        attic.PlayTheAttic(in);
        Passed(in, "attic");
        study.UseHairpinOnDoor(in);
        study.CloseTutorDialog(in);
        skip(in, "lock", is("cellar_door", "open"),
             [&] { return dynamic_cast<Tandry::QstFieldDoorLock*>(study.Field("lock"))->step; });
        study.ClickTheOpenCellarDoor(in);
        Passed(in, "cellar door");

        in.When([] { return ShellTest::SceneReady("tower"); });
        tower.TakeTheFloorKeys(in);
        tower.OpenTheMusicBox(in);
        skip(in, "mbox", is("musicbox", "done"), [&] { return tower.MusicBox()->melodyIndex; });
        Passed(in, "music box");
        tower.WaitOutTheLookout(in);
        Passed(in, "lookout");
        tower.OpenTheTileLock(in);
        tower.DropTheKeys(in);
        Passed(in, "keys");
        skip(in, "tiles", is("trapdoor", "open"));
        Passed(in, "tile lock");
        tower.ClickTheOpenTrapdoor(in);

        in.When([] { return ShellTest::SceneReady("workshop"); });
        workshop.Shared().OpenField(in, "main/frame", "jig");
        workshop.Shared().CloseTutorDialog(in);
        skip(in, "jig", is("burner", "ready"), [&] { return static_cast<int>(workshop.Jigsaw()->parts.size()); });
        workshop.PlayTheBurner(in);
        Passed(in, "burner");
        workshop.ClickTheOpenDoor(in);

        in.When([] { return ShellTest::SceneReady("crypt"); });
        crypt.OpenTheWell(in);
        crypt.TakeTheChain(in);
        crypt.ThreadTheFirstRing(in);
        Passed(in, "first ring");
        skip(in, "rope", is("well", "done"));
        Passed(in, "rope");
        crypt.OpenTheTomb(in);
        Passed(in, "tomb opened");
        skip(
            in, "tomb", [] { return ShellTest::RoadStateOf("tomb") == "quiet"; },
            [&] { return crypt.Tomb() != nullptr ? crypt.Tomb()->shakeLevel : -1; });
        Passed(in, "tomb");
        in.When([] { return ShellTest::RoadMovieNamed("mov_22") != nullptr; }).Run([&] {
            atEnding = CurrentStoryMarks();
        });

        in.When(ShellTest::CreditsReady).AtUpdate(0).ClickAt(512, 384);
        ShellTest::PressPlay(in);
        Passed(in, "play");
        in.When([] { return ShellTest::RoadMovieNamed("final") != nullptr; });
        Passed(in, "final");
        ShellTest::LeaveByTheExitScreen(in);
    });

    EXPECT_EQ(played, (std::map<std::string, int>{{"lock", 0}, {"mbox", 0}, {"jig", 6}, {"tomb", 0}}))
        << "each won by its skip, not by play";
    EXPECT_EQ(chargeTimes, (std::map<std::string, float>{{"desk", 1.0f},
                                                         {"lock", 1.0f},
                                                         {"mbox", 1.0f},
                                                         {"tiles", 1.0f},
                                                         {"jig", 1.0f},
                                                         {"rope", 1.0f},
                                                         {"tomb", 1.0f}}));
    EXPECT_FLOAT_EQ(atEnding.progress, 1.0f);
    EXPECT_EQ(atEnding.records, kRecordsAtTheEnding);
    EXPECT_EQ(watch.Between("board Game lookout", "board Menu"),
              (Strings{"board Game lookout", lookoutGlass, "transition page", "board Game tower", keyFound,
                       "transition page",
                       "board Game workshop", "transition page", "board Game crypt",
                       ShellTest::CryptRoad::RuleBubbleLine("crypt_rope"),
                       ShellTest::CryptRoad::RuleBubbleLine("sling_found"),
                       ShellTest::CryptRoad::RuleBubbleLine("crypt_tomb"), "transition to_movie",
                       "board Movie mov_22", "subtitle mov_22 1", "subtitle mov_22 2", "subtitle mov_22 3",
                       "subtitle mov_22 4", "transition fade",
                       "board Credits", "transition fade"}))
        << Seen();
    EXPECT_TRUE(watch.InOrder({"board Credits", "board Menu", "board Movie final", "board Menu"})) << Seen();
    EXPECT_EQ(Stored("Main", "IsGameComplete"), "1");
    const std::string cryptSaved = Stored("Scenes", "crypt");
    EXPECT_NE(cryptSaved.find("state=\"quiet\" name=\"tomb\""), std::string::npos) << cryptSaved;
    ExpectNoReport();
}

// The frame the window test compares with: the lamphouse board two seconds
// after Escape has skipped the intro, the pointer in the far corner.
void SaveBoardFrame()
{
    ShellTest::SaveFrame("game-board-headless.png");
    // The HUD strip, less what moves in it: the compass's dial and the
    // corner where the headless pointer's cursor is drawn.
    const fs::path shots = BuildPaths::Screenshots();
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
    EXPECT_TRUE(fs::exists(fs::path(BuildPaths::Screenshots()) / "game-board-headless.png"));
}

} // namespace
