/*
 * Reports a quest XML error twice. The debug line goes to the debugger output, then a message box
 * shows the message, with the element's path on a second line when there is an element.
 */
#include "game/quest/xml/XmlErrorBox.h"

#include "game/quest/xml/XmlElement.h"
#include "platform/Platform.h"
#include "platform/debug/DebugOutput.h"
#include "platform/dialog/DialogService.h"

namespace Tandry {

bool ShowXmlError(const std::string& debugLine, const std::string& message, const TiXmlElement* node,
                  const std::string& caption)
{
    Platform::OutputDebugStringA(debugLine.c_str());
    std::string text = message;
    if (node != nullptr)
        text += "\n" + XmlElementPath(node);
    Platform::GetPlatform().GetDialogs().MessageBoxA(nullptr, text, caption, Platform::MB_OK);
    return false;
}

} // namespace Tandry
