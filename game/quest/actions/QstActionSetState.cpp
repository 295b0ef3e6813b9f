#include "game/quest/QstActionSetState.h"

#include "game/quest/QstActionContext.h"
#include "game/quest/QstItem.h"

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
