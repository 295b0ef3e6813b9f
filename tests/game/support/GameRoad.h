// The whole game run headless for a test, exactly as the program runs it:
// RunGame on the headless back end in a copy of the built game folder, with
// the data and settings folders in a scratch folder, so that profiles made
// before the run are found and the files written are there afterwards.
// Virtual time moves only through the loop's own sleeps (10 ms per update);
// the test hears every move of the clock, and may drive the run with a
// scripted input made once the application exists.
#pragma once

#include "platform/headless/HeadlessPlatform.h"
#include "platform/window/InputEvent.h"
#include "tests/game/data/GameFolder.h"
#include "tests/game/support/ScriptedInput.h"
#include "tests/platform/fs/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tandry {
class BaseBoard;
class ProfileManager;
} // namespace Tandry

namespace ShellTest {

struct Road {
    std::filesystem::path game;
    std::filesystem::path xdg;
    Platform::HeadlessPlatform* platform = nullptr;
    // At every move of the clock.
    std::function<void()> onAdvance;
    // As the platform goes away, while its services still answer.
    std::function<void(Platform::HeadlessPlatform&)> onPlatformEnd;
    // Given the script, made at the first move of the clock once the game
    // application exists; the script goes with the platform.
    std::function<void(ScriptedInput&)> script;
    int scriptPumpLimit = 200000;
    std::unique_ptr<ScriptedInput> input;
    // What became of the script, kept as it goes with the platform.
    bool scriptMade = false;
    // Steps in the script as made, and those not taken at the end.
    size_t scriptSteps = 0;
    size_t scriptPending = 0;
    bool scriptTimedOut = false;
    std::vector<std::string> scriptMisses;
};

// The road of the running test; null outside one.
Road* CurrentRoad();

// The profile store of a data folder, as the game will find it there, given
// to edit; its final write runs before the game's folders are forgotten
// again. The platform must be installed.
void WriteProfiles(const std::filesystem::path& dataFolder,
                   const std::function<void(Tandry::ProfileManager&)>& edit);

class GameRoadTest : public ::testing::Test {
protected:
    GameRoadTest();
    ~GameRoadTest() override;

    // The profile store of the data folder, as the game will find it, for
    // the set-up to make, select or edit profiles; its final write runs
    // before the game starts.
    void WithProfiles(const std::function<void(Tandry::ProfileManager&)>& edit);
    // A player made and selected, as the profile screen would.
    void MakeProfile(const std::wstring& name);
    // The title shows no pages, so the game goes straight to the menu.
    void SkipLogos();
    // The copy's [Game] "MinigameSkipTime" lowered to one second, so that
    // every skip button charges at once.
    void LowerTheSkipTime();
    // The line of the copy's "res\\game.ini" that reads `written` made to
    // read `changed`; the game then reads its loose files, not its packs.
    void ChangeGameSetting(const std::string& written, const std::string& changed);

    // RunGame's exit code; the working folder is put back afterwards.
    int Run();

    // Where the store keeps its files.
    std::filesystem::path DataFolder() const;
    std::filesystem::path ProfilesFolder() const;

    GameDataTest::GameFolderCopy mFolder;
    TestSupport::ScratchFolder mScratch;
    Road mRoad;
};

// Input straight into the running game's window.
void Inject(Platform::InputEventKind kind, int x, int y);
// A move, a press and a release there, then the pointer back to the corner.
void Click(int x, int y);

// The running game's board, or null.
Tandry::BaseBoard* CurrentBoard();
std::string CurrentBoardName();

} // namespace ShellTest
