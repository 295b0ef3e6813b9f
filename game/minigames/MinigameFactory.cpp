#include "game/minigames/MinigameFactory.h"

#include "game/minigames/QstFieldMinigame.h"
#include "game/quest/XmlElement.h"

#include <string>

namespace Tandry {

QstFieldMinigame* CreateMinigameField(QstScenePicture&, XmlElement& element, QstScene*)
{
    const std::string type = element.GetStringAttribute("type", "");
    if (type.empty())
        return nullptr;
    // TODO: one game per type once the games exist.
    element.ReportError("Can't create minigame of type \"" + type + "\"");
    return nullptr;
}

} // namespace Tandry
