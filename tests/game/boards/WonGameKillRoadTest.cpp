// A kill at any moment after a win, on the whole game: each of the sample's
// mini-games is played to its win from a profile standing before it, and
// the attic's hidden objects are all found. From the win on the board's
// autosave is kept due at every frame, so each frame's file is what a write
// at that moment leaves, and after every frame the files are taken as a kill
// leaves them. Every copy holds the game before its win or after it: after
// it, every state the win sets, the bar as the win leaves it, the close-up
// no longer among the drawn fields and the story's progress holding the
// win's steps once; before it, neither the prize in the bar nor the steps.
// Each copy is then started again: the won game never shows again, and the
// progress holds the win's steps once when the game is won, be it by the
// copy or by a game the copy held solved that wins again as it shows.
#include "game/boards/BaseBoard.h"
#include "game/boards/GameAutosave.h"
#include "game/boards/GameBoard.h"
#include "game/hog/ISpy.h"
#include "game/minigames/QstFieldMinigame.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/PlayerInfo.h"
#include "game/quest/field/QstField.h"
#include "game/quest/guide/QstTutorDialog.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/scene/QstGameControllerScene.h"
#include "game/quest/scene/QstScene.h"
#include "platform/Platform.h"
#include "platform/fs/ScratchFolder.h"
#include "util/StringUtils.h"

#include "tests/game/support/AtticRoad.h"
#include "tests/game/support/MinigameRows.h"
#include "tests/game/support/QuestRoad.h"
#include "tests/game/support/StandingRoadTest.h"
#include "tests/game/support/StudyRoad.h"
#include "tests/game/support/WonGameRows.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using ShellTest::AtticRow;
using ShellTest::ListHolds;
using ShellTest::LoadedScene;
using ShellTest::LoadedState;
using ShellTest::MinigameRow;
using ShellTest::ScriptedInput;
using ShellTest::SortedNames;
using ShellTest::WinHasCome;
using Strings = std::vector<std::string>;

constexpr float kProgressStep = ShellTest::kSampleProgressStep;
// How long the road goes on after the win has shown, in milliseconds: past
// the next write of an autosave that was not kept due.
constexpr uint32_t kAfterTheWin = 1500;
// How long a start on a copy goes on after its first board is up.
constexpr uint32_t kSettle = 1000;

// The current board's autosave made due: it writes at this frame's update
// unless something is under way.
void KeepTheAutosaveDue()
{
    Tandry::BaseBoard* board = ShellTest::CurrentBoard();
    Tandry::GameAutosave* autosave = nullptr;
    if (auto* game = dynamic_cast<Tandry::GameBoard*>(board))
        autosave = &game->autosave;
    else if (auto* hiddenObjects = dynamic_cast<Tandry::ISpy*>(board))
        autosave = &hiddenObjects->autosave;
    if (autosave != nullptr) {
        autosave->sinceWrite = Tandry::GameAutosave::kWriteGapSeconds;
        autosave->sinceCheck = Tandry::GameAutosave::kCheckGapSeconds;
    }
}

Strings DrawFieldsIn(const std::string& sceneText)
{
    Strings names;
    TiXmlDocument document;
    document.Parse(sceneText.c_str());
    const TiXmlElement* root = document.Error() ? nullptr : document.FirstChildElement("Scene");
    const char* drawn = root != nullptr ? root->Attribute("draw_fields") : nullptr;
    for (const std::string& name : Tandry::SplitAtCommas(drawn != nullptr ? drawn : ""))
        if (!name.empty())
            names.push_back(name);
    return names;
}

// What a copy of the files holds of the win.
struct Reading {
    bool won = false;
    bool wholeWin = false;
    Strings bar;
    Strings drawn;
    float progress = 0.0f;
    std::string lastScene;
    std::string Describe() const
    {
        std::string text = std::string(won ? "won" : "not won") + ", progress " + std::to_string(progress) +
                           ", last scene " + lastScene + ", drawn";
        for (const std::string& name : drawn)
            text += " " + name;
        text += ", bar";
        for (const std::string& item : bar)
            text += " " + item;
        return text;
    }
};

// What a start on a copy shows once its first board is up.
struct Restart {
    std::string board;
    // The scene the board shows; empty on another board.
    std::string scene;
    Strings drawn;
    // A game's rules box up over the scene.
    bool rulesBox = false;
    bool won = false;
    float progress = -1.0f;
};

