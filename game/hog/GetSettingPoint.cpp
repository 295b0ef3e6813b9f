/*
 * Reads a point from the game ini. It selects the section, looks the key up in lower case, and
 * takes the key's next integer pair, with the default as fallback.
 */
#include "game/hog/GetSettingPoint.h"

#include "resources/ini/GameIni.h"
#include "resources/ini/IniSection.h"
#include "util/StringUtils.h"

namespace Tandry {

Point GetSettingPoint(const std::string& key, const std::string& section, const Point& defaultValue)
{
    IniSection* selected = gGameIni.UseSection(section);
    IniKey* selectedKey = selected ? selected->UseKey(LowerCaseCopy(key)) : nullptr;
    if (selectedKey == nullptr)
        return defaultValue;
    const std::pair<int, int> read = selectedKey->NextIntPair({defaultValue.x, defaultValue.y});
    return {read.first, read.second};
}

} // namespace Tandry
