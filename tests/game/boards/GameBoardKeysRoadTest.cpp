// Keys on the whole game, headless, as a player presses them in a room:
// Escape closes an open close-up (in the room itself it does nothing), the
// first time and again after the in-game menu and the options panel have had
// the keyboard. With the in-game menu over the close-up, Escape leaves the
// close-up alone; the options panel over the menu still closes with Escape.
// Over a mini-game's rules box, Escape leaves both the box and the close-up
// under it; once the box has gone, Escape closes the close-up. The same over
// the diary and over a notice, while a speech bubble, which is no panel,
// leaves Escape to the close-up.
#include "app/TandryAppBase.h"
#include "game/app/GameApp.h"
#include "game/boards/InGameMenu.h"
#include "game/boards/Options.h"
#include "game/boards/SaveTroubleNotice.h"
#include "game/boards/TPsdEditDialog.h"
#include "game/controls/DarkBack.h"
#include "game/controls/MessageBubble.h"
#include "game/profiles/ProfileManager.h"
#include "game/quest/field/QstField.h"
#include "game/quest/guide/QstBook.h"
#include "game/quest/guide/QstBookButton.h"
#include "game/quest/guide/QstTutorDialog.h"
#include "game/quest/scene/QstScene.h"
#include "platform/Platform.h"
#include "platform/fs/SafeWrite.h"
#include "platform/window/VirtualKeys.h"
#include "tests/game/support/MinigameRows.h"
#include "tests/game/support/PanelRoad.h"
#include "tests/game/support/QuestRoad.h"
#include "tests/game/support/StandingRoadTest.h"
#include "tests/game/support/StudyRoad.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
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

// Something that comes up over the open dresser: how it is brought up,
// whether it is up, whether Escape is the dresser's while it is, and how it
// is sent away.
struct OverDresserRow {
    const char* name;
    std::function<void(ScriptedInput&)> bring;
    std::function<bool()> up;
    bool escapeCloses;
    std::function<void(ScriptedInput&)> dismiss;
};

Tandry::TPsdEditDialog* KeysRoadNotice()
{
    return Tandry::gGameApp != nullptr
               ? ScriptedInput::DialogAs<Tandry::TPsdEditDialog>(*Tandry::gGameApp, Tandry::kProgressTroubleDialogId)
               : nullptr;
}

void FailKeysRoadWrites(bool fail)
{
    Platform::SafeWrite::SetFaultForTests(fail ? Platform::SafeWrite::Fault::Write : Platform::SafeWrite::Fault::None);
}

const std::vector<OverDresserRow>& OverDresserRows()
{
    static const std::vector<OverDresserRow> rows = {
        {"Diary",
         [](ScriptedInput& in) {
             in.ClickAt(ShellTest::WidgetHit("the book button",
                                             [] { return static_cast<Tandry::Widget*>(ShellTest::RoadBookButton()); }));
         },
         [] {
             auto* book = BoardChild<Tandry::QstBook>();
             return book != nullptr && book->alpha == 1.0f;
         },
         false,
         [](ScriptedInput& in) {
             in.Run([] { BoardChild<Tandry::QstBook>()->StartClose(); });
         }},
        // The progress notice, told when a write of the player's file fails;
        // it has no cancel, so Escape leaves it up.
        {"Notice",
         [](ScriptedInput& in) {
             in.Run([] {
                 FailKeysRoadWrites(true);
                 Tandry::GetProfileManager().SetValue("Road", "keys", "1");
             });
         },
         [] { return KeysRoadNotice() != nullptr; }, false,
         [](ScriptedInput& in) {
             in.Run([] { FailKeysRoadWrites(false); }).PressKey(Platform::VK_RETURN);
         }},
        // What a "MsgBubble" action shows; it takes clicks only on itself.
        {"Bubble",
         [](ScriptedInput& in) {
             in.Run([] { BoardChild<Tandry::MessageBubble>()->Show(L"The drawer sticks.", -1.0f); });
         },
         [] { return ShellTest::RoadBubble() != nullptr; }, true, [](ScriptedInput&) {}},
    };
    return rows;
}

class OverDresserKeysRoadTest : public GameBoardKeysRoadTest, public ::testing::WithParamInterface<size_t> {
protected:
    OverDresserKeysRoadTest() { Tandry::ResetSaveTroubleNotices(); }
    ~OverDresserKeysRoadTest() override
    {
        FailKeysRoadWrites(false);
        Tandry::ResetSaveTroubleNotices();
    }
};

TEST_P(OverDresserKeysRoadTest, EscapeActsOnlyOnWhatIsOnTop)
{
    const OverDresserRow& row = OverDresserRows()[GetParam()];
    StandIn("lamphouse", {}, {});
    bool upAfterEscape = false;
    bool dresserAfterEscape = false;
    std::vector<bool> closed;
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        in.When([] { return ShellTest::SceneReady("lamphouse"); });
        OpenTheDresser(in);
        row.bring(in);
        in.When(row.up)
            .Run([this] { pressed = KeysRoadNow(); })
            .PressKey(Platform::VK_ESCAPE)
            .When([this] { return KeysRoadNow() - pressed >= 1000; })
            .Run([&] {
                upAfterEscape = row.up();
                dresserAfterEscape = KeysRoadDresserOpen();
            });
        if (!row.escapeCloses) {
            row.dismiss(in);
            in.When([] { return ShellTest::NoPanelUp() && KeysRoadNotice() == nullptr && KeysRoadDresserOpen(); });
            EscapeTheDresser(in, closed);
        }
        in.CloseWindow();
    });
    if (row.escapeCloses) {
        EXPECT_FALSE(dresserAfterEscape) << Seen();
    } else {
        EXPECT_TRUE(upAfterEscape) << Seen();
        EXPECT_TRUE(dresserAfterEscape) << "closed under the " << row.name << "\n" << Seen();
        EXPECT_EQ(closed, std::vector<bool>{true}) << "once it has gone\n" << Seen();
    }
}

