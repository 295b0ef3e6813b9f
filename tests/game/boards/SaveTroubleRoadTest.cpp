// Saves that fail, on the whole game, headless: a settings store whose
// writes fail from a given moment, and a profile store whose writes fail
// from a given moment and work again later, as a folder made read-only or
// a disk that fills up and is cleared. The player is told in the game's own
// notice, answers it with a click on OK or with Return, and plays on.
#include "app/TandryAppBase.h"
#include "game/app/GameApp.h"
#include "game/boards/BaseBoard.h"
#include "game/boards/InGameMenu.h"
#include "game/boards/MainMenu.h"
#include "game/boards/Options.h"
#include "game/boards/SaveTroubleNotice.h"
#include "game/boards/TPsdEditDialog.h"
#include "game/controls/TGameButton.h"
#include "game/profiles/ProfileManager.h"
#include "platform/Platform.h"
#include "platform/debug/DebugOutput.h"
#include "platform/fs/SafeWrite.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/window/VirtualKeys.h"
#include "resources/ini/LangTable.h"
#include "tests/game/support/PanelRoad.h"
#include "tests/game/support/QuestRoad.h"
#include "tests/game/support/ScriptedInput.h"
#include "tests/game/support/StandingRoadTest.h"
#include "util/StringUtils.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using ShellTest::BoardChild;
using ShellTest::NoPanelUp;
using ShellTest::PanelButton;
using ShellTest::PanelOpen;
using ShellTest::ScriptedInput;
using Tandry::TPsdEditDialog;

constexpr int kQuestionId = 0;
constexpr int kProgressId = Tandry::kProgressTroubleDialogId;

uint32_t Now()
{
    return Platform::GetPlatform().GetClock().TimeGetTime();
}

TPsdEditDialog* Notice(int id)
{
    return Tandry::gGameApp != nullptr ? ScriptedInput::DialogAs<TPsdEditDialog>(*Tandry::gGameApp, id) : nullptr;
}

ScriptedInput::PointFinder NoticeOk(int id)
{
    return ShellTest::WidgetHit("the notice's OK", [id]() -> Tandry::Widget* {
        TPsdEditDialog* notice = Notice(id);
        return notice != nullptr ? notice->okButton : nullptr;
    });
}

std::wstring InterfaceText(const std::string& key)
{
    return Tandry::GetLangString(key, Tandry::GetLangTable(), L"Interface");
}

ScriptedInput::PointFinder MainMenuButton(size_t id)
{
    return ShellTest::WidgetHit("a menu button", [id]() -> Tandry::Widget* {
        auto* menu = dynamic_cast<Tandry::MainMenu*>(ShellTest::CurrentBoard());
        return menu != nullptr && menu->buttons.size() > id ? menu->buttons[id] : nullptr;
    });
}

enum class Answer { Click, Return };

void AnswerNotice(ScriptedInput& in, int id, Answer answer)
{
    in.WhenDialogOpen(id);
    if (answer == Answer::Click)
        in.ClickAt(NoticeOk(id));
    else
        in.PressKey(Platform::VK_RETURN);
}

class SaveTroubleRoadTest : public ShellTest::StandingRoadTest {
protected:
    SaveTroubleRoadTest()
    {
        mRoad.scriptPumpLimit = 20000;
        Tandry::ResetSaveTroubleNotices();
        // Every opening of a notice, by its id and text.
        mRoad.onAdvance = [this] {
            watch.Sample();
            for (const int id : {kQuestionId, kProgressId}) {
                TPsdEditDialog* notice = Notice(id);
                bool& up = id == kQuestionId ? questionUp : progressUp;
                if (notice != nullptr && !up)
                    opened.push_back(std::to_string(id) + " " + Tandry::WideToNarrow(notice->message));
                up = notice != nullptr;
            }
        };
    }
    ~SaveTroubleRoadTest() override
    {
        Platform::SafeWrite::SetFaultForTests(Platform::SafeWrite::Fault::None);
        Platform::SetDebugSink({});
        Tandry::ResetSaveTroubleNotices();
    }

