// One picture layer of a scene's painted picture, as the picture folder's
// "layers.ini" lists it: its name (lower case, as the ini reader gives it),
// where it stands, its depth, and the field layers made from it or placed
// relative to it until a field takes them over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Tandry {

class QstFieldLayer;

struct PsdLayerInfo {
    std::string name;
    // 100 x the layer number, saturated to the int range.
    int32_t depth = 0;
    float x = 0.0f;
    float y = 0.0f;
    // Set by whatever takes the picture layer over.
    bool used = false;
    std::vector<QstFieldLayer*> attachedLayers;
};

// The first record whose name equals name byte for byte, or null.
PsdLayerInfo* FindPsdLayer(std::vector<PsdLayerInfo>& records, const std::string& name);

} // namespace Tandry
