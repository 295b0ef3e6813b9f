#include "game/quest/QstActionRemovePopupField.h"

#include "game/quest/QstActionContext.h"
#include "game/quest/QstScene.h"

namespace Tandry {

void QstActionRemovePopupField::Start()
{
    context->scene->CloseTopField();
    done = true;
}

} // namespace Tandry
