// A point of res\game.ini: the key's next two comma-separated values, read
// as atoi reads them; the default when the section or key is missing or
// fewer than two values are left. An empty section name keeps the section
// selected last.
#pragma once

#include "graphics/types/Point.h"

#include <string>

namespace Tandry {

Point GetSettingPoint(const std::string& key, const std::string& section, const Point& defaultValue);

} // namespace Tandry
