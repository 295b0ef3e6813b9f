#include "game/quest/QstActionToHOG.h"

#include "game/hog/StartHiddenObjectGame.h"
#include "game/quest/QstItem.h"

namespace Tandry {

void QstActionToHOG::Start()
{
    StartHiddenObjectGame(context, data->items, data->sceneName, owner != nullptr ? owner->name : std::string(),
                          data->winGroup.Name(), data->hogItem, data->noToPool);
    done = true;
}

} // namespace Tandry
