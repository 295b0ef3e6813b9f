// The last stretch of the road on the whole game, from profiles that stand
// in it: the workshop's open door leads into the crypt and the crypt's way
// out leads back; in the crypt the well gives the sling, the tomb's keeper
// is hit three times (each close-up tells its rule as it opens), the story's
// bar shows full for a moment, and the ending plays to its end, every line
// of it, then the credits, and Play after the end shows the last movie. The
// game's completion is on disk as the credits show: a kill then loses
// nothing, and the next start's Play shows the last movie too.
#include "game/app/GameApp.h"
#include "game/minigames/QstFieldMummy.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/PlayerInfo.h"
#include "game/profiles/ProfileManager.h"
#include "game/quest/pool/QstPoolData.h"
#include "game/quest/scene/QstScene.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/game/support/CryptRoad.h"
#include "tests/game/support/StandingRoadTest.h"
#include "tests/game/support/QuestRoad.h"
#include "tests/game/support/StudyRoad.h"
#include "tests/game/support/WorkshopRoad.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

using ShellTest::ScriptedInput;
using Strings = std::vector<std::string>;

uint32_t TicksNow()
{
    return ShellTest::CurrentRoad()->platform->Clock().GetTickCount();
}

using EndingRoadTest = ShellTest::StandingRoadTest;

TEST_F(EndingRoadTest, FromTheCryptTheWellAndTheTombPlayTheEndingTheCreditsAndThenTheLastMovie)
{
    StandIn("crypt", {}, {});
    // Every share of the story's bar but the tomb's.
    WithProfiles([](Tandry::ProfileManager& store) {
        store.SelectProfile(L"Tester");
        ASSERT_TRUE(store.LoadCurrentProfile());
        store.SetValue("Main", "Progress", "0.875");
    });
    ShellTest::CryptRoad crypt([] { return ShellTest::RoadScene(); }, [] { return ShellTest::RoadPool(); });
    // The clock at each hit the keeper counts.
    std::vector<uint32_t> hits;
    // The clock when the crypt first showed the bar full, and when the
    // switch to the ending began.
    uint32_t barFullShown = 0;
    uint32_t endingBegan = 0;
    mRoad.onAdvance = [this, &crypt, &hits, &barFullShown, &endingBegan] {
        watch.Sample();
        const Tandry::QstFieldMummy* tomb = ShellTest::RoadSceneNamed("crypt") != nullptr ? crypt.Tomb() : nullptr;
        if (tomb != nullptr && tomb->shakeLevel > static_cast<int>(hits.size()))
            hits.push_back(TicksNow());
        const bool switching = Tandry::gGameApp != nullptr && Tandry::gGameApp->IsSwitching();
        const bool full = Tandry::GetGameControllerCommon().GetPlayerInfo().progress >= 1.0f;
        if (barFullShown == 0 && full && !switching && ShellTest::SceneReady("crypt"))
            barFullShown = TicksNow();
        if (barFullShown != 0 && endingBegan == 0 && switching)
            endingBegan = TicksNow();
    };
    bool slingInBarAfterWell = false;
    bool completeAtCredits = false;
    FolderFiles leftByAKillAtTheCredits;
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        in.When([] { return ShellTest::SceneReady("crypt"); });
        crypt.PlayTheWell(in);
        in.Run([&] { slingInBarAfterWell = ShellTest::RoadPool()->HasItem(ShellTest::RoadScene()->FindItem("sling")); });
        crypt.PlayTheTomb(in);
        in.When(ShellTest::CreditsReady)
            .Run([&] {
                completeAtCredits = Tandry::GetGameControllerCommon().GetPlayerInfo().gameComplete;
                leftByAKillAtTheCredits = FilesNow();
            })
            .AtUpdate(0)
            .ClickAt(512, 384);
        ShellTest::PressPlay(in);
        in.When([] { return ShellTest::RoadMovieNamed("final") != nullptr; }).CloseWindow();
    });

    EXPECT_TRUE(slingInBarAfterWell);
    // The tomb's share fills the bar where the player sees it, a moment
    // before the ending takes the screen.
    ASSERT_NE(barFullShown, 0u) << "the crypt never showed the bar full";
    EXPECT_GE(endingBegan - barFullShown, 1000u);
    ASSERT_EQ(hits.size(), 3u);
    // A hit holds the keeper's clicks for two seconds.
    EXPECT_GE(hits[1] - hits[0], 2000u);
    EXPECT_GE(hits[2] - hits[1], 2000u);
    // Each close-up's rule in a bubble as it opens, and where the sling came
    // from as it reaches the bag; no miss.
    const auto rule = ShellTest::CryptRoad::RuleBubbleLine;
    EXPECT_EQ(watch.Between("board Game crypt", "board Menu"),
              (Strings{"board Game crypt", rule("crypt_rope"), rule("sling_found"), rule("crypt_tomb"),
                       "transition to_movie", "board Movie mov_22", "subtitle mov_22 1", "subtitle mov_22 2",
                       "subtitle mov_22 3", "subtitle mov_22 4", "transition fade", "board Credits",
                       "transition fade"}))
        << Seen();
    EXPECT_TRUE(watch.InOrder({"board Credits", "board Menu", "board Movie final"})) << Seen();
    EXPECT_TRUE(completeAtCredits);
    EXPECT_EQ(Stored("Main", "IsGameComplete"), "1");
    std::map<std::string, std::string> cryptStates = StoredStates("crypt");
    EXPECT_EQ(cryptStates["well"], "done");
    EXPECT_EQ(cryptStates["tomb"], "quiet");
    EXPECT_TRUE(StoredGlenPool().empty()) << Stored("Pools", "glen");

    // Killed as the credits showed: the next start has the game complete.
    ASSERT_FALSE(leftByAKillAtTheCredits.empty());
    PutBackAsKilled(leftByAKillAtTheCredits);
    EXPECT_EQ(Stored("Main", "IsGameComplete"), "1");
    const size_t seenBefore = watch.Lines().size();
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        in.When([] { return ShellTest::RoadMovieNamed("final") != nullptr; }).CloseWindow();
    });
    const Strings boardsAfter = [&] {
        Strings boards;
        for (size_t line = seenBefore; line < watch.Lines().size(); ++line)
            if (watch.Lines()[line].rfind("board ", 0) == 0)
                boards.push_back(watch.Lines()[line]);
        return boards;
    }();
    ASSERT_GE(boardsAfter.size(), 2u) << Seen();
    EXPECT_EQ(Strings(boardsAfter.end() - 2, boardsAfter.end()), (Strings{"board Menu", "board Movie final"}))
        << Seen();
}

TEST_F(EndingRoadTest, TheWorkshopsOpenDoorLeadsIntoTheCryptAndTheCryptsWayOutLeadsBack)
{
    StandIn("workshop", {{"frame", "done"}, {"burner", "lit"}, {"door", "open"}}, {});
    ShellTest::WorkshopRoad workshop([] { return ShellTest::RoadScene(); });
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        in.When([] { return ShellTest::SceneReady("workshop"); });
        workshop.ClickTheOpenDoor(in);
        in.When([] { return ShellTest::SceneReady("crypt"); });
        workshop.Shared().ClickShownLayer(in, "main/well", "main/workshop_door");
        in.When([] { return ShellTest::SceneReady("workshop"); }).CloseWindow();
    });

    EXPECT_EQ(watch.Between("board Game workshop", "nothing after"),
              (Strings{"board Game workshop", "transition page", "board Game crypt", "transition page",
                       "board Game workshop"}))
        << Seen();
    EXPECT_EQ(Stored("Main", "LastScene"), "scene:workshop");
}

} // namespace
