// A crash in the middle of a scene, on the whole game: the program starts on
// a profile standing in the tower with the four keys in the bar, the tile
// lock is keyed and solved, and one second later the process is killed. A
// kill writes nothing more: the game's folder is put back as it was at that
// moment over what the exit wrote. The next start finds the lock solved, the
// trapdoor open and the keys gone from the bar.
#include "platform/Platform.h"
#include "tests/game/support/QuestRoad.h"
#include "tests/game/support/StandingRoadTest.h"
#include "tests/game/support/TowerRoad.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ShellTest::ScriptedInput;

// Every file below the folder, by its path.
std::map<fs::path, std::string> FolderFiles(const fs::path& folder)
{
    std::map<fs::path, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (!entry.is_regular_file())
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path()].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

// The folder as it was: files made since go, the others get their bytes back.
void PutBack(const fs::path& folder, const std::map<fs::path, std::string>& files)
{
    for (const auto& [path, bytes] : FolderFiles(folder))
        if (files.count(path) == 0)
            fs::remove(path);
    for (const auto& [path, bytes] : files) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << bytes;
    }
}

class GameAutosaveRoadTest : public ShellTest::StandingRoadTest {};

TEST_F(GameAutosaveRoadTest, ATileLockSolvedASecondBeforeAKillIsSolvedAtTheNextStart)
{
    StandIn("tower",
            {{"key1", "pool"}, {"key2", "pool"}, {"key3", "pool"}, {"key4", "pool"}, {"musicbox", "done"},
             {"spyglass", "used"}},
            {"tower:key1", "tower:key2", "tower:key3", "tower:key4"});
    ShellTest::TowerRoad tower{[] { return ShellTest::RoadScene(); }, [] { return ShellTest::RoadPool(); },
                               [](const std::string& sceneName) { return ShellTest::SceneReady(sceneName); }};

    const auto now = [] { return Platform::GetPlatform().GetClock().TimeGetTime(); };
    bool solved = false;
    uint32_t solvedAt = 0;
    std::map<fs::path, std::string> leftByTheKill;
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        in.When([] { return ShellTest::SceneReady("tower"); });
        tower.PlayTheTileLock(in);
        in.When([] { return ShellTest::RoadStateOf("tilelock") == "open" && ShellTest::RoadStateOf("trapdoor") == "open"; })
            .Run([&] {
                solved = true;
                solvedAt = now();
            })
            .When([&] { return now() - solvedAt >= 1000; })
            .Run([&] { leftByTheKill = FolderFiles(DataFolder()); })
            .CloseWindow();
    });
    ASSERT_TRUE(solved);
    ASSERT_FALSE(leftByTheKill.empty());
    PutBack(DataFolder(), leftByTheKill);

    const std::map<std::string, std::string> states = StoredStates("tower");
    for (const char* item : {"tilelock", "trapdoor"}) {
        const auto found = states.find(item);
        EXPECT_TRUE(found != states.end() && found->second == "open")
            << item << " should be saved open in\n"
            << Stored("Scenes", "tower");
    }
    EXPECT_EQ(StoredGlenPool(), std::vector<std::string>{}) << "the keys are in the lock";

    // The next start plays on where the kill left it.
    std::vector<std::string> barOnReturn{"none seen"};
    std::string lockOnReturn;
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        in.When([] { return ShellTest::SceneReady("tower"); })
            .Run([&] {
                lockOnReturn = ShellTest::RoadStateOf("tilelock");
                barOnReturn.clear();
                for (const char* key : {"key1", "key2", "key3", "key4"})
                    if (tower.InBar(key))
                        barOnReturn.push_back(key);
            })
            .CloseWindow();
    });
    EXPECT_EQ(lockOnReturn, "open");
    EXPECT_EQ(barOnReturn, std::vector<std::string>{});
}

} // namespace
