/*
 * Fills the shared file layer's alias map from the "common" section, passing every key and value
 * through NormalizePakPath so that later path lookups match them.
 */
#include "game/app/ReadImageAliases.h"

#include "resources/ini/IniFile.h"
#include "resources/pak/NormalizePakPath.h"
#include "resources/pak/PakInterface.h"

#include <string>
#include <vector>

namespace Tandry {

void ReadImageAliases()
{
    IniFile file;
    file.Load("data/common.ini");
    std::vector<std::string> names;
    file.GetKeyNames("common", names);
    auto& aliases = GetSharedPakInterface()->Aliases();
    for (const std::string& name : names)
        aliases[NormalizePakPath(name)] = NormalizePakPath(file.GetValueText("common", name));
}

} // namespace Tandry
