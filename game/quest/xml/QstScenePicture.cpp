/*
 * Rebuilds a scene picture's layer records from the layout read in its folder. It makes one record
 * per entry, in entry order, with the layer number scaled into a depth.
 */
#include "game/quest/xml/QstScenePicture.h"

#include "game/layouts/GuiLayout.h"

#include <climits>

namespace Tandry {

namespace {

int32_t DepthOfLayer(int32_t layer)
{
    // The product is taken in 64 bits and clamped, so layer 30000000 gives INT_MAX rather than
    // overflowing.
    const int64_t depth = int64_t(layer) * 100;
    return depth > INT_MAX ? INT_MAX : depth < INT_MIN ? INT_MIN : static_cast<int32_t>(depth);
}

} // namespace

void QstScenePicture::Load(const std::string& pictureFolder)
{
    folder = pictureFolder;
    // Earlier records are dropped, so a second Load replaces rather than appends.
    layers.clear();
    const GuiLayout layout(pictureFolder, false);
    layers.reserve(layout.Entries().size());
    for (const auto& entry : layout.Entries()) {
        PsdLayerInfo record;
        record.name = entry->name;
        record.depth = DepthOfLayer(entry->layer);
        record.x = static_cast<float>(entry->x);
        record.y = static_cast<float>(entry->y);
        layers.push_back(std::move(record));
    }
}

} // namespace Tandry
