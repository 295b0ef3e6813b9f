// A player who leaves in the middle of a win, on the whole game: each of the
// sample's mini-games is played to its win from a profile standing before
// it, and the attic's objects are all found (once more with the attic's win
// group made to wait for the study). As soon as the win has come the player
// opens the in-game menu and takes Main Menu; then either ends the game on
// the exit screen and starts it again, or chooses another traveller on the
// profile screen, chooses the first one again and plays on. Whatever the
// win's group had done by the time the game was left, what the game shows
// then, and what the file holds, is the win whole or not at all: all its
// states, its prize once in the bar and the story's steps once, the game
// not shown again and the sequence's end shown (the ending for the tomb);
// or none of its states, no prize and no step, so that winning it again
// counts once. A group that is no win behaves alike: the lamphouse's latch,
// pulled and the window closed before the key drops out half a second
// later, is found again at the next start pulled with the key out, or not
// pulled, never pulled with the key gone for good. And the menu the player
// went to stays up: the tomb left a moment before its wait ends does not
// bring the ending up over the menu, but plays it when the player plays on.
#include "game/app/GameApp.h"
#include "game/boards/BaseBoard.h"
#include "game/boards/GameBoard.h"
#include "game/boards/InGameMenu.h"
#include "game/controls/TGameButton.h"
#include "game/hog/ISpy.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/PlayerInfo.h"
#include "game/profiles/ProfileManager.h"
#include "game/quest/field/QstField.h"
#include "game/quest/pool/QstPoolData.h"
#include "game/quest/scene/QstGameControllerScene.h"
#include "game/quest/scene/QstScene.h"
#include "platform/Platform.h"

#include "tests/game/support/AtticRoad.h"
#include "tests/game/support/MinigameRows.h"
#include "tests/game/support/PanelRoad.h"
#include "tests/game/support/QuestRoad.h"
#include "tests/game/support/StandingRoadTest.h"
#include "tests/game/support/StudyRoad.h"
#include "tests/game/support/WonGameRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using ShellTest::MinigameRow;
using ShellTest::ScriptedInput;
using Strings = std::vector<std::string>;

// How long a start goes on after its first board is up.
constexpr uint32_t kLeaveSettle = 1000;
// How long the menu is watched once it is up: longer than any wait of a
// win's group.
constexpr uint32_t kMenuWatch = 2000;
// Main Menu taken this long after the win: the tomb's wait of 1.5 s ends
// half-way through the fade to the menu.
constexpr uint32_t kLateLeave = 1100;
const wchar_t* const kLeavingTraveller = L"Tester";
const wchar_t* const kOtherTraveller = L"Other";

enum class Leave { ByTheExitScreen, BySwitchingTraveller, AsTheWaitEndsThenPlayOn };

const char* LeaveName(Leave leave)
{
    switch (leave) {
    case Leave::ByTheExitScreen:
        return "ByTheExitScreen";
    case Leave::BySwitchingTraveller:
        return "BySwitchingTraveller";
    case Leave::AsTheWaitEndsThenPlayOn:
        return "AsTheWaitEndsThenPlayOn";
    }
    return "";
}

void PrintTo(Leave leave, std::ostream* out)
{
    *out << LeaveName(leave);
}

uint32_t LeaveNow()
{
    return Platform::GetPlatform().GetClock().TimeGetTime();
}

// The button that opens the in-game menu on the play board up, be it a
// room's or the hidden-object board's.
ScriptedInput::PointFinder PlayBoardMenuButton()
{
    return ShellTest::WidgetHit("the menu button", []() -> Tandry::Widget* {
        Tandry::BaseBoard* board = ShellTest::CurrentBoard();
        const int id = dynamic_cast<Tandry::ISpy*>(board) != nullptr ? Tandry::ISpy::kMenuButtonId
                                                                      : Tandry::GameBoard::kMenuButtonId;
        if (board != nullptr)
            for (Tandry::Widget* child : board->children)
                if (auto* button = dynamic_cast<Tandry::TGameButton*>(child); button != nullptr && button->id == id)
                    return button;
        return nullptr;
    });
}

