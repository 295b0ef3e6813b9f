#include "game/quest/QstActionVisibleGroup.h"

#include "game/quest/QstActionContext.h"
#include "game/quest/QstScene.h"

namespace Tandry {

void QstActionVisibleGroup::Start()
{
    context->scene->ShowVisibleGroup(data->groupName, data->show, data->immediately);
    done = true;
}

} // namespace Tandry
