/*
 * Builds one line from the element's path and the message, then shows it in the error box under
 * the profile caption, returning what the box returns.
 */
#include "game/quest/xml/ProfileXmlReporter.h"

#include "game/quest/xml/XmlErrorBox.h"
#include "util/Format.h"

namespace Tandry {

bool ReportProfileXmlError(void*, const std::string& message, const TiXmlElement* node)
{
    const std::string line = FormatString("(load from profile%s%s): %s\n", XmlPathSeparator(node),
                                          XmlElementPath(node).c_str(), message.c_str());
    return ShowXmlError(line, message, node, "Xml error (load from profile)!");
}

} // namespace Tandry
