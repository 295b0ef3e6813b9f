/*
 * In Start, closes the context scene's top field and is done at once.
 */
#include "game/quest/actions/QstActionRemovePopupField.h"

#include "game/quest/actions/QstActionContext.h"
#include "game/quest/scene/QstScene.h"

namespace Tandry {

void QstActionRemovePopupField::Start()
{
    context->scene->CloseTopField();
    done = true;
}

} // namespace Tandry
