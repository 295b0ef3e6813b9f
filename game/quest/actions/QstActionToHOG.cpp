/*
 * Switches to a hidden-object game, passing the data's items, scene and win group, and the owner's
 * name (empty without an owner).
 */
#include "game/quest/actions/QstActionToHOG.h"

#include "game/hog/StartHiddenObjectGame.h"
#include "game/quest/items/QstItem.h"

namespace Tandry {

void QstActionToHOG::SwitchBoard()
{
    StartHiddenObjectGame(context, data->items, data->sceneName, owner != nullptr ? owner->name : std::string(),
                          data->winGroup.Name(), data->hogItem, data->noToPool);
}

} // namespace Tandry
