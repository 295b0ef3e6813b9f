/*
 * Opens the board of the data's scene by its name.
 */
#include "game/quest/actions/QstActionToScene.h"

#include "game/app/OpenGameBoard.h"

namespace Tandry {

void QstActionToScene::SwitchBoard()
{
    OpenGameBoard(data->sceneName);
}

} // namespace Tandry
