/*
 * Each Make function calls the maker registered for its kind when one is set. Otherwise it writes
 * a debug line naming the kind (and the scene, level or movie name) and returns null. The registry
 * is a function-local static built on first use, and resetting it assigns a default-constructed
 * registry, which clears every maker.
 */
#include "game/app/BoardRegistry.h"

#include "platform/debug/DebugOutput.h"

namespace Tandry {

namespace {

// Returns null so that each Make function can yield the miss straight from its conditional
// expression.
BaseBoard* Missing(const std::string& kind)
{
    Platform::OutputDebugStringA(("BoardRegistry: no maker for " + kind + "\n").c_str());
    return nullptr;
}

} // namespace

BaseBoard* BoardRegistry::MakeTitleScreen()
{
    return titleScreen ? titleScreen() : Missing("the title screen");
}

BaseBoard* BoardRegistry::MakeMainMenu(bool openProfiles)
{
    return mainMenu ? mainMenu(openProfiles) : Missing("the main menu");
}

BaseBoard* BoardRegistry::MakeCredits()
{
    return credits ? credits() : Missing("the credits");
}

BaseBoard* BoardRegistry::MakeQuestScene(const std::string& sceneName)
{
    return questScene ? questScene(sceneName) : Missing("the quest scene \"" + sceneName + "\"");
}

BaseBoard* BoardRegistry::MakeHiddenObject(const std::string& levelName, const std::string& request)
{
    return hiddenObject ? hiddenObject(levelName, request)
                        : Missing("the hidden-object level \"" + levelName + "\"");
}

BaseBoard* BoardRegistry::MakeMovie(const std::string& movieName, const std::string& request)
{
    return movie ? movie(movieName, request) : Missing("the movie \"" + movieName + "\"");
}

BoardRegistry& GetBoardRegistry()
{
    static BoardRegistry registry;
    return registry;
}

void ResetBoardRegistry()
{
    // Assigning a fresh registry empties every maker at once, while references already taken from
    // GetBoardRegistry stay valid because the static object itself is kept.
    GetBoardRegistry() = BoardRegistry();
}

} // namespace Tandry
