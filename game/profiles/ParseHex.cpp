/*
 * Hands the text to ReadHex, so shell texts read like ini keys.
 */
#include "game/profiles/ParseHex.h"

#include "resources/ini/ReadHex.h"

namespace Tandry {

int ParseHex(const std::string& text)
{
    return ReadHex(text);
}

} // namespace Tandry
