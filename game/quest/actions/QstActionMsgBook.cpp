/*
 * In Start, adds the data's record to the context scene's book and is done at once.
 */
#include "game/quest/actions/QstActionMsgBook.h"

#include "game/quest/actions/QstActionContext.h"
#include "game/quest/scene/QstScene.h"

namespace Tandry {

void QstActionMsgBook::Start()
{
    context->scene->AddBookRecord(data->record);
    done = true;
}

} // namespace Tandry