class WonGameKillRoadTest : public ShellTest::StandingRoadTest {
protected:
    static uint32_t Now() { return Platform::GetPlatform().GetClock().TimeGetTime(); }

    // The profile file's bytes in a copy of the data folder.
    static std::string ProfileBytes(const FolderFiles& files)
    {
        std::string bytes;
        for (const auto& [path, content] : files)
            if (path.extension() == ".prf")
                bytes += path.filename().string() + "\n" + content;
        return bytes;
    }

    // The row's game played to its win; every distinct copy of the files
    // from the win on, in the order they were left.
    std::vector<FolderFiles> PlayToTheWin(const MinigameRow& row, const ShellTest::MinigameSteps& play)
    {
        std::vector<FolderFiles> copies;
        std::set<std::string> seen;
        bool winCame = false;
        mRoad.onAdvance = [&] {
            watch.Sample();
            winCame = winCame || WinHasCome(row);
            if (!winCame)
                return;
            FolderFiles files = FilesNow();
            if (seen.insert(ProfileBytes(files)).second)
                copies.push_back(std::move(files));
            KeepTheAutosaveDue();
        };
        ShellTest::MinigameRoads roads;
        uint32_t shownAt = 0;
        RunWith([&](ScriptedInput& in) {
            ShellTest::PressPlay(in);
            in.When([&row] { return ShellTest::SceneReady(row.scene); });
            play(roads, in);
            in.When([&row] { return ShellTest::MinigameWinShown(row); });
            // The ending the tomb's win leads to is skipped, as a player may:
            // its end writes the game.
            if (std::string(row.type) == "mummy")
                ShellTest::SkipMovie(in, "mov_22");
            in.Run([&] { shownAt = Now(); })
                .When([&] { return Now() - shownAt >= kAfterTheWin; })
                .CloseWindow();
        });
        mRoad.onAdvance = [this] { watch.Sample(); };
        EXPECT_TRUE(winCame) << Seen();
        return copies;
    }

    Reading Read(const MinigameRow& row, const FolderFiles& files)
    {
        PutBackAsKilled(files);
        Reading reading;
        const std::map<std::string, std::string> states = StoredStates(row.scene);
        const auto stateIs = [&states](const std::pair<std::string, std::string>& won) {
            const auto found = states.find(won.first);
            return found != states.end() && found->second == won.second;
        };
        reading.won = stateIs(row.won.front());
        reading.wholeWin = std::all_of(row.won.begin(), row.won.end(), stateIs);
        reading.bar = SortedNames(StoredGlenPool());
        reading.drawn = DrawFieldsIn(Stored("Scenes", row.fieldScene));
        const std::string progress = Stored("Main", "Progress");
        reading.progress = progress.empty() ? 0.0f : std::stof(progress);
        reading.lastScene = Stored("Main", "LastScene");
        return reading;
    }

    // A start on the copy, a second after its first board shows: a game
    // whose copy was solved but not yet won has won and closed by then.
    Restart StartOn(const MinigameRow& row, const FolderFiles& files)
    {
        PutBackAsKilled(files);
        Restart seen;
        uint32_t upAt = 0;
        RunWith([&](ScriptedInput& in) {
            ShellTest::PressPlay(in);
            in.When([] {
                  Tandry::QstScene* scene = ShellTest::RoadScene();
                  return (scene != nullptr && ShellTest::SceneReady(scene->name)) ||
                         ShellTest::AtticRoad::Board() != nullptr || ShellTest::RoadMovie() != nullptr;
              })
                .Run([&] { upAt = Now(); })
                .When([&] { return Now() - upAt >= kSettle; })
                .Run([&] {
                    seen.board = ShellTest::CurrentBoardName();
                    if (Tandry::QstScene* scene = ShellTest::RoadScene()) {
                        seen.scene = scene->name;
                        for (Tandry::Widget* child : scene->children)
                            seen.rulesBox = seen.rulesBox || dynamic_cast<Tandry::QstTutorDialog*>(child) != nullptr;
                    }
                    if (Tandry::QstScene* scene = LoadedScene(row.fieldScene))
                        for (const Tandry::QstField* field : scene->GetDrawnFields())
                            seen.drawn.push_back(field->name);
                    seen.won = LoadedState(row.scene, row.won.front().first) == row.won.front().second;
                    seen.progress = Tandry::GetGameControllerCommon().GetPlayerInfo().progress;
                })
                .CloseWindow();
        });
        return seen;
    }

