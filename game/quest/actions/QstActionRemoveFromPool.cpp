#include "game/quest/QstActionRemoveFromPool.h"

#include "game/quest/QstActionContext.h"

namespace Tandry {

void QstActionRemoveFromPool::Start()
{
    context->RemoveFromPool(owner, data->item);
    done = true;
}

} // namespace Tandry