// The tomb's win group ends by playing the ending (the crypt's data): its
// end shows as that movie, and the file names it as the place to resume.
bool WinEndsInTheEnding(const MinigameRow& row)
{
    return std::string(row.type) == "mummy";
}

// Where a start resumes once the win's group has run to its end.
std::string PlaceAfterTheWin(const MinigameRow& row)
{
    return WinEndsInTheEnding(row) ? "movie:mov_22" : "scene:" + std::string(row.scene);
}

// What the game holds of the row's win: in memory once a start is up, or
// in the player's file.
struct WinHolding {
    // How many of the row's won states are set.
    size_t wonStates = 0;
    Strings bar;
    float progress = -1.0f;
    // Only in the file: where a start resumes, up to its first comma.
    std::string lastScene;
    // Only in memory: the board up, the game shown again over its scene,
    // and the win's end shown (for the tomb, the ending).
    std::string board;
    bool gameShown = false;
    bool endShown = false;

    std::string Describe() const
    {
        std::string text = std::to_string(wonStates) + " won states, progress " + std::to_string(progress) +
                           ", bar";
        for (const std::string& item : bar)
            text += " " + item;
        if (!lastScene.empty())
            text += ", last scene " + lastScene;
        if (!board.empty())
            text += ", board " + board + (gameShown ? ", the game shown" : "") + (endShown ? ", the end shown" : "");
        return text;
    }
};