INSTANTIATE_TEST_SUITE_P(Panels, OverDresserKeysRoadTest, ::testing::Range<size_t>(0, OverDresserRows().size()),
                         [](const ::testing::TestParamInfo<size_t>& panel) {
                             return std::string(OverDresserRows()[panel.param].name);
                         });

// A mini-game of the sample that opens with its rules box, and the steps
// that open it through its item on the profile that stands before it.
struct RulesBoxRow {
    const char* type;
    std::function<void(ShellTest::StudyRoad&, ScriptedInput&)> open;
};

std::function<void(ShellTest::StudyRoad&, ScriptedInput&)> OpenThrough(const char* layer, const char* field)
{
    return [layer, field](ShellTest::StudyRoad& road, ScriptedInput& in) { road.OpenField(in, layer, field); };
}

// Every game of the sample with a rules box; the spyglass, the rope and the
// tomb open without one.
const std::vector<RulesBoxRow>& RulesBoxRows()
{
    static const std::vector<RulesBoxRow> rows = {
        {"safe", OpenThrough("main/safe", "safe")},
        {"buro", OpenThrough("main/desk", "desk")},
        {"door_lock", [](ShellTest::StudyRoad& road, ScriptedInput& in) { road.UseHairpinOnDoor(in); }},
        {"lock15", OpenThrough("main/tilelock", "tiles")},
        {"puzzle", OpenThrough("main/frame", "jig")},
        {"gorelka",
         [](ShellTest::StudyRoad& road, ScriptedInput& in) {
             // The ready burner takes clicks once it has faded in.
             in.When([&road] { return road.LayerShown("main/burner_ready"); });
             road.OpenField(in, "main/burner_ready", "burner");
         }},
        {"musicbox", OpenThrough("main/musicbox", "mbox")},
    };
    return rows;
}

const ShellTest::MinigameRow& RowOfType(const std::string& type)
{
    const auto& rows = ShellTest::MinigameRows();
    return *std::find_if(rows.begin(), rows.end(), [&type](const auto& row) { return row.type == type; });
}

// The backdrops in the scene: the close-up's own, and the rules box's.
size_t SceneBackdrops()
{
    Tandry::QstScene* scene = ShellTest::RoadScene();
    if (scene == nullptr)
        return 0;
    return static_cast<size_t>(std::count_if(scene->children.begin(), scene->children.end(), [](auto* child) {
        return dynamic_cast<Tandry::DarkBack*>(child) != nullptr;
    }));
}

class RulesBoxKeysRoadTest : public ShellTest::StandingRoadTest, public ::testing::WithParamInterface<size_t> {
protected:
    RulesBoxKeysRoadTest() { mRoad.scriptPumpLimit = 20000; }

    ShellTest::StudyRoad road{[] { return ShellTest::RoadScene(); }, [] { return ShellTest::RoadPool(); }};
    uint32_t pressed = 0;
};

TEST_P(RulesBoxKeysRoadTest, EscapeLeavesTheRulesBoxAndItsCloseUpAndClosesTheCloseUpOnceTheBoxHasGone)
{
    const RulesBoxRow& rules = RulesBoxRows()[GetParam()];
    const ShellTest::MinigameRow& row = RowOfType(rules.type);
    StandIn(row.scene, row.standing, row.bar);
    const auto gameOnTop = [&row] {
        Tandry::QstScene* scene = ShellTest::RoadScene();
        Tandry::QstField* top = scene != nullptr ? scene->GetTopField() : nullptr;
        return top != nullptr && top->name == row.field && top->fadeTarget == 1.0f;
    };
    bool boxUp = false;
    bool gameUp = false;
    bool closedOnceGone = false;
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        in.When([&row] { return ShellTest::SceneReady(row.scene); });
        rules.open(road, in);
        in.When([this] {
              Tandry::QstTutorDialog* box = road.TutorDialog();
              return box != nullptr && box->alpha == 1.0f && box->backdrop != nullptr && box->backdrop->level >= 1.0f;
          })
            .Run([this] { pressed = KeysRoadNow(); })
            .PressKey(Platform::VK_ESCAPE)
            .When([this] { return KeysRoadNow() - pressed >= 1000; })
            .Run([&] {
                boxUp = road.TutorDialog() != nullptr;
                gameUp = gameOnTop();
            });
        // The box answered by its backdrop, as a player's click beside it;
        // once it and its backdrop have gone, Escape is the close-up's.
        road.CloseTutorDialog(in);
        in.When([] { return SceneBackdrops() <= 1; })
            .Run([this] { pressed = KeysRoadNow(); })
            .PressKey(Platform::VK_ESCAPE)
            .When([this] { return ShellTest::RoadTopFieldIs("main") || KeysRoadNow() - pressed >= 1000; })
            .Run([&] { closedOnceGone = ShellTest::RoadTopFieldIs("main"); })
            .CloseWindow();
    });
    EXPECT_TRUE(boxUp) << Seen();
    EXPECT_TRUE(gameUp) << "the rules box stayed over the room without its close-up\n" << Seen();
    EXPECT_TRUE(closedOnceGone) << Seen();
}

INSTANTIATE_TEST_SUITE_P(Games, RulesBoxKeysRoadTest, ::testing::Range<size_t>(0, RulesBoxRows().size()),
                         [](const ::testing::TestParamInfo<size_t>& game) {
                             std::string name = RulesBoxRows()[game.param].type;
                             name.erase(std::remove(name.begin(), name.end(), '_'), name.end());
                             return name;
                         });

} // namespace
