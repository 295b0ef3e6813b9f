/*
 * Runs the SetState action in one step: it resolves the target item, sets its state, and can
 * refresh the item's pool entry. The action is done even when no item resolves.
 */
#include "game/quest/actions/QstActionSetState.h"

#include "game/quest/actions/QstActionContext.h"
#include "game/quest/items/QstItem.h"

namespace Tandry {

void QstActionSetState::Start()
{
    if (QstItem* target = context->ResolveItem(owner, data->item)) {
        target->SetState(data->newState, data->immediately);
        if (data->updatePool)
            context->RefreshPoolItem(owner, data->item);
    }
    done = true;
}

} // namespace Tandry