    // Every copy read, and each one that differs in what it holds of the
    // win started again.
    void CheckEveryCopy(const MinigameRow& row, const std::vector<FolderFiles>& copies)
    {
        ASSERT_FALSE(copies.empty());
        const float wonProgress = static_cast<float>(row.progressSteps) * kProgressStep;
        std::set<std::string> started;
        bool sawTheWin = false;
        for (size_t index = 0; index < copies.size(); ++index) {
            const Reading reading = Read(row, copies[index]);
            const std::string where = "copy " + std::to_string(index) + ": " + reading.Describe();
            sawTheWin = sawTheWin || reading.won;
            EXPECT_EQ(reading.progress, reading.won ? wonProgress : 0.0f) << where;
            if (reading.won) {
                EXPECT_TRUE(reading.wholeWin) << where;
                EXPECT_EQ(reading.bar, SortedNames(row.barAfter)) << where;
                EXPECT_FALSE(ListHolds(reading.drawn, row.field)) << where;
            } else {
                for (const std::string& item : ShellTest::PrizeOf(row)) {
                    EXPECT_FALSE(ListHolds(reading.bar, item)) << where << "; the prize without the win";
                }
            }
            if (!started.insert(reading.Describe()).second)
                continue;
            const Restart again = StartOn(row, copies[index]);
            const std::string restarted = where + "; started again on " + again.board + " " + again.scene;
            EXPECT_FALSE(again.board.empty()) << where;
            // A copy solved but not yet won wins again as it shows, once.
            if (reading.won) {
                EXPECT_TRUE(again.won) << restarted;
            }
            EXPECT_EQ(again.progress, again.won ? wonProgress : 0.0f) << restarted;
            // A game in a scene's main field shows with its scene.
            const bool gameShown = std::string(row.field) == "main" ? again.scene == row.fieldScene
                                                                    : ListHolds(again.drawn, row.field);
            if (again.won) {
                EXPECT_FALSE(gameShown) << restarted << "; the game shows again";
                EXPECT_FALSE(again.rulesBox) << restarted << "; its rules box over the won scene";
            }
        }
        EXPECT_TRUE(sawTheWin) << "no copy after the win";
    }
};

class WonMinigameKillRoadTest : public WonGameKillRoadTest, public ::testing::WithParamInterface<size_t> {};

TEST_P(WonMinigameKillRoadTest, EveryFileFromTheWinOnHoldsItWonOnceOrNotYet)
{
    const MinigameRow& row = ShellTest::MinigameRows()[GetParam()];
    StandIn(row.scene, row.standing, row.bar);
    CheckEveryCopy(row, PlayToTheWin(row, row.play));
}

INSTANTIATE_TEST_SUITE_P(Games, WonMinigameKillRoadTest, ::testing::Range<size_t>(0, ShellTest::MinigameRows().size()),
                         [](const ::testing::TestParamInfo<size_t>& row) {
                             std::string name = ShellTest::MinigameRows()[row.param].type;
                             name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
                             return name;
                         });

class WonAtticKillRoadTest : public WonGameKillRoadTest {
protected:
    void PlayTheAttic()
    {
        const MinigameRow& row = AtticRow();
        StandIn(row.scene, row.standing, row.bar);
        CheckEveryCopy(row, PlayToTheWin(row, [this](ShellTest::MinigameRoads&, ScriptedInput& in) {
                           attic.OpenTheHatch(in);
                           attic.ClickTheOpenHatch(in);
                           attic.FindEverything(in);
                           attic.CloseThePrize(in);
                       }));
    }

    ShellTest::StudyRoad study{[] { return ShellTest::RoadScene(); }, [] { return ShellTest::RoadPool(); }};
    ShellTest::AtticRoad attic{study, [] { return ShellTest::RoadScene(); }};
};

TEST_F(WonAtticKillRoadTest, EveryFileFromTheWinOnHoldsItWonOnceOrNotYet)
{
    PlayTheAttic();
}

// The win's group waits before it marks the hatch searched: it goes on only
// once the study is back, while the hairpin is in the bar at once.
TEST_F(WonAtticKillRoadTest, AWinGroupThatWaitsForTheStudyIsNeverHalfOnDisk)
{
    ShellTest::MakeTheAtticWinWait(mRoad.game);
    PlayTheAttic();
}

} // namespace
