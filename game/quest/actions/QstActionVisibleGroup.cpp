/*
 * Shows or hides a named visible group of the context's scene in one step.
 */
#include "game/quest/actions/QstActionVisibleGroup.h"

#include "game/quest/actions/QstActionContext.h"
#include "game/quest/scene/QstScene.h"

namespace Tandry {

void QstActionVisibleGroup::Start()
{
    context->scene->ShowVisibleGroup(data->groupName, data->show, data->immediately);
    done = true;
}

} // namespace Tandry
