// Keys on the whole game, headless, as a player presses them in a room:
// Escape closes an open close-up (in the room itself it does nothing), the
// first time and again after the in-game menu and the options panel have had
// the keyboard. With the in-game menu over the close-up, Escape leaves the
// close-up alone; the options panel over the menu still closes with Escape.
#include "game/boards/InGameMenu.h"
#include "game/boards/Options.h"
#include "game/controls/DarkBack.h"
#include "game/quest/field/QstField.h"
#include "game/quest/scene/QstScene.h"
#include "platform/Platform.h"
#include "platform/window/VirtualKeys.h"
#include "tests/game/support/PanelRoad.h"
#include "tests/game/support/QuestRoad.h"
#include "tests/game/support/StandingRoadTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using ShellTest::BoardChild;
using ShellTest::PanelButton;
using ShellTest::PanelOpen;
using ShellTest::ScriptedInput;

uint32_t KeysRoadNow()
{
    return Platform::GetPlatform().GetClock().TimeGetTime();
}

bool KeysRoadDresserOpen()
{
    return ShellTest::RoadTopFieldIs("dresser") && ShellTest::RoadScene()->GetTopField()->fade == 1.0f;
}

class GameBoardKeysRoadTest : public ShellTest::StandingRoadTest {
protected:
    GameBoardKeysRoadTest() { mRoad.scriptPumpLimit = 20000; }

    // Escape pressed with the dresser open; true when the close-up went
    // within a second. Then the room again, whatever came of it.
    void EscapeTheDresser(ScriptedInput& in, std::vector<bool>& closed)
    {
        in.Run([this] { pressed = KeysRoadNow(); })
            .PressKey(Platform::VK_ESCAPE)
            .When([this] { return ShellTest::RoadTopFieldIs("main") || KeysRoadNow() - pressed >= 1000; })
            .Run([&closed] { closed.push_back(ShellTest::RoadTopFieldIs("main")); })
            .When([] { return ShellTest::RoadTopFieldIs("main") || KeysRoadDresserOpen(); })
            .ClickAt(ShellTest::TopFieldClose())
            .When([] { return ShellTest::RoadTopFieldIs("main"); });
    }
    void OpenTheDresser(ScriptedInput& in)
    {
        in.ClickAt(ShellTest::SceneLayerPixel("main/dresser")).When([] { return KeysRoadDresserOpen(); });
    }

    uint32_t pressed = 0;
};

TEST_F(GameBoardKeysRoadTest, EscapeClosesTheCloseUpButNotUnderAPanelAndInTheRoomDoesNothing)
{
    StandIn("lamphouse", {}, {});
    std::vector<bool> closed;
    bool roomUnchanged = false;
    bool dresserUnderTheMenu = false;
    bool optionsClosed = false;
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        in.When([] { return ShellTest::SceneReady("lamphouse"); });
        OpenTheDresser(in);
        EscapeTheDresser(in, closed);
        // In the room: no panel opens, the board and its scene stay.
        in.PressKey(Platform::VK_ESCAPE)
            .Run([this] { pressed = KeysRoadNow(); })
            .When([this] { return KeysRoadNow() - pressed >= 500; })
            .Run([&] {
                roomUnchanged = ShellTest::SceneReady("lamphouse") && ShellTest::RoadTopFieldIs("main") &&
                                BoardChild<Tandry::DarkBack>() == nullptr &&
                                BoardChild<Tandry::InGameMenu>() == nullptr;
            });
        // The in-game menu over the open close-up: the keys are not for
        // the room under it. Then the options panel over the menu, which
        // closes with Escape.
        OpenTheDresser(in);
        in.ClickAt(ShellTest::BoardMenuButton())
            .When([] { return PanelOpen<Tandry::InGameMenu>(); })
            .PressKey(Platform::VK_ESCAPE)
            .Run([this] { pressed = KeysRoadNow(); })
            .When([this] { return KeysRoadNow() - pressed >= 500; })
            .Run([&] { dresserUnderTheMenu = KeysRoadDresserOpen() && PanelOpen<Tandry::InGameMenu>(); })
            .ClickAt(PanelButton<Tandry::InGameMenu>("Options", Tandry::InGameMenu::kOptionsId))
            .When([] { return PanelOpen<Tandry::Options>(); })
            .Run([this] { pressed = KeysRoadNow(); })
            .PressKey(Platform::VK_ESCAPE)
            .When([this] { return BoardChild<Tandry::Options>() == nullptr || KeysRoadNow() - pressed >= 1000; })
            .Run([&] { optionsClosed = BoardChild<Tandry::Options>() == nullptr; })
            .When([] { return BoardChild<Tandry::Options>() == nullptr || PanelOpen<Tandry::Options>(); })
            .Run([] {
                if (auto* options = BoardChild<Tandry::Options>())
                    options->Close();
            })
            .When([] { return BoardChild<Tandry::Options>() == nullptr && PanelOpen<Tandry::InGameMenu>(); })
            .ClickAt(PanelButton<Tandry::InGameMenu>("Resume", Tandry::InGameMenu::kResumeId))
            .When([] {
                return BoardChild<Tandry::InGameMenu>() == nullptr && BoardChild<Tandry::DarkBack>() == nullptr;
            })
            // The dresser is the room's top field again: Escape closes it.
            .When([] { return KeysRoadDresserOpen(); });
        EscapeTheDresser(in, closed);
        in.CloseWindow();
    });
    EXPECT_EQ(closed, (std::vector<bool>{true, true})) << Seen();
    EXPECT_TRUE(roomUnchanged) << Seen();
    EXPECT_TRUE(dresserUnderTheMenu) << Seen();
    EXPECT_TRUE(optionsClosed) << Seen();
}

} // namespace
