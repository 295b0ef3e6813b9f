#include "game/app/OpenGameBoard.h"

#include "game/app/ShowBoards.h"

namespace Tandry {

void OpenGameBoard(const std::string& sceneName)
{
    ShowQuestScene(sceneName);
}

} // namespace Tandry