class WonGameLeaveRoadTest : public ShellTest::StandingRoadTest,
                             public ::testing::WithParamInterface<std::tuple<size_t, Leave>> {
protected:
    // The rows of the table: the ten games, the attic, and the attic whose
    // group waits for the study.
    static constexpr size_t kAtticRow = 10;
    static constexpr size_t kWaitingAtticRow = 11;

    const MinigameRow& Row() const
    {
        const size_t index = std::get<0>(GetParam());
        return index < kAtticRow ? ShellTest::MinigameRows()[index] : ShellTest::AtticRow();
    }

    // The row's game played from its standing profile until its win has
    // come; the steps of play after it are cut short.
    void PlayUntilTheWin(ScriptedInput& in, const std::function<void(ScriptedInput&)>& leave)
    {
        const MinigameRow& row = Row();
        in.CutWhen([this] { return winCame; }, leave);
        ShellTest::PressPlay(in);
        in.When([&row] { return ShellTest::SceneReady(row.scene); });
        if (std::get<0>(GetParam()) < kAtticRow) {
            row.play(roads, in);
        } else {
            attic.OpenTheHatch(in);
            attic.ClickTheOpenHatch(in);
            attic.FindEverything(in);
        }
    }

    // Once no switch of boards is running (the lookout's win goes back to
    // the tower at once), the in-game menu opened and Main Menu taken, at
    // once or as the win's wait ends; then the menu watched for a while.
    void LeaveByTheMenu(ScriptedInput& in)
    {
        const bool late = std::get<1>(GetParam()) == Leave::AsTheWaitEndsThenPlayOn;
        in.When([] {
              return Tandry::gGameApp != nullptr && !Tandry::gGameApp->IsSwitching() &&
                     Tandry::gGameApp->mHeldBoard == nullptr;
          })
            .ClickAt(PlayBoardMenuButton())
            .When([] { return ShellTest::PanelOpen<Tandry::InGameMenu>(); })
            .When([this, late] { return !late || LeaveNow() - winAt >= kLateLeave; })
            .ClickAt(ShellTest::PanelButton<Tandry::InGameMenu>("Main Menu", Tandry::InGameMenu::kMainMenuId))
            .When(ShellTest::MenuReady)
            .Run([this] {
                halfDoneWhenLeft = ShellTest::SceneSequenceRunning();
                menuAt = LeaveNow();
            })
            .When([this] { return LeaveNow() - menuAt >= kMenuWatch || !ShellTest::MenuReady(); })
            .Run([this] {
                menuStayed = ShellTest::MenuReady() && Tandry::gGameApp->mHeldBoard == nullptr;
                boardAfterAWhile = ShellTest::CurrentBoardName();
            });
    }

    // Play on the menu, then a second after the first board is up, what the
    // game holds.
    void PlayAndLook(ScriptedInput& in, WinHolding& seen)
    {
        ShellTest::PressPlay(in);
        in.When([] {
              Tandry::QstScene* scene = ShellTest::RoadScene();
              return (scene != nullptr && ShellTest::SceneReady(scene->name)) ||
                     ShellTest::AtticRoad::Board() != nullptr || ShellTest::RoadMovie() != nullptr;
          })
            .Run([this] { upAt = LeaveNow(); })
            .When([this] { return LeaveNow() - upAt >= kLeaveSettle; })
            .Run([this, &seen] { seen = InMemory(); });
    }

    WinHolding InMemory() const
    {
        const MinigameRow& row = Row();
        WinHolding seen;
        for (const auto& [item, state] : row.won)
            seen.wonStates += ShellTest::LoadedState(row.scene, item) == state ? 1 : 0;
        if (Tandry::QstGameControllerScene* scenes = Tandry::FindQstGameControllerScene()) {
            const auto glen = scenes->Pools().find("glen");
            if (glen != scenes->Pools().end())
                seen.bar = ShellTest::ReadPoolReferences(glen->second->Save());
        }
        seen.progress = Tandry::GetGameControllerCommon().GetPlayerInfo().progress;
        seen.board = ShellTest::CurrentBoardName();
        if (std::string(row.field).empty()) {
            seen.gameShown = ShellTest::AtticRoad::Board() != nullptr;
        } else if (std::string(row.field) == "main") {
            Tandry::QstScene* scene = ShellTest::RoadScene();
            seen.gameShown = scene != nullptr && scene->name == row.fieldScene;
        } else if (Tandry::QstScene* scene = ShellTest::LoadedScene(row.fieldScene)) {
            for (const Tandry::QstField* field : scene->GetDrawnFields())
                seen.gameShown = seen.gameShown || field->name == row.field;
        }
        seen.endShown =
            WinEndsInTheEnding(row) ? ShellTest::RoadMovieNamed("mov_22") != nullptr : ShellTest::MinigameWinShown(row);
        return seen;
    }

    // The player's file in a copy of the data folder.
    WinHolding InFile(const FolderFiles& files)
    {
        const MinigameRow& row = Row();
        PutBackAsKilled(files);
        WinHolding held;
        WithProfiles([&](Tandry::ProfileManager& store) {
            store.SelectProfile(kLeavingTraveller);
            ASSERT_TRUE(store.LoadCurrentProfile());
            const std::map<std::string, std::string> states =
                ShellTest::ReadSavedStates(store.GetString("Scenes", row.scene));
            for (const auto& [item, state] : row.won) {
                const auto found = states.find(item);
                held.wonStates += found != states.end() && found->second == state ? 1 : 0;
            }
            held.bar = ShellTest::ReadPoolReferences(store.GetString("Pools", "glen"));
            const std::string progress = store.GetString("Main", "Progress");
            held.progress = progress.empty() ? 0.0f : std::stof(progress);
            const std::string place = store.GetString("Main", "LastScene");
            held.lastScene = place.substr(0, place.find(','));
        });
        return held;
    }

    // The win whole or not at all.
    void CheckWholeOrNothing(const WinHolding& held, const std::string& where, bool inMemory) const
    {
        const MinigameRow& row = Row();
        const std::string seen = where + ": " + held.Describe();
        const bool won = held.wonStates == row.won.size();
        EXPECT_TRUE(won || held.wonStates == 0) << seen << "; half a win";
        EXPECT_EQ(held.progress, won ? static_cast<float>(row.progressSteps) * ShellTest::kSampleProgressStep : 0.0f)
            << seen;
        for (const std::string& item : ShellTest::PrizeOf(row)) {
            EXPECT_EQ(std::count(held.bar.begin(), held.bar.end(), item), won ? 1 : 0) << seen << "; " << item;
        }
        if (won) {
            EXPECT_EQ(ShellTest::SortedNames(held.bar), ShellTest::SortedNames(row.barAfter)) << seen;
        } else {
            // What was dropped from the bar while playing may be gone, no more.
            for (const std::string& item : held.bar) {
                EXPECT_TRUE(ShellTest::ListHolds(row.bar, item)) << seen << "; " << item;
                EXPECT_EQ(std::count(held.bar.begin(), held.bar.end(), item), 1) << seen << "; " << item;
            }
        }
        if (!won)
            return;
        if (inMemory) {
            EXPECT_FALSE(held.gameShown) << seen << "; the won game shows again";
            EXPECT_TRUE(held.endShown) << seen << "; the win's sequence does not show its end";
        } else {
            EXPECT_EQ(held.lastScene, PlaceAfterTheWin(row)) << seen;
        }
    }

    void Play()
    {
        ASSERT_EQ(ShellTest::MinigameRows().size(), kAtticRow);
        // A step that never comes due ends the run within a few minutes.
        mRoad.scriptPumpLimit = 20000;
        const MinigameRow& row = Row();
        const Leave leave = std::get<1>(GetParam());
        StandIn(row.scene, row.standing, row.bar);
        if (leave == Leave::BySwitchingTraveller)
            WithProfiles([](Tandry::ProfileManager& store) {
                ASSERT_TRUE(store.CreateProfile(kOtherTraveller));
                store.SelectProfile(kLeavingTraveller);
            });
        if (std::get<0>(GetParam()) == kWaitingAtticRow)
            ShellTest::MakeTheAtticWinWait(mRoad.game);
        mRoad.onAdvance = [this, &row] {
            watch.Sample();
            if (!winCame && ShellTest::WinHasCome(row)) {
                winCame = true;
                winAt = LeaveNow();
            }
        };

        WinHolding again;
        FolderFiles atTheSwitch;
        RunWith([&](ScriptedInput& in) {
            PlayUntilTheWin(in, [&](ScriptedInput& next) {
                LeaveByTheMenu(next);
                if (leave == Leave::AsTheWaitEndsThenPlayOn) {
                    PlayAndLook(next, again);
                    next.CloseWindow();
                    return;
                }
                if (leave == Leave::ByTheExitScreen) {
                    ShellTest::LeaveByTheExitScreen(next);
                    return;
                }
                ShellTest::ChooseTraveller(next, kOtherTraveller);
                next.Run([&] { atTheSwitch = FilesNow(); });
                ShellTest::ChooseTraveller(next, kLeavingTraveller);
                PlayAndLook(next, again);
                next.CloseWindow();
            });
        });
        mRoad.onAdvance = [this] { watch.Sample(); };
        ASSERT_TRUE(winCame) << Seen();
        const std::string left = std::string(halfDoneWhenLeft ? "left half-way through the win's sequence"
                                                              : "left after the win's sequence");
        RecordProperty("left", left);
        EXPECT_TRUE(menuStayed) << left << "; the menu gave way to " << boardAfterAWhile;

        if (leave == Leave::AsTheWaitEndsThenPlayOn) {
            CheckWholeOrNothing(again, left + ", played on", true);
        } else if (leave == Leave::ByTheExitScreen) {
            RunWith([&](ScriptedInput& in) {
                PlayAndLook(in, again);
                in.CloseWindow();
            });
            CheckWholeOrNothing(again, left + ", started again", true);
        } else {
            CheckWholeOrNothing(again, left + ", the traveller chosen again", true);
            ASSERT_FALSE(atTheSwitch.empty());
            CheckWholeOrNothing(InFile(atTheSwitch), left + ", the file at the switch", false);
        }
        // The attic's waiting group goes on only in the study: the menu is
        // always reached half-way through it.
        if (std::get<0>(GetParam()) == kWaitingAtticRow) {
            EXPECT_TRUE(halfDoneWhenLeft);
        }
    }

    ShellTest::MinigameRoads roads;
    ShellTest::AtticRoad attic{roads.study, [] { return ShellTest::RoadScene(); }};
    bool winCame = false;
    uint32_t winAt = 0;
    bool halfDoneWhenLeft = false;
    uint32_t upAt = 0;
    uint32_t menuAt = 0;
    bool menuStayed = false;
    std::string boardAfterAWhile;
};

