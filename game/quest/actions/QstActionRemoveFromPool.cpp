/*
 * In Start, asks the context to remove the data's item, passing the owner along, and is done at
 * once.
 */
#include "game/quest/actions/QstActionRemoveFromPool.h"

#include "game/quest/actions/QstActionContext.h"

namespace Tandry {

void QstActionRemoveFromPool::Start()
{
    context->RemoveFromPool(owner, data->item);
    done = true;
}

} // namespace Tandry
