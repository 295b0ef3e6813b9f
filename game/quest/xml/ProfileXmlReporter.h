// The error reporter of XML kept in the player's profile (the inventory pool,
// a scene's saved state): it belongs to no level and names no file.
#pragma once

#include "game/quest/xml/XmlElement.h"

#include <string>

namespace Tandry {

// One debugger line "(load from profile; <path>): <message>" and one box
// captioned "Xml error (load from profile)!"; false. The object is unused.
bool ReportProfileXmlError(void* object, const std::string& message, const TiXmlElement* node);

inline XmlReporter ProfileXmlReporter()
{
    return XmlReporter{nullptr, &ReportProfileXmlError};
}

} // namespace Tandry
