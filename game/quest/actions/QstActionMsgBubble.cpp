/*
 * Shows the data's text as a bubble on the scene that GetCurrentOr returns, given the context
 * scene, and then finishes.
 */
#include "game/quest/actions/QstActionMsgBubble.h"

#include "game/quest/actions/QstActionContext.h"
#include "game/quest/scene/QstGameControllerScene.h"
#include "resources/ini/LangTable.h"

namespace Tandry {

void QstActionMsgBubble::Start()
{
    // An empty key shows nothing, but the action still finishes.
    if (!data->text.empty())
        if (QstScene* current = GetQstGameControllerScene().GetCurrentOr(context->scene))
            // -1: the bubble's own reading time.
            current->ShowBubble(GetLangString(data->text, GetLangTable(), L"MsgBubble"), -1.0f);
    done = true;
}

} // namespace Tandry
