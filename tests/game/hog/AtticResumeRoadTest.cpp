// The attic on the whole game, from a profile standing in the study with
// the safe open and the attic key in the bar: the first start opens the
// hatch, finds two objects and quits mid-level; the second start's Play goes
// straight back onto the board with the same list and the found objects
// gone, the ready compass points at an object and a click there finds it,
// and the level is played out back into the study with the hairpin. The
// profile written at exit holds what the attic changed.
#include "game/app/BoardRegistry.h"
#include "game/controls/HintWidget.h"
#include "game/hog/HintSpot.h"
#include "game/hog/ISpy.h"
#include "game/hog/TNotepad.h"
#include "game/hog/TPaintElement.h"
#include "game/hog/TPicture.h"
#include "game/profiles/HintState.h"
#include "game/profiles/ProfileManager.h"
#include "game/quest/guide/QstTutorial.h"
#include "tests/game/support/AtticRoad.h"
#include "tests/game/support/GameRoad.h"
#include "tests/game/support/LevelTestSupport.h"
#include "tests/game/support/QuestRoad.h"
#include "tests/game/support/SampleSceneState.h"
#include "tests/game/support/StudyRoad.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

using ShellTest::AtticRoad;
using ShellTest::ScriptedInput;
using Strings = std::vector<std::string>;

constexpr char kResumeValue[] = "hog:attic,study,hatch.open_OnClick_00_WinHOG,study:hatch,0,hairpin,1,hairpin";

// What a process start finds: nothing of the run before it but its files.
void ForgetTheRun()
{
    ShellTest::ResetSampleSceneState();
    ShellTest::ResetControllersAndScenario();
    Tandry::ResetBoardRegistry();
}

// The panel as the player reads it: each record's text and count.
Strings Listed(const Tandry::ISpy& board)
{
    Strings lines;
    for (const Tandry::TNotepad::TRecord& record : board.picture->GetNotepad().GetRecords())
        lines.push_back(Tandry::WideToNarrow(record.itemText) + " " + std::to_string(record.count));
    return lines;
}

// The names of the elements still in the picture.
Strings InPicture(const Tandry::ISpy& board)
{
    Strings names;
    for (const Tandry::TPaintElement* element : board.picture->GetElements())
        names.push_back(element->name);
    return names;
}

