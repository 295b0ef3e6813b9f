// A scene's painted picture: its folder "data\scenes\<name>\" and one record
// per picture layer of the folder's "layers.ini", in the layout's order (by
// layer number, equal numbers in file order). The scene holds it; the loaders
// of fields, items, layers and mini-games are handed it.
#pragma once

#include "game/quest/xml/PsdLayerInfo.h"

#include <string>
#include <vector>

namespace Tandry {

struct QstScenePicture {
    // Reads the records of the folder's layout, without pictures; a missing
    // "layers.ini" gives none.
    void Load(const std::string& pictureFolder);

    std::string folder;
    std::vector<PsdLayerInfo> layers;
};

} // namespace Tandry
