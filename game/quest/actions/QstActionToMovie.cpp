/*
 * Asks the context to play the data's movie, passing the owner's reference (empty without an
 * owner), the done group's name and the next scene.
 */
#include "game/quest/actions/QstActionToMovie.h"

#include "game/quest/actions/QstActionContext.h"
#include "game/quest/items/QstItem.h"

namespace Tandry {

void QstActionToMovie::SwitchBoard()
{
    context->PlayMovie(data->movieName, owner != nullptr ? owner->reference : std::string(), data->doneGroup.Name(),
                       data->nextScene);
}

} // namespace Tandry
