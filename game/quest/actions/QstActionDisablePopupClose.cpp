/*
 * In Start, disables closing of the data's field through the context and is done at once.
 */
#include "game/quest/actions/QstActionDisablePopupClose.h"

#include "game/quest/actions/QstActionContext.h"

namespace Tandry {

void QstActionDisablePopupClose::Start()
{
    context->DisableFieldClose(data->fieldName);
    done = true;
}

} // namespace Tandry
