#include "game/quest/actions/QstActionToScene.h"

#include "game/app/OpenGameBoard.h"

namespace Tandry {

void QstActionToScene::Start()
{
    OpenGameBoard(data->sceneName);
    done = true;
}

} // namespace Tandry
