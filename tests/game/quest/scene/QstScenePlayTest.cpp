// Play on the main menu of a new game, over the quest engine's own scene
// service on the sample game: the start scene named by the game settings
// runs its "StartAction" group, kept and started, instead of being put on
// screen; a start scene without that group is put on screen.
#include "game/app/SceneService.h"
#include "game/app/SceneStarter.h"
#include "game/boards/MainMenu.h"
#include "game/profiles/Scenario.h"
#include "game/quest/scene/QstSceneService.h"
#include "resources/ini/GameIni.h"
#include "tests/game/quest/actions/TestActionKinds.h"
#include "tests/game/support/SampleSceneFixture.h"

#include <string>
#include <vector>

namespace {

struct StartCase {
    const char* what;
    // The start scene's one item and what it does when clicked.
    const char* group;
    std::vector<std::string> scenesStarted;
    size_t actionsRunning;
};

class QstScenePlayTest : public ShellTest::SampleSceneFixture {
protected:
    void SetUp() override
    {
        SampleSceneFixture::SetUp();
        Tandry::ResetScenario();
        Tandry::SetSceneService(&Tandry::GetQstSceneService());
        Tandry::SetSceneStarter([this](const std::string& sceneName) { started.push_back(sceneName); });
    }
    void TearDown() override
    {
        Tandry::ResetSceneStarter();
        Tandry::ResetScenario();
        SampleSceneFixture::TearDown();
    }

    // The sample's game settings with "opening" as the start scene (the
    // pack's copy of the file comes before a loose one).
    void StartAtOpening()
    {
        std::string text = TestSupport::ReadFile(folder.Path() / "res" / "game.ini");
        const std::string from = "StartScene=lamphouse";
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, from.size(), "StartScene=opening");
        Tandry::gGameIni.Clear();
        Tandry::gGameIni.LoadText(text);
    }

    std::vector<std::string> started;
};

TEST_F(QstScenePlayTest, ANewGameRunsTheStartScenesOpeningGroupInsteadOfPlayingIt)
{
    const StartCase cases[] = {
        {"with the group", "StartAction", {}, 1},
        {"without it", "OnLampClick", {"opening"}, 0},
    };
    QuestTest::TestKindsInstalled kinds;
    StartAtOpening();
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        Tandry::ResetQstGameControllerScene();
        QuestTest::ActionLog::Get() = QuestTest::ActionLog();
        started.clear();
        TestSupport::WriteFile(folder.Path() / "data" / "scenes" / "opening.xml",
                               std::string("<Scene ambient_sounds=\"moor\"><Field name=\"main\" mask=\"main/\">"
                                           "<Item name=\"lamp\"><State name=\"normal\"><OnClick name=\"") +
                                   c.group + "\"><Timed time=\"5\"/></OnClick></State></Item></Field></Scene>");
        ASSERT_FALSE(Tandry::GetProfileManager().HasKey("Main", "LastScene"));

        Tandry::MainMenu menu(false);
        menu.Play();

        EXPECT_EQ(started, c.scenesStarted);
        // Kept: on the scene's running list, started once.
        EXPECT_EQ(Scene("opening")->GetRunningActions().size(), c.actionsRunning);
        EXPECT_EQ(QuestTest::ActionLog::Get().started.size(), c.actionsRunning);
        EXPECT_TRUE(Boxes().empty());
    }
}

} // namespace