    void FailSettings(bool fail) { mRoad.platform->Registry().FailWrites(fail); }
    static void FailProfiles(bool fail)
    {
        Platform::SafeWrite::SetFaultForTests(fail ? Platform::SafeWrite::Fault::Write
                                                   : Platform::SafeWrite::Fault::None);
    }

    // The player's file as it is on disk now.
    std::string ProfileOnDisk() const
    {
        std::ifstream file(ProfilesFolder() / "profile0.prf", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    std::vector<std::string> opened;
    bool questionUp = false;
    bool progressUp = false;
};

// Done on the options panel with settings that cannot be written: the
// notice shows while the panel fades out under it, and closing it, by OK or
// Return, leaves the game running with the menu the panel came from.
TEST_F(SaveTroubleRoadTest, TheSettingsNoticeClosesByOkOrReturnFromEitherMenuAndTheGameGoesOn)
{
    const struct {
        const char* name;
        bool inGame;
        Answer answer;
    } cases[] = {
        {"main menu, OK", false, Answer::Click},
        {"main menu, Return", false, Answer::Return},
        {"in-game menu, OK", true, Answer::Click},
        {"in-game menu, Return", true, Answer::Return},
    };
    StandIn("tower", {}, {});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        opened.clear();
        Tandry::ResetSaveTroubleNotices();
        std::wstring expected;
        bool backInMenu = false;
        bool wentOn = false;
        RunWith([&](ScriptedInput& in) {
            if (c.inGame) {
                ShellTest::PressPlay(in);
                in.When([] { return ShellTest::SceneReady("tower"); })
                    .ClickAt(ShellTest::BoardMenuButton())
                    .When(PanelOpen<Tandry::InGameMenu>)
                    .ClickAt(PanelButton<Tandry::InGameMenu>("Options", Tandry::InGameMenu::kOptionsId));
            } else {
                in.When(ShellTest::MenuReady).ClickAt(MainMenuButton(Tandry::MainMenu::kOptionsId));
            }
            in.When(PanelOpen<Tandry::Options>)
                .Run([&] {
                    FailSettings(true);
                    expected = InterfaceText("OptionsNoSaveText");
                })
                .ClickAt(PanelButton<Tandry::Options>("Done", Tandry::Options::kCloseId));
            // A player reads the notice longer than the panel takes to fade
            // out under it.
            in.When([] { return Notice(kQuestionId) != nullptr && BoardChild<Tandry::Options>() == nullptr; });
            AnswerNotice(in, kQuestionId, c.answer);
            if (c.inGame) {
                in.When([] { return BoardChild<Tandry::Options>() == nullptr && PanelOpen<Tandry::InGameMenu>(); })
                    .Run([&] { backInMenu = Notice(kQuestionId) == nullptr; })
                    .ClickAt(PanelButton<Tandry::InGameMenu>("Resume", Tandry::InGameMenu::kResumeId))
                    .When(NoPanelUp)
                    .Run([&] { wentOn = ShellTest::SceneReady("tower"); });
            } else {
                // Told once: the panel opens and closes again without a word.
                in.When([] { return ShellTest::MenuReady() && BoardChild<Tandry::Options>() == nullptr; })
                    .Run([&] { backInMenu = Notice(kQuestionId) == nullptr; })
                    .ClickAt(MainMenuButton(Tandry::MainMenu::kOptionsId))
                    .When(PanelOpen<Tandry::Options>)
                    .ClickAt(PanelButton<Tandry::Options>("Done", Tandry::Options::kCloseId))
                    .When([] { return ShellTest::MenuReady() && BoardChild<Tandry::Options>() == nullptr; })
                    .Run([&] { wentOn = Notice(kQuestionId) == nullptr; });
            }
            in.Run([&] { FailSettings(false); }).CloseWindow();
        });
        EXPECT_TRUE(backInMenu);
        EXPECT_TRUE(wentOn);
        EXPECT_EQ(opened, std::vector<std::string>{"0 " + Tandry::WideToNarrow(expected)});
    }
}

// A profile store that fails from a moment on while the player plays: one
// notice, whatever the autosave tries while the folder stays shut; the
// first save after it opens again lands; a new failure later is told anew.
TEST_F(SaveTroubleRoadTest, ProgressThatCannotBeKeptIsToldOncePerRunOfFailures)
{
    StandIn("tower", {}, {});
    std::string atTheFault;
    std::wstring text;
    std::wstring message;
    uint32_t since = 0;
    int changes = 0;
    bool landed = false;
    bool quietWhileShut = false;
    const auto change = [&changes] {
        Tandry::GetProfileManager().SetValue("Road", "moves", std::to_string(++changes));
    };
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        in.When([] { return ShellTest::SceneReady("tower"); }).Run([&] {
            text = InterfaceText("ProgressNoSaveText");
            atTheFault = ProfileOnDisk();
            FailProfiles(true);
            change();
        });
        in.WhenDialogOpen(kProgressId).Run([&] {
            message = Notice(kProgressId)->message;
            since = Now();
        });
        // The game plays on under the notice and keeps trying.
        in.When([&] { return Now() - since >= 3000; }).Run(change);
        AnswerNotice(in, kProgressId, Answer::Click);
        in.When([] { return Notice(kProgressId) == nullptr; }).Run([&] {
            since = Now();
            change();
        });
        in.When([&] { return Now() - since >= 3000; }).Run([&] {
            quietWhileShut = Notice(kProgressId) == nullptr && ProfileOnDisk() == atTheFault;
            FailProfiles(false);
            since = Now();
        });
        in.When([&] { return ProfileOnDisk() != atTheFault || Now() - since >= 5000; }).Run([&] {
            landed = ProfileOnDisk().find("moves=" + std::to_string(changes)) != std::string::npos;
            FailProfiles(true);
            change();
        });
        AnswerNotice(in, kProgressId, Answer::Return);
        in.When([] { return Notice(kProgressId) == nullptr && ShellTest::SceneReady("tower"); })
            .Run([] { FailProfiles(false); })
            .CloseWindow();
    });
    EXPECT_EQ(message, text);
    EXPECT_TRUE(quietWhileShut) << "no notice, nothing written while the folder is shut";
    EXPECT_TRUE(landed) << "the save after the folder opened again";
    const std::string told = std::to_string(kProgressId) + " " + Tandry::WideToNarrow(message);
    EXPECT_EQ(opened, (std::vector<std::string>{told, told})) << "once per run of failures";
    EXPECT_EQ(Stored("Road", "moves"), std::to_string(changes)) << "the exit's write, with writing working";
}

