// A crash on the hidden-object board, on the whole game: a profile standing
// in the study with the attic key in the bar opens the hatch and plays the
// attic, and the process is killed at a chosen moment. A kill writes nothing
// more: the game's folder is put back as it was at that moment over what the
// exit wrote. One second after a find, the next start's Play goes back onto
// the board with that find gone; one second after the win, or with the
// prize's dialog open, it goes into the study with the hatch searched and
// the hairpin in the bar.
#include "game/hog/ISpy.h"
#include "game/hog/TNotepad.h"
#include "game/hog/TPaintElement.h"
#include "game/hog/TPicture.h"
#include "platform/Platform.h"
#include "tests/game/support/AtticRoad.h"
#include "tests/game/support/QuestRoad.h"
#include "tests/game/support/StandingRoadTest.h"
#include "tests/game/support/StudyRoad.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using ShellTest::AtticRoad;
using ShellTest::ScriptedInput;
using Strings = std::vector<std::string>;

class AtticCrashRoadTest : public ShellTest::StandingRoadTest {
protected:
    AtticCrashRoadTest()
    {
        StandIn("study", {{"desk", "open"}, {"safe", "open"}, {"attic_key", "pool"}}, {"study:attic_key"});
    }

    static uint32_t Now() { return Platform::GetPlatform().GetClock().TimeGetTime(); }

    // The names of the elements still in the board's picture.
    static Strings InPicture()
    {
        Strings names;
        if (Tandry::ISpy* board = AtticRoad::Board())
            for (const Tandry::TPaintElement* element : board->picture->GetElements())
                names.push_back(element->name);
        return names;
    }
    // The panel as the player reads it: each record's text and count.
    static Strings Listed()
    {
        Strings lines;
        if (Tandry::ISpy* board = AtticRoad::Board())
            for (const Tandry::TNotepad::TRecord& record : board->picture->GetNotepad().GetRecords())
                lines.push_back(Tandry::WideToNarrow(record.itemText) + " " + std::to_string(record.count));
        return lines;
    }

    // The first start: the hatch opened and clicked, the board up.
    void OntoTheBoard(ScriptedInput& in)
    {
        ShellTest::PressPlay(in);
        in.When([] { return ShellTest::SceneReady("study"); });
        attic.OpenTheHatch(in);
        attic.ClickTheOpenHatch(in);
        in.When([] { return AtticRoad::Board() != nullptr; });
    }
    // One listed object clicked where the game finds it; its name noted.
    void FindOne(ScriptedInput& in)
    {
        in.When([] {
              int x = 0;
              int y = 0;
              return AtticRoad::NextFind(x, y) != nullptr;
          })
            .Run([this] {
                int x = 0;
                int y = 0;
                found.push_back(AtticRoad::NextFind(x, y)->name);
            })
            .ClickAt({"the next object to find", [](int& x, int& y) { return AtticRoad::NextFind(x, y) != nullptr; }})
            .When([this] {
                const Strings names = InPicture();
                return std::find(names.begin(), names.end(), found.back()) == names.end();
            });
    }
    // A second of the clock from now, then the files taken as a kill leaves
    // them, and the window closed.
    void KillASecondLater(ScriptedInput& in)
    {
        in.Run([this] { from = Now(); }).When([this] { return Now() - from >= 1000; });
        KillNow(in);
    }
    void KillNow(ScriptedInput& in)
    {
        in.Run([this] {
              listedAtKill = Listed();
              leftByTheKill = FilesNow();
          })
            .CloseWindow();
    }

    // The next start's Play, until it shows the board or the study.
    void StartAgain()
    {
        ASSERT_FALSE(leftByTheKill.empty());
        PutBackAsKilled(leftByTheKill);
        RunWith([this](ScriptedInput& in) {
            ShellTest::PressPlay(in);
            in.When([] { return AtticRoad::Board() != nullptr || ShellTest::SceneReady("study"); }).Run([this] {
                onBoard = AtticRoad::Board() != nullptr;
                listedAgain = Listed();
                pictureAgain = InPicture();
                hairpinInBar = !onBoard && study.InBar("hairpin");
                hatchAgain = onBoard ? std::string() : study.StateOf("hatch");
            });
            in.CloseWindow();
        });
    }

    ShellTest::StudyRoad study{[] { return ShellTest::RoadScene(); }, [] { return ShellTest::RoadPool(); }};
    AtticRoad attic{study, [] { return ShellTest::RoadScene(); }};
    Strings found;
    uint32_t from = 0;
    Strings listedAtKill;
    FolderFiles leftByTheKill;
    bool onBoard = false;
    Strings listedAgain;
    Strings pictureAgain;
    bool hairpinInBar = false;
    std::string hatchAgain;
};

TEST_F(AtticCrashRoadTest, ASecondAfterAFindTheNextStartIsOnTheBoardWithoutIt)
{
    RunWith([this](ScriptedInput& in) {
        OntoTheBoard(in);
        FindOne(in);
        // A pause as long as a player's search, then the next find.
        in.Run([this] { from = Now(); }).When([this] { return Now() - from >= 1500; });
        FindOne(in);
        KillASecondLater(in);
    });
    ASSERT_EQ(found.size(), 2u);
    StartAgain();

    EXPECT_TRUE(onBoard);
    EXPECT_EQ(listedAgain, listedAtKill);
    for (const std::string& name : found)
        EXPECT_EQ(std::find(pictureAgain.begin(), pictureAgain.end(), name), pictureAgain.end()) << name;
}

TEST_F(AtticCrashRoadTest, ASecondAfterTheWinTheNextStartIsInTheStudyWithTheHairpin)
{
    RunWith([this](ScriptedInput& in) {
        OntoTheBoard(in);
        attic.FindEverything(in);
        KillASecondLater(in);
    });
    StartAgain();

    EXPECT_FALSE(onBoard);
    EXPECT_TRUE(hairpinInBar);
    EXPECT_EQ(hatchAgain, "searched");
}

TEST_F(AtticCrashRoadTest, WithThePrizeShownTheNextStartIsInTheStudyWithTheHairpin)
{
    RunWith([this](ScriptedInput& in) {
        OntoTheBoard(in);
        attic.FindEverything(in);
        in.When(AtticRoad::PrizeShown);
        KillNow(in);
    });
    StartAgain();

    EXPECT_FALSE(onBoard);
    EXPECT_TRUE(hairpinInBar);
    EXPECT_EQ(hatchAgain, "searched");
    // The level's state went with the win.
    EXPECT_EQ(Stored("attic_attic", "CurrList"), "");
}

} // namespace
