/*
 * A chain layer answers to no name: IsNamed is always false, and GetName returns one shared empty
 * string whose reference stays valid after the call.
 */
#include "game/minigames/QstChainLayerData.h"

namespace Tandry {

bool QstChainLayerData::IsNamed(const std::string&, const std::string&)
{
    return false;
}

const std::string& QstChainLayerData::GetName()
{
    static const std::string none;
    return none;
}

} // namespace Tandry
