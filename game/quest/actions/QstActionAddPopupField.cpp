/*
 * Opens the field through the scene's context, then is done at once.
 */
#include "game/quest/actions/QstActionAddPopupField.h"

#include "game/quest/actions/QstActionContext.h"

namespace Tandry {

void QstActionAddPopupField::Start()
{
    context->OpenPopupField(data->fieldName);
    done = true;
}

} // namespace Tandry
