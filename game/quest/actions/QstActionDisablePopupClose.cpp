#include "game/quest/QstActionDisablePopupClose.h"

#include "game/quest/QstActionContext.h"

namespace Tandry {

void QstActionDisablePopupClose::Start()
{
    context->DisableFieldClose(data->fieldName);
    done = true;
}

} // namespace Tandry
