#include "game/shell/RegisterBoards.h"

#include "game/shell/AboutScreen.h"
#include "game/shell/BoardRegistry.h"
#include "game/shell/MainMenu.h"
#include "game/shell/SceneStarter.h"
#include "game/shell/ShowBoards.h"
#include "game/shell/TitleScreen.h"

namespace Tandry {

void RegisterBoards()
{
    // TODO: each board's maker is registered here as the board is built (the
    // quest scene board).
    GetBoardRegistry().titleScreen = [] { return new TitleScreen(); };
    GetBoardRegistry().mainMenu = [](bool openProfiles) { return new MainMenu(openProfiles); };
    GetBoardRegistry().credits = [] { return new AboutScreen(); };
    SetSceneStarter(ShowQuestScene);
}

} // namespace Tandry
