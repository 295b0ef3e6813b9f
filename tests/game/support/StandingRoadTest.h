// The whole game started on a profile that stands somewhere along the road:
// its last scene, the states of that scene's items and the things in the
// glen's bar written into the profile store before the start, as the game
// itself saves them, so a test can begin just before the part it plays
// instead of playing the whole road up to it. After the run the profile the
// game wrote at exit is read back the same way.
#pragma once

#include "tests/game/support/GameRoad.h"
#include "tests/game/support/QuestRoad.h"
#include "tests/game/support/ScriptedInput.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ShellTest {

// Item name -> state name.
using ItemStates = std::vector<std::pair<std::string, std::string>>;

// A scene's saved state as the scene writes it: one "Item" per item whose
// state is not its start state.
std::string SavedSceneText(const ItemStates& states);
// The items' states read back from such a text; empty for an empty or
// unreadable one.
std::map<std::string, std::string> ReadSavedStates(const std::string& text);
// A bar's saved text, each item ("scene:item") in its state "pool".
std::string SavedPoolText(const std::vector<std::string>& references);
// The items ("scene:item") a saved bar holds, in order.
std::vector<std::string> ReadPoolReferences(const std::string& text);

class StandingRoadTest : public GameRoadTest {
protected:
    StandingRoadTest();
    ~StandingRoadTest() override;

    // A player made and selected whose game stands in the scene, with these
    // item states and the glen's bar holding these items; the tutorial is
    // over, as it is for anyone past the lamphouse.
    void StandIn(const std::string& sceneName, const ItemStates& states,
                 const std::vector<std::string>& glenPool);

    // One start of the game with the script, which must end with every step
    // taken; the game is then forgotten as a process end forgets it.
    void RunWith(std::function<void(ScriptedInput&)> script);
    // The value the next start would read from the player's profile.
    std::string Stored(const std::string& section, const std::string& key);
    std::map<std::string, std::string> StoredStates(const std::string& sceneName);
    std::vector<std::string> StoredGlenPool();
    // What the watch saw, a line each, for failure messages.
    std::string Seen() const;

    // Every file below the data folder, by its path: taken during a run, it
    // is what a kill at that moment leaves.
    using FolderFiles = std::map<std::filesystem::path, std::string>;
    FolderFiles FilesNow();
    // After the run: the data folder as the kill left it, over what the
    // exit wrote. A kill writes nothing more.
    void PutBackAsKilled(const FolderFiles& files);

    RoadWatch watch;
};

} // namespace ShellTest