TEST_P(WonGameLeaveRoadTest, WhatTheGameHoldsAfterwardsIsTheWinWholeOrNotAtAll)
{
    Play();
}

std::string LeaveRowName(const ::testing::TestParamInfo<std::tuple<size_t, Leave>>& param)
{
    const size_t index = std::get<0>(param.param);
    std::string name = index < 10 ? ShellTest::MinigameRows()[index].type : index == 10 ? "attic" : "atticwaiting";
    name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
    return name + LeaveName(std::get<1>(param.param));
}

// The win groups that end by taking the game to another board after a wait.
std::vector<size_t> RowsThatSwitchAfterAWait()
{
    std::vector<size_t> rows;
    for (size_t i = 0; i < ShellTest::MinigameRows().size(); ++i)
        if (WinEndsInTheEnding(ShellTest::MinigameRows()[i]))
            rows.push_back(i);
    return rows;
}

INSTANTIATE_TEST_SUITE_P(Games, WonGameLeaveRoadTest,
                         ::testing::Combine(::testing::Range<size_t>(0, 12),
                                            ::testing::Values(Leave::ByTheExitScreen, Leave::BySwitchingTraveller)),
                         LeaveRowName);

INSTANTIATE_TEST_SUITE_P(Late, WonGameLeaveRoadTest,
                         ::testing::Combine(::testing::ValuesIn(RowsThatSwitchAfterAWait()),
                                            ::testing::Values(Leave::AsTheWaitEndsThenPlayOn)),
                         LeaveRowName);

