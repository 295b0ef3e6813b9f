#include "game/quest/QstActionAddPopupField.h"

#include "game/quest/QstActionContext.h"

namespace Tandry {

void QstActionAddPopupField::Start()
{
    context->OpenPopupField(data->fieldName);
    done = true;
}

} // namespace Tandry
