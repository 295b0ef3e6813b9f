/*
 * Adds an item to the pool in one step, and flies it in from a fixed point only when the data has
 * one.
 */
#include "game/quest/actions/QstActionToPool.h"

#include "game/quest/actions/QstActionContext.h"

namespace Tandry {

void QstActionToPool::Start()
{
    // The point array lives only until Start returns.
    const float point[2] = {data->flyFromX, data->flyFromY};
    context->AddToPool(owner, data->item, data->newState, std::string(), data->dstItem, data->noFly,
                       data->flyFromItem, data->hasFlyFromPos ? point : nullptr);
    done = true;
}

} // namespace Tandry
