#include "game/quest/actions/QstActionMsgBubble.h"

#include "game/quest/actions/QstActionContext.h"
#include "game/quest/scene/QstGameControllerScene.h"
#include "resources/ini/LangTable.h"

namespace Tandry {

namespace {

// The controller's current scene; before the controller has one, the scene
// running the action (asking would load a scene of no name).
QstScene* CurrentScene(QstScene* running)
{
    QstGameControllerScene& controller = GetQstGameControllerScene();
    return controller.GetCurrentName().empty() ? running : controller.GetCurrent();
}

} // namespace

void QstActionMsgBubble::Start()
{
    if (!data->text.empty())
        if (QstScene* current = CurrentScene(context->scene))
            // -1: the bubble's own reading time.
            current->ShowBubble(GetLangString(data->text, GetLangTable(), L"MsgBubble"), -1.0f);
    done = true;
}

} // namespace Tandry
