// The game board keeps the profile file up to date while a scene is played:
// a change of state reaches the file within a second of updates, changes in
// quick succession are written at most once a second, nothing is written
// while nothing changed, and a scripted sequence is written only once it has
// ended. The file is read as the next start would read it.
#include "game/app/OpenGameBoard.h"
#include "game/boards/GameBoard.h"
#include "game/profiles/ProfileManager.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/scene/QstScene.h"
#include "platform/Platform.h"
#include "platform/debug/DebugOutput.h"
#include "platform/fs/SafeWrite.h"
#include "tests/game/quest/actions/ActionGroupLoader.h"
#include "tests/game/support/GameBoardFixture.h"
#include "tests/game/support/StandingRoadTest.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace {

class GameAutosaveTest : public ShellTest::GameBoardFixture {
protected:
    explicit GameAutosaveTest(std::string scene = "lamphouse") : sceneName(std::move(scene)) {}

    void SetUp() override
    {
        GameBoardFixture::SetUp();
        if (HasFatalFailure())
            return;
        OpenFromMenu(sceneName);
        // Whatever the board writes on its own after entering.
        RunFor(2000);
    }

    // The bytes of the current profile's file.
    std::string FileBytes()
    {
        std::string bytes;
        for (const auto& file : std::filesystem::directory_iterator(data.Path() / "profiles")) {
            std::ifstream in(file.path(), std::ios::binary);
            bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return bytes;
    }
    // The lamphouse's item states as a store made afresh reads them.
    std::map<std::string, std::string> StatesOnDisk()
    {
        Tandry::ProfileManager fresh;
        if (!fresh.LoadCurrentProfile())
            return {};
        return ShellTest::ReadSavedStates(fresh.GetString("Scenes", "lamphouse"));
    }
    uint32_t Now() { return Platform::GetPlatform().GetClock().TimeGetTime(); }
    // Update passes for that long; each pass first runs step, and the
    // number of passes after which the file had changed is counted.
    int RunFor(uint32_t milliseconds, const std::function<void()>& step = {})
    {
        const uint32_t end = Now() + milliseconds;
        std::string bytes = FileBytes();
        int writes = 0;
        while (static_cast<int32_t>(Now() - end) < 0) {
            if (step)
                step();
            ShellTest::RunUpdatePass(Game());
            std::string after = FileBytes();
            writes += after != bytes ? 1 : 0;
            bytes = std::move(after);
        }
        return writes;
    }
    Tandry::QstItem* Item(const std::string& name) { return Scene("lamphouse")->FindItem(name); }
    std::string State(const std::string& name) { return Item(name)->currentState->name; }

    std::string sceneName;
};

// The study, whose desk is a mini-game with a skip button.
class MinigameAutosaveTest : public GameAutosaveTest {
protected:
    MinigameAutosaveTest() : GameAutosaveTest("study") {}