bool Holds(const Strings& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

class AtticResumeRoadTest : public ShellTest::GameRoadTest {
protected:
    AtticResumeRoadTest()
    {
        ForgetTheRun();
        SkipLogos();
    }
    ~AtticResumeRoadTest() override { ForgetTheRun(); }

    void RunWith(std::function<void(ScriptedInput&)> script)
    {
        mRoad.script = std::move(script);
        EXPECT_EQ(Run(), 0);
        EXPECT_TRUE(mRoad.scriptMade);
        EXPECT_EQ(mRoad.scriptPending, 0u);
        EXPECT_FALSE(mRoad.scriptTimedOut);
        for (const std::string& miss : mRoad.scriptMisses)
            ADD_FAILURE() << "missed " << miss;
        ForgetTheRun();
    }

    std::string Stored(const std::string& section, const std::string& key)
    {
        std::string value;
        WithProfiles([&](Tandry::ProfileManager& store) {
            ASSERT_TRUE(store.LoadCurrentProfile());
            value = store.GetString(section, key);
        });
        return value;
    }
};

// The board up and its first tip gone.
void WaitForTheBoard(ScriptedInput& in)
{
    in.When([] { return AtticRoad::Board() != nullptr; }).When([] {
        Tandry::ISpy* board = AtticRoad::Board();
        return board != nullptr && (board->tutorial == nullptr || board->tutorial->GetShownBox() == nullptr);
    });
}

// One listed object clicked where the game finds it; its name noted.
void FindOne(ScriptedInput& in, Strings& found)
{
    in.When([] {
          int x = 0;
          int y = 0;
          return AtticRoad::NextFind(x, y) != nullptr;
      })
        .Run([&found] {
            int x = 0;
            int y = 0;
            found.push_back(AtticRoad::NextFind(x, y)->name);
        })
        .ClickAt({"the next object to find", [](int& x, int& y) { return AtticRoad::NextFind(x, y) != nullptr; }})
        .When([&found] {
            Tandry::ISpy* board = AtticRoad::Board();
            return board != nullptr && !Holds(InPicture(*board), found.back());
        });
}

TEST_F(AtticResumeRoadTest, QuittingMidLevelResumesTheBoardWhereTheReadyCompassFindsAnObject)
{
    MakeProfile(L"Tester");
    WithProfiles([](Tandry::ProfileManager& store) {
        ASSERT_TRUE(store.LoadCurrentProfile());
        store.SetValue("Main", "LastScene", "scene:study");
        store.SetValue("Scenes", "study",
                       "<Scene><Item state=\"open\" name=\"desk\" /><Item state=\"open\" name=\"safe\" />"
                       "<Item state=\"pool\" name=\"attic_key\" /></Scene>");
        store.SetValue("Main", "Pools", "glen");
        store.SetValue("Pools", "glen", "<Pool><PoolPlace item=\"study:attic_key\" item_state=\"pool\" /></Pool>");
    });
    ShellTest::StudyRoad study([] { return ShellTest::RoadScene(); }, [] { return ShellTest::RoadPool(); });
    AtticRoad attic(study, [] { return ShellTest::RoadScene(); });

    // The first start: the hatch opened and clicked, two objects found, the
    // window closed on the board.
    Strings foundFirst;
    Strings listedAtQuit;
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        in.When([] { return ShellTest::SceneReady("study"); });
        attic.OpenTheHatch(in);
        attic.ClickTheOpenHatch(in);
        WaitForTheBoard(in);
        FindOne(in, foundFirst);
        FindOne(in, foundFirst);
        in.Run([&] { listedAtQuit = Listed(*AtticRoad::Board()); }).CloseWindow();
    });
    ASSERT_EQ(foundFirst.size(), 2u);
    ASSERT_FALSE(listedAtQuit.empty());
    EXPECT_EQ(Stored("Main", "LastScene"), kResumeValue);

    // The second start: Play goes back onto the board as it was left.
    Strings listedOnReturn;
    Strings pictureOnReturn;
    std::string hinted;
    bool hintedWasListed = false;
    bool compassSpent = false;
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        in.When([] { return AtticRoad::Board() != nullptr; }).Run([&] {
            listedOnReturn = Listed(*AtticRoad::Board());
            pictureOnReturn = InPicture(*AtticRoad::Board());
        });
        WaitForTheBoard(in);
        ShellTest::PressReadyHint(in);
        in.When([] {
              Tandry::ISpy* board = AtticRoad::Board();
              return board != nullptr && !board->hintSpots.empty();
          })
            .Run([&] {
                Tandry::ISpy* board = AtticRoad::Board();
                const Tandry::TPaintElement* target = board->hintSpots.front()->target;
                hinted = target->name;
                for (const Tandry::TNotepad::TRecord& record : board->picture->GetNotepad().GetRecords())
                    hintedWasListed |= record.itemText == target->itemText && record.count > 0;
                compassSpent = !board->hintWidget->state->IsReady();
            })
            .ClickAt({"the highlighted object", [](int& x, int& y) {
                          Tandry::ISpy* board = AtticRoad::Board();
                          return board != nullptr && !board->hintSpots.empty() &&
                                 AtticRoad::PointFinding(*board, board->hintSpots.front()->target, x, y);
                      }})
            .When([&hinted] {
                Tandry::ISpy* board = AtticRoad::Board();
                return board != nullptr && !Holds(InPicture(*board), hinted) && board->hintSpots.empty();
            });
        attic.FindEverything(in);
        attic.CloseThePrize(in);
        in.When([] { return ShellTest::SceneReady("study"); });
        attic.WaitForTheHairpin(in);
        in.CloseWindow();
    });
    EXPECT_EQ(listedOnReturn, listedAtQuit);
    for (const std::string& name : foundFirst)
        EXPECT_FALSE(Holds(pictureOnReturn, name)) << name;
    EXPECT_FALSE(hinted.empty());
    EXPECT_TRUE(Holds(pictureOnReturn, hinted)) << hinted;
    EXPECT_TRUE(hintedWasListed);
    EXPECT_TRUE(compassSpent);

    // The profile written at exit: back in the study, the hatch searched,
    // the hairpin in the bar, the level's own section gone.
    EXPECT_EQ(Stored("Main", "LastScene"), "scene:study");
    const std::string scene = Stored("Scenes", "study");
    EXPECT_NE(scene.find("state=\"searched\" name=\"hatch\""), std::string::npos) << scene;
    const std::string pool = Stored("Pools", "glen");
    EXPECT_NE(pool.find("item=\"study:hairpin\""), std::string::npos) << pool;
    EXPECT_EQ(pool.find("attic_key"), std::string::npos) << pool;
}

} // namespace
