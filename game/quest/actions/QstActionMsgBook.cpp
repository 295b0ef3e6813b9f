#include "game/quest/QstActionMsgBook.h"

#include "game/quest/QstActionContext.h"
#include "game/quest/QstScene.h"

namespace Tandry {

void QstActionMsgBook::Start()
{
    context->scene->AddBookRecord(data->record);
    done = true;
}

} // namespace Tandry
