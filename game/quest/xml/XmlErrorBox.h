// What the two XML error reporters share: one line to the debugger output and
// one message box with an OK button and no owner, whose text is the message
// followed, for an error on an element, by a line with the element's path.
// The scene file reporter and the profile reporter differ in their line and
// caption only.
#pragma once

#include <string>

class TiXmlElement;

namespace Tandry {

// Always false, so a reporter can return it.
bool ShowXmlError(const std::string& debugLine, const std::string& message, const TiXmlElement* node,
                  const std::string& caption);

// "; " before the path of an error on an element, nothing for null.
inline const char* XmlPathSeparator(const TiXmlElement* node)
{
    return node != nullptr ? "; " : "";
}

} // namespace Tandry
