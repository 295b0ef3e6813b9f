#include "game/app/RegisterBoards.h"

#include "game/app/BoardRegistry.h"
#include "game/app/SceneStarter.h"
#include "game/app/ShowBoards.h"
#include "game/boards/AboutScreen.h"
#include "game/boards/MainMenu.h"
#include "game/boards/TitleScreen.h"
#include "game/quest/QstSceneService.h"

namespace Tandry {

void RegisterBoards()
{
    // TODO: each board's maker is registered here as the board is built (the
    // quest scene board).
    GetBoardRegistry().titleScreen = [] { return new TitleScreen(); };
    GetBoardRegistry().mainMenu = [](bool openProfiles) { return new MainMenu(openProfiles); };
    GetBoardRegistry().credits = [] { return new AboutScreen(); };
    SetSceneStarter(ShowQuestScene);
    // A service registered before (a test's recorder) stays.
    if (GetSceneService() == nullptr)
        SetSceneService(&GetQstSceneService());
}

} // namespace Tandry