    // The desk's saved attribute as a store made afresh reads it; empty
    // when it has none.
    std::string DeskOnDisk(const char* attribute)
    {
        Tandry::ProfileManager fresh;
        if (!fresh.LoadCurrentProfile())
            return {};
        TiXmlDocument document;
        document.Parse(fresh.GetString("Scenes", "study").c_str());
        const TiXmlElement* root = document.FirstChildElement("Scene");
        for (const TiXmlElement* field = root != nullptr ? root->FirstChildElement("Field") : nullptr; field != nullptr;
             field = field->NextSiblingElement("Field")) {
            const char* value = field->Attribute(attribute);
            if (field->Attribute("name") != nullptr && std::string(field->Attribute("name")) == "desk" && value != nullptr)
                return value;
        }
        return {};
    }
};

TEST_F(GameAutosaveTest, AChangeReachesTheFileWithinASecondAndNothingElseIsWritten)
{
    EXPECT_EQ(RunFor(1500), 0) << "nothing changed";
    ASSERT_EQ(StatesOnDisk().count("door"), 0u);
    Item("door")->SetState("open", true);
    const uint32_t changed = Now();
    std::string before = FileBytes();
    while (FileBytes() == before && Now() - changed < 3000)
        ShellTest::RunUpdatePass(Game());
    EXPECT_LE(Now() - changed, 1000u);
    EXPECT_EQ(StatesOnDisk()["door"], "open");
    EXPECT_EQ(RunFor(1500), 0) << "written once";
}

TEST_F(GameAutosaveTest, ChangesInQuickSuccessionAreWrittenAtMostOnceASecond)
{
    // The door opened and shut again every tenth of a second for three seconds.
    uint32_t lastTurn = Now();
    const int writes = RunFor(3000, [&] {
        if (Now() - lastTurn < 100)
            return;
        lastTurn = Now();
        Item("door")->SetState(State("door") == "open" ? "shut" : "open", true);
    });
    EXPECT_GE(writes, 2);
    EXPECT_LE(writes, 4);
    const std::string last = State("door");
    RunFor(1000);
    EXPECT_EQ(StatesOnDisk().count("door") != 0 ? "open" : "shut", last) << "the last change is written too";
}

TEST_F(GameAutosaveTest, AScriptedSequenceIsWrittenOnlyOnceItHasEnded)
{
    QuestTest::TestKindsInstalled kinds;
    QuestTest::LoadActionGroups(*Scene("lamphouse"),
                                "<S><g_Late><Wait time='1.5'><SetState item='door' new_state='open'/></Wait></g_Late></S>");
    Item("latch")->SetState("pulled", true);
    ASSERT_NE(Scene("lamphouse")->RunActionsGroup(nullptr, "g_Late", true, true), nullptr);
    EXPECT_EQ(RunFor(1300), 0) << "the latch waits for the door";
    uint32_t ended = Now();
    while (State("door") != "open" && Now() - ended < 1000)
        ShellTest::RunUpdatePass(Game());
    ended = Now();
    while (StatesOnDisk()["door"] != "open" && Now() - ended < 3000)
        ShellTest::RunUpdatePass(Game());
    EXPECT_LE(Now() - ended, 1000u) << "written within a second of the end";
    std::map<std::string, std::string> states = StatesOnDisk();
    EXPECT_EQ(states["door"], "open");
    EXPECT_EQ(states["latch"], "pulled");
}

// A folder that stays shut or a disk that stays full: the autosave tries
// once a second, as when its writes land, and the first try after the fault
// is lifted lands.
TEST_F(GameAutosaveTest, WritesThatFailAreTriedOnceASecondAndLandWithinASecondOfTheFix)
{
    int attempts = 0;
    Platform::SetDebugSink([&attempts](const std::string& line) {
        attempts += line.find("ProfileManager: cannot write") != std::string::npos ? 1 : 0;
    });
    const std::unique_ptr<int, void (*)(int*)> reset(&attempts, [](int*) {
        Platform::SafeWrite::SetFaultForTests(Platform::SafeWrite::Fault::None);
        Platform::SetDebugSink({});
    });
    Platform::SafeWrite::SetFaultForTests(Platform::SafeWrite::Fault::Write);
    Item("door")->SetState("open", true);
    EXPECT_EQ(RunFor(10000), 0);
    EXPECT_GE(attempts, 9) << "it keeps trying";
    EXPECT_LE(attempts, 11) << "at most about one try a second";

    // Lifted just after a try: the longest wait there can be.
    const int before = attempts;
    const uint32_t waitFrom = Now();
    while (attempts == before && Now() - waitFrom < 3000)
        ShellTest::RunUpdatePass(Game());
    ASSERT_GT(attempts, before);
    Platform::SafeWrite::SetFaultForTests(Platform::SafeWrite::Fault::None);
    const uint32_t lifted = Now();
    while (StatesOnDisk()["door"] != "open" && Now() - lifted < 3000)
        ShellTest::RunUpdatePass(Game());
    EXPECT_EQ(StatesOnDisk()["door"], "open");
    // A second, and the update step that reaches it.
    EXPECT_LE(Now() - lifted, 1020u);
    EXPECT_FALSE(Tandry::GetProfileManager().WritesFailing());
    EXPECT_EQ(RunFor(1500), 0) << "written once";
}

// The skip button charges on every update while the desk is open: that alone
// is no change worth a write. The charge goes to the file with the next
// change that is.
TEST_F(MinigameAutosaveTest, AStillMinigameWritesNothingAndItsChargeGoesWithTheNextChange)
{
    ASSERT_NE(Scene("study")->OpenField("desk", true), nullptr);
    RunFor(2000);
    ASSERT_EQ(DeskOnDisk("tutor"), "1") << "opening the desk is written";
    EXPECT_EQ(RunFor(10000), 0) << "ten seconds of a still desk";
    const float charged = std::stof(DeskOnDisk("skip_time"));
    EXPECT_LT(charged, 2.0f);

    Scene("study")->FindItem("card")->SetState("shown", true);
    RunFor(1500);
    EXPECT_GE(std::stof(DeskOnDisk("skip_time")), charged + 10.0f);
}

} // namespace
