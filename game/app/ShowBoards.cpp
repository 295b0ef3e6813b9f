/*
 * Each Show function asks the registry for a board and passes it to SwitchTo, which ignores null
 * and hands the rest to the game object. Only ShowTitleScreen takes the app as a parameter; the
 * others use gGameApp.
 */
#include "game/app/ShowBoards.h"

#include "game/app/BoardRegistry.h"
#include "game/app/GameApp.h"
#include "game/boards/BaseBoard.h"
#include "game/profiles/ProfileManager.h"

namespace Tandry {

namespace {

void SwitchTo(GameApp* app, BaseBoard* board)
{
    if (board == nullptr)
        return;
    // Nobody would own it.
    if (app == nullptr) {
        // A board made when there is no game object is deleted here, so it does not leak.
        delete board;
        return;
    }
    app->SwitchBoard(board);
}

} // namespace

void ShowTitleScreen(GameApp* app)
{
    SwitchTo(app, GetBoardRegistry().MakeTitleScreen());
}

void ShowMainMenu()
{
    SwitchTo(gGameApp, GetBoardRegistry().MakeMainMenu(false));
}

void ShowMainMenuOrProfiles()
{
    // The profile load runs before the menu is made, so a failed load makes the menu open the
    // profile screen.
    const bool openProfiles = !GetProfileManager().LoadCurrentProfile();
    SwitchTo(gGameApp, GetBoardRegistry().MakeMainMenu(openProfiles));
}

void ShowCredits()
{
    SwitchTo(gGameApp, GetBoardRegistry().MakeCredits());
}

void ShowQuestScene(const std::string& sceneName)
{
    SwitchTo(gGameApp, GetBoardRegistry().MakeQuestScene(sceneName));
}

void ShowHiddenObject(const std::string& levelName, const std::string& request)
{
    SwitchTo(gGameApp, GetBoardRegistry().MakeHiddenObject(levelName, request));
}

void ShowMovie(const std::string& movieName, const std::string& request)
{
    SwitchTo(gGameApp, GetBoardRegistry().MakeMovie(movieName, request));
}

} // namespace Tandry
