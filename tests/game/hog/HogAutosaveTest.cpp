// The hidden-object board keeps the profile file up to date while the attic
// is played, also when the study started it from a sequence that waits: the
// study's sequences go on only on the quest board, so the board writes what
// is found without waiting for them. Its win reaches the file at once when
// the win's group has ended at once; a group that waits for the study keeps
// the file at the level unwon, since the prize beside half the group would
// be given again after a restart. The file is read as the next start would
// read it.
#include "game/app/BoardRegistry.h"
#include "game/app/SceneStarter.h"
#include "game/animation/ProcessList.h"
#include "game/hog/ISpy.h"
#include "game/hog/StartHiddenObjectGame.h"
#include "game/hog/TPaintElement.h"
#include "game/hog/TPicture.h"
#include "game/profiles/ProfileManager.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/scene/QstScene.h"
#include "tests/game/quest/actions/ActionGroupLoader.h"
#include "tests/game/support/AtticRoad.h"
#include "tests/game/support/SampleSceneFixture.h"
#include "tests/game/support/StandingRoadTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Tandry::ISpy;
using Tandry::TPaintElement;

class HogAutosaveTest : public ShellTest::SampleSceneFixture {
protected:
    void SetUp() override
    {
        SampleSceneFixture::SetUp();
        Tandry::ResetSkipHog();
        Tandry::ResetBoardRegistry();
        Tandry::SetSceneStarter([](const std::string&) {});
    }
    void TearDown() override
    {
        started.DropBoard();
        Tandry::FreeAllProcesses();
        Tandry::ResetBoardRegistry();
        Tandry::ResetSceneStarter();
        Tandry::ResetSkipHog();
        SampleSceneFixture::TearDown();
    }

    // The study's open hatch runs the group, whose ToHOG starts the attic.
    ISpy* StartFrom(const std::string& groupXml, const std::string& groupName)
    {
        Controller().SetCurrentName("study");
        Tandry::QstScene* study = Controller().GetCurrent();
        QuestTest::LoadActionGroups(*study, "<S>" + groupXml + "</S>");
        Tandry::QstItem* hatch = study->FindItem("hatch");
        hatch->SetState("open", true);
        study->RunActionsGroup(hatch, groupName, true, true);
        return dynamic_cast<ISpy*>(started.Game().mCurrentBoard);
    }
    // The value a store made afresh reads from the file.
    static std::string OnDisk(const std::string& section, const std::string& key)
    {
        Tandry::ProfileManager fresh;
        if (!fresh.LoadCurrentProfile())
            return {};
        return fresh.GetString(section, key);
    }
    // The names of the elements the file keeps in the attic's picture.
    static std::vector<std::string> PictureOnDisk()
    {
        std::vector<std::string> names;
        std::stringstream list(OnDisk("attic_attic", "CurrList"));
        for (std::string entry; std::getline(list, entry, ',');)
            names.push_back(entry.substr(0, entry.find('|')));
        return names;
    }
    // Board updates of 0.01 s until the check holds or the seconds have passed;
    // the seconds it took.
    static float UpdateUntil(ISpy& board, float seconds, const std::function<bool()>& check)
    {
        float spent = 0.0f;
        while (!check() && spent < seconds) {
            board.UpdateBoard(0.01f);
            spent += 0.01f;
        }
        return spent;
    }
    // The first listed object clicked where the game finds it.
    static TPaintElement* FindOne(ISpy& board)
    {
        int x = 0;
        int y = 0;
        TPaintElement* element = ShellTest::AtticRoad::NextFindOn(board, x, y);
        if (element != nullptr)
            board.MouseDown(x, y, 1);
        return element;
    }
    // Every listed object found; the board has won.
    static void FindAll(ISpy& board)
    {
        for (int clicks = 0; !board.won && clicks < 40; ++clicks)
            ASSERT_NE(FindOne(board), nullptr);
        ASSERT_TRUE(board.won);
    }
    // The win as the next start would read it: back in the study, the
    // hairpin in the bar.
    static bool WinOnDisk()
    {
        const std::vector<std::string> bar = ShellTest::ReadPoolReferences(OnDisk("Pools", "glen"));
        return OnDisk("Main", "LastScene") == "scene:study" &&
               std::find(bar.begin(), bar.end(), "study:hairpin") != bar.end();
    }
};

// The hatch's group waits two seconds after the board has started, and the
// win's group half a second before it marks the hatch searched: neither can
// go on while the board is up.
TEST_F(HogAutosaveTest, AFindReachesTheFileWithinASecondWhileTheStudysSequencesWaitAndTheWinWaitsForThem)
{
    ISpy* board = StartFrom("<g_Hatch>"
                            "<ToHOG item1='hairpin' scene_name='attic' hog_item='hairpin'>"
                            "<Wait time='0.5'><SetState item='hatch' new_state='searched'/></Wait>"
                            "</ToHOG>"
                            "<Wait time='2'><SetState item='card' new_state='shown'/></Wait>"
                            "</g_Hatch>",
                            "g_Hatch");
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->picture, nullptr);
    // What the board writes on its own after entering.
    UpdateUntil(*board, 1.5f, [] { return false; });

    const TPaintElement* found = FindOne(*board);
    ASSERT_NE(found, nullptr);
    const auto findOnDisk = [found] {
        const std::vector<std::string> names = PictureOnDisk();
        return !names.empty() && std::find(names.begin(), names.end(), found->name) == names.end();
    };
    EXPECT_LE(UpdateUntil(*board, 3.0f, findOnDisk), 1.05f);
    EXPECT_TRUE(findOnDisk()) << found->name << " still in " << OnDisk("attic_attic", "CurrList");

    FindAll(*board);
    const std::string levelBefore = OnDisk("attic_attic", "CurrList");
    // Past the prize's dialog, which shows two seconds after the win.
    UpdateUntil(*board, 2.5f, WinOnDisk);
    EXPECT_FALSE(WinOnDisk()) << OnDisk("Main", "LastScene") << " / " << OnDisk("Pools", "glen");
    EXPECT_EQ(OnDisk("attic_attic", "CurrList"), levelBefore);
    // The study's sequences did not move meanwhile.
    EXPECT_EQ(Controller().GetSceneByName("study")->FindItem("hatch")->currentState->name, "open");
}

TEST_F(HogAutosaveTest, AWinWhoseGroupHasEndedReachesTheFileAtOnce)
{
    ISpy* board = StartFrom("<g_Hatch>"
                            "<ToHOG item1='hairpin' scene_name='attic' hog_item='hairpin'>"
                            "<SetState item='hatch' new_state='searched'/>"
                            "</ToHOG>"
                            "</g_Hatch>",
                            "g_Hatch");
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->picture, nullptr);
    FindAll(*board);
    EXPECT_TRUE(WinOnDisk()) << OnDisk("Main", "LastScene") << " / " << OnDisk("Pools", "glen");
    EXPECT_EQ(ShellTest::ReadSavedStates(OnDisk("Scenes", "study"))["hatch"], "searched");
}

} // namespace
