// The profile screen as the main menu opens it, on the fixture application,
// with the real name dialogs and their modal waits: scripted keys answer
// each dialog while the screen's action waits for it, and the profile files
// are read back from disk after the store's final write.
#include "game/boards/ShowProfileScreen.h"

#include "game/boards/MainMenu.h"
#include "game/boards/ProfileScreen.h"
#include "game/boards/TPsdEditDialog.h"
#include "game/controls/DarkBack.h"
#include "game/controls/TGameButton.h"
#include "game/profiles/ProfileManager.h"
#include "platform/fs/FileOps.h"
#include "platform/window/VirtualKeys.h"
#include "resources/ini/GameIni.h"
#include "resources/pak/FileUtils.h"
#include "tests/game/support/GameWidgetFixture.h"
#include "tests/game/support/LevelTestSupport.h"
#include "tests/game/support/ProfileScreenSupport.h"
#include "tests/game/support/ScriptedInput.h"
#include "util/StringUtils.h"
#include "widgets/Dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Tandry::Dialog;
using Tandry::MainMenu;
using Tandry::ProfileScreen;
using Tandry::TPsdEditDialog;

// What the hook saw of a dialog it answered.
struct SeenDialog {
    std::wstring message;
    bool hasCancel;
    bool edits;
    std::wstring fieldText;
};

class ProfileFlowsTest : public GameWidgetTest::GameWidgetFixture {
protected:
    void SetUp() override
    {
        GameWidgetFixture::SetUp();
        ShellTest::UseProfileFolderIn(ProgramFolder());
        SetLangTexts(L"Interface", {{"DefaultProfileName", L"Rover"},
                                    {"ProfDlgCreateText", L"Name?"},
                                    {"ProfDlgAnyProfileText", L"Choose one"}});
        script = std::make_unique<ShellTest::ScriptedInput>(*app, mPlatform->Windows(), 20000);
    }
    void TearDown() override
    {
        script.reset();
        if (menu != nullptr) {
            Manager().RemoveWidget(menu.get());
            menu.reset();
        }
        ShellTest::ReleaseProfileFolder();
        GameWidgetFixture::TearDown();
    }

    // When a name dialog is open, what it shows is kept, and Enter answers it.
    void AnswerWithEnter()
    {
        script->WhenDialogOpen(0).Run([this] {
            auto* dialog = dynamic_cast<TPsdEditDialog*>(app->FindDialog(0));
            seen.push_back({dialog->message, dialog->cancelButton != nullptr, dialog->editField != nullptr,
                            dialog->editField != nullptr ? dialog->editField->text : L""});
        });
        script->PressKey(Platform::VK_RETURN);
    }

    MainMenu* MakeMenu()
    {
        menu = std::make_unique<MainMenu>(false);
        menu->Resize(0, 0, 1024, 768);
        Manager().AddWidget(menu.get());
        return menu.get();
    }

    template <class Kind>
    Kind* ChildOf()
    {
        for (Tandry::Widget* child : menu->children)
            if (auto* kind = dynamic_cast<Kind*>(child))
                return kind;
        return nullptr;
    }

    // The loop's steps until count more update passes have run; a modal
    // wait inside a step runs passes of its own, so the count may jump.
    void RunUpdates(int count)
    {
        const int target = app->mUpdateCount + count;
        for (int step = 0; step < 100000 && app->mUpdateCount < target; ++step)
            app->RunUpdateStep(nullptr);
        app->RunUpdateStep(nullptr);
    }

    std::string DataFile(const std::string& path) { return TestSupport::ReadFile(ProgramFolder() + "/" + path); }

    std::unique_ptr<MainMenu> menu;
    std::unique_ptr<ShellTest::ScriptedInput> script;
    std::vector<SeenDialog> seen;
};

TEST_F(ProfileFlowsTest, TheFirstStartAsksForTheDefaultNameWithOneButtonAndTheMenuShowsIt)
{
    MakeMenu();
    AnswerWithEnter();
    Tandry::ShowProfileScreen(menu.get(), true);
    ASSERT_NE(ChildOf<ProfileScreen>(), nullptr);
    EXPECT_TRUE(ChildOf<ProfileScreen>()->hidden);
    RunUpdates(80);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, L"Name?");
    EXPECT_FALSE(seen[0].hasCancel);
    EXPECT_TRUE(seen[0].edits);
    EXPECT_EQ(seen[0].fieldText, L"Rover");
    EXPECT_EQ(ChildOf<ProfileScreen>(), nullptr) << "the screen closed with the new profile";
    EXPECT_EQ(menu->playerName, L"Rover");

    Tandry::ShutdownProfileManager();
    EXPECT_NE(DataFile("profiles/profile0.prf").find(Tandry::WideStringToHex(L"Rover")), std::string::npos);
    // "settings.ini" is UTF-16 and names the profile.
    const std::string rover16("R\0o\0v\0e\0r\0", 10);
    EXPECT_NE(DataFile("settings.ini").find(rover16), std::string::npos);
}

TEST_F(ProfileFlowsTest, ABackdropClickWithoutASelectionTellsThePlayerAndTheScreenStays)
{
    Tandry::ProfileManager& store = Tandry::GetProfileManager();
    ASSERT_TRUE(store.CreateProfile(L"Al"));
    MakeMenu();
    Tandry::ShowProfileScreen(menu.get(), false);
    RunUpdates(40);
    ProfileScreen* screen = ChildOf<ProfileScreen>();
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(screen->selectedName, L"") << "no profile was current";
    AnswerWithEnter();
    InjectClick(5, 5);
    RunUpdates(2);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, L"Choose one");
    EXPECT_FALSE(seen[0].hasCancel);
    RunUpdates(40);
    EXPECT_EQ(ChildOf<ProfileScreen>(), screen);
    EXPECT_EQ(app->FindDialog(0), nullptr) << "the notice was taken out after its answer";
    EXPECT_TRUE(script->Done());
}

} // namespace