// A folder that cannot be written at all from the start of play: the
// progress notice comes as the scene's board is built, and shows above it;
// the options' own notice comes after it; each is told once and the game
// goes on.
TEST_F(SaveTroubleRoadTest, AReadOnlyFolderTellsProgressAndSettingsOnceEach)
{
    StandIn("tower", {}, {});
    bool wentOn = false;
    bool aboveTheBoard = false;
    std::wstring progressText;
    std::wstring settingsText;
    RunWith([&](ScriptedInput& in) {
        in.When(ShellTest::MenuReady).Run([&] {
            progressText = InterfaceText("ProgressNoSaveText");
            settingsText = InterfaceText("OptionsNoSaveText");
            FailSettings(true);
            FailProfiles(true);
        });
        ShellTest::PressPlay(in);
        in.When([] { return ShellTest::SceneReady("tower"); })
            .Run([] { Tandry::GetProfileManager().SetValue("Road", "moves", "1"); });
        // Told as the board was built, before it and its transition joined the screen.
        in.WhenDialogOpen(kProgressId).Run([&] {
            Tandry::BaseBoard* board = ShellTest::CurrentBoard();
            aboveTheBoard = board != nullptr && Tandry::gGameApp->mWidgetManager->IsBelow(board, Notice(kProgressId));
        });
        AnswerNotice(in, kProgressId, Answer::Return);
        in.When([] { return Notice(kProgressId) == nullptr; })
            .ClickAt(ShellTest::BoardMenuButton())
            .When(PanelOpen<Tandry::InGameMenu>)
            .ClickAt(PanelButton<Tandry::InGameMenu>("Options", Tandry::InGameMenu::kOptionsId))
            .When(PanelOpen<Tandry::Options>)
            .ClickAt(PanelButton<Tandry::Options>("Done", Tandry::Options::kCloseId));
        AnswerNotice(in, kQuestionId, Answer::Click);
        in.When([] { return BoardChild<Tandry::Options>() == nullptr && PanelOpen<Tandry::InGameMenu>(); })
            .ClickAt(PanelButton<Tandry::InGameMenu>("Resume", Tandry::InGameMenu::kResumeId))
            .When(NoPanelUp)
            .Run([&] {
                wentOn = ShellTest::SceneReady("tower") && Notice(kProgressId) == nullptr;
                FailSettings(false);
                FailProfiles(false);
            })
            .CloseWindow();
    });
    EXPECT_TRUE(aboveTheBoard);
    EXPECT_TRUE(wentOn);
    ASSERT_EQ(opened.size(), 2u) << (opened.empty() ? "" : opened[0]);
    EXPECT_EQ(opened[0], std::to_string(kProgressId) + " " + Tandry::WideToNarrow(progressText));
    EXPECT_EQ(opened[1], "0 " + Tandry::WideToNarrow(settingsText));
}

