#include "game/app/OpenGameBoard.h"

#include "game/app/BoardRegistry.h"
#include "game/app/GameApp.h"
#include "game/boards/GameBoard.h"
#include "game/quest/scene/QstGameControllerScene.h"

namespace Tandry {

void OpenGameBoard(const std::string& sceneName)
{
    if (gGameApp == nullptr)
        return;
    QstGameControllerScene* controller = FindQstGameControllerScene();
    QstScene* previous = controller != nullptr ? controller->CurrentOrNull() : nullptr;
    BaseBoard* board = GetBoardRegistry().MakeQuestScene(sceneName);
    // Set before the switch, which may hold the board until a running one ends.
    if (auto* gameBoard = dynamic_cast<GameBoard*>(board))
        gameBoard->StartCrossFade(previous);
    gGameApp->SwitchBoard(board);
}

} // namespace Tandry
