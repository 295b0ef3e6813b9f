// The switches to the standard screens: each board comes from its maker in
// the registry and is switched to; a kind without maker changes nothing and
// says so; the main menu opens the profiles exactly when the current profile
// does not load; the scenario's scene starter reaches the quest scene maker.
#include "game/app/RegisterBoards.h"
#include "game/app/SceneStarter.h"
#include "game/app/ShowBoards.h"
#include "game/profiles/ProfileManager.h"
#include "platform/debug/DebugOutput.h"
#include "platform/fs/ScratchFolder.h"
#include "tests/game/support/GameAppFixture.h"
#include "util/StringUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using ShellTest::FakeBoard;
using ::testing::ElementsAre;

// Replaces every maker in the board registry with a recorder. Each recorder logs the board's name
// in made and returns a FakeBoard of that name, so a test can see both which maker ran and which
// board became current.
class ShowBoardsTest : public ShellTest::GameAppFixture {
protected:
    void SetUp() override
    {
        GameAppFixture::SetUp();
        Tandry::BoardRegistry& registry = Tandry::GetBoardRegistry();
        registry.titleScreen = [this] { return Made("title"); };
        // The flag picks the name, so a test can tell a menu asked to open the profiles from a
        // plain one.
        registry.mainMenu = [this](bool openProfiles) {
            return Made(openProfiles ? "menu with profiles" : "menu");
        };
        registry.credits = [this] { return Made("credits"); };
        registry.questScene = [this](const std::string& scene) { return Made("scene " + scene); };
    }
    void TearDown() override
    {
        // A test points the game folders at a scratch folder and opens the profile store; both are
        // undone here so they do not reach the next test.
        Tandry::ShutdownProfileManager();
        Tandry::ResetGameFolders();
        GameAppFixture::TearDown();
    }

    // The board is made with new and not kept here; only its name is recorded, in the order the
    // makers are called.
    FakeBoard* Made(const std::string& name)
    {
        made.push_back(name);
        return new FakeBoard(name, calls);
    }
    // Only valid while the current board is a FakeBoard, which holds when every board switched to
    // came from Made.
    std::string Current() { return static_cast<FakeBoard*>(app->mCurrentBoard)->name; }
    // Switches finish; the old boards are gone.
    void Settle()
    {
        // One update lets the pending switch finish; the calls the boards logged meanwhile are
        // then taken off and dropped.
        RunUpdate();
        calls.Take();
    }

    std::vector<std::string> made;
};

TEST_F(ShowBoardsTest, EachScreenComesFromItsMakerAndIsSwitchedTo)
{
    // ShowTitleScreen is the only one given the app; the name is what the matching recorder calls
    // its board.
    const std::vector<std::pair<std::function<void()>, std::string>> shows = {
        {[this] { Tandry::ShowTitleScreen(app.get()); }, "title"},
        {[] { Tandry::ShowMainMenu(); }, "menu"},
        {[] { Tandry::ShowCredits(); }, "credits"},
        {[] { Tandry::ShowQuestScene("hall"); }, "scene hall"},
    };
    for (const auto& [show, name] : shows) {
        SCOPED_TRACE(name);
        show();
        // Each switch settles before the next show, so Current reflects that show alone.
        Settle();
        EXPECT_EQ(Current(), name);
    }
    // Exactly one maker call per show, in order; ShowMainMenu asks for the menu without the
    // profiles.
    EXPECT_THAT(made, ElementsAre("title", "menu", "credits", "scene hall"));
}

TEST_F(ShowBoardsTest, AKindWithoutMakerSwitchesNothingAndSaysSo)
{
    Tandry::ShowTitleScreen(app.get());
    Settle();
    // A board is current before the registry is emptied, so the test can check that it stays.
    Tandry::ResetBoardRegistry();
    std::string debug;
    Platform::SetDebugSink([&](const std::string& text) { debug += text; });

    Tandry::ShowCredits();
    Tandry::ShowMainMenu();

    // The sink captures the local string by reference, so it is removed before anything else can
    // write to it.
    Platform::SetDebugSink(nullptr);
    // No transition has started, and the title is still current.
    EXPECT_EQ(app->mTransformer, nullptr);
    EXPECT_EQ(Current(), "title");
    EXPECT_NE(debug.find("credits"), std::string::npos);
    EXPECT_NE(debug.find("main menu"), std::string::npos);
}

TEST_F(ShowBoardsTest, TheMenuOpensTheProfilesExactlyWhenTheProfileDoesNotLoad)
{
    TestSupport::ScratchFolder data;
    Tandry::gGameDataDir = Tandry::WidenString(data.Path().string());
    // The profiles folder is the data folder plus L"\\profiles\\", and it is created empty.
    Tandry::gProfilesDir = Tandry::gGameDataDir + L"\\profiles\\";
    std::filesystem::create_directories(data.Path() / "profiles");

    // With no profile to load, the menu is asked to open the profiles.
    Tandry::ShowMainMenuOrProfiles();
    Settle();
    EXPECT_EQ(Current(), "menu with profiles");

    Tandry::ProfileManager& store = Tandry::GetProfileManager();
    ASSERT_TRUE(store.CreateProfile(L"Wren"));
    // Once a created profile is selected it loads, and the plain menu follows.
    store.SelectProfile(L"Wren");
    Tandry::ShowMainMenuOrProfiles();
    Settle();
    EXPECT_EQ(Current(), "menu");
    Tandry::ShutdownProfileManager();
}

TEST_F(ShowBoardsTest, TheScenarioStartsQuestScenesThroughTheRegistry)
{
    // RegisterBoards installs the game's makers; only the quest scene maker is replaced
    // afterwards.
    Tandry::RegisterBoards();
    // The game's own maker makes a game board; the recorder stands in for it.
    Tandry::GetBoardRegistry().questScene = [this](const std::string& scene) { return Made("scene " + scene); };
    // StartScene reaches the registry's maker with the scene name unchanged, and the switch
    // completes without a Settle.
    Tandry::StartScene("cellar");
    EXPECT_THAT(made, ElementsAre("scene cellar"));
    EXPECT_EQ(Current(), "scene cellar");
}

} // namespace