// The data folder gone while the player plays, and a file where its parent
// should be, so that it cannot be made again (as under a home that cannot be
// written): the player is told once, the autosave tries once a second, and
// once the way is clear its next try makes the folders and writes the
// player's file and the settings naming the player.
TEST_F(SaveTroubleRoadTest, SavesLandAgainOnceTheMissingDataFolderCanBeMade)
{
    StandIn("tower", {}, {});
    const std::filesystem::path parent = DataFolder().parent_path();
    int attempts = 0;
    Platform::SetDebugSink([&attempts](const std::string& line) {
        attempts += line.find("ProfileManager: cannot write") != std::string::npos ? 1 : 0;
    });
    uint32_t since = 0;
    uint32_t shutAt = 0;
    uint32_t shutFor = 0;
    int whileShut = 0;
    uint32_t landedAfter = 0;
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        in.When([] { return ShellTest::SceneReady("tower"); }).Run([&] {
            std::filesystem::rename(parent, parent.parent_path() / "gone");
            TestSupport::WriteFile(parent, "");
            Tandry::GetProfileManager().SetValue("Road", "moves", "1");
            shutAt = Now();
        });
        AnswerNotice(in, kProgressId, Answer::Click);
        in.When([] { return Notice(kProgressId) == nullptr; }).Run([&] { since = Now(); });
        in.When([&] { return Now() - since >= 5000; }).Run([&] {
            whileShut = attempts;
            shutFor = Now() - shutAt;
            attempts = 0;
            std::filesystem::remove(parent);
            since = Now();
        });
        in.When([&] { return std::filesystem::exists(ProfilesFolder() / "profile0.prf") || Now() - since >= 3000; })
            .Run([&] { landedAfter = Now() - since; })
            .CloseWindow();
    });
    EXPECT_GE(whileShut, 4) << "it keeps trying";
    EXPECT_LE(whileShut, int(shutFor / 1000) + 1) << "at most once a second, in " << shutFor << " ms";
    EXPECT_EQ(attempts, 0) << "nothing failed once the way was clear";
    EXPECT_LE(landedAfter, 1020u) << "a second, and the update step that reaches it";
    EXPECT_EQ(Stored("Road", "moves"), "1");
    std::ifstream settings(DataFolder() / "settings.ini", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(settings)), std::istreambuf_iterator<char>());
    std::string named;
    for (const char c : std::string("Profile=\"Tester\"")) {
        named += c;
        named += '\0';
    }
    EXPECT_NE(bytes.find(named), std::string::npos) << "the settings name the player";
    EXPECT_EQ(opened.size(), 1u) << "told once";
}

} // namespace
