/*
 * Linear search by exact name, returning a pointer into the vector's storage.
 */
#include "game/quest/xml/PsdLayerInfo.h"

namespace Tandry {

PsdLayerInfo* FindPsdLayer(std::vector<PsdLayerInfo>& records, const std::string& name)
{
    for (PsdLayerInfo& record : records)
        if (record.name == name)
            return &record;
    return nullptr;
}

} // namespace Tandry