class LatchLeaveRoadTest : public ShellTest::StandingRoadTest {};

TEST_F(LatchLeaveRoadTest, AGameClosedBetweenTheLatchAndItsKeyIsFoundWithBothOrNeither)
{
    StandIn("lamphouse", {}, {});
    mRoad.scriptPumpLimit = 20000;
    std::string latchWhenClosed;
    std::string keyWhenClosed;
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        in.When([] { return ShellTest::SceneReady("lamphouse"); })
            .ClickAt(ShellTest::SceneLayerPixel("main/dresser"))
            .When([] {
                Tandry::QstScene* scene = ShellTest::RoadScene();
                return ShellTest::RoadTopFieldIs("dresser") && scene->GetTopField()->fade == 1.0f;
            })
            .ClickAt(ScriptedInput::SceneLayer([] { return ShellTest::RoadScene(); }, "dresser/latch"))
            .When([] { return ShellTest::LoadedState("lamphouse", "latch") == "pulled"; })
            .Run([&] {
                latchWhenClosed = ShellTest::LoadedState("lamphouse", "latch");
                keyWhenClosed = ShellTest::LoadedState("lamphouse", "key");
            })
            .CloseWindow();
    });
    ASSERT_EQ(latchWhenClosed, "pulled");
    ASSERT_EQ(keyWhenClosed, "off") << "closed after the key came out";

    std::string latch;
    std::string key;
    uint32_t upAt = 0;
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        in.When([] { return ShellTest::SceneReady("lamphouse"); })
            .Run([&] { upAt = LeaveNow(); })
            .When([&] { return LeaveNow() - upAt >= kLeaveSettle; })
            .Run([&] {
                latch = ShellTest::LoadedState("lamphouse", "latch");
                key = ShellTest::LoadedState("lamphouse", "key");
            })
            .CloseWindow();
    });
    const bool pulled = latch == "pulled";
    EXPECT_EQ(key, pulled ? "normal" : "off") << "latch " << latch;
}

} // namespace
