/*
 * Binds layer data to a record of the scene picture. BindImageAttribute reads the image name,
 * looks up the record and passes it to BindToPictureLayer. That function sets the data's depth
 * from the record's depth plus the number of layers already attached, copies the record's place
 * and attaches the owner.
 */
#include "game/quest/layers/QstLayerBinding.h"

#include "game/quest/layers/QstLayerData.h"
#include "game/quest/xml/PsdLayerInfo.h"
#include "game/quest/xml/QstScenePicture.h"
#include "game/quest/xml/XmlElement.h"

#include <algorithm>
#include <climits>

namespace Tandry {

void BindToPictureLayer(PsdLayerInfo& record, QstLayerData& data, float position[2], QstFieldLayer* owner)
{
    // The count is read before the push below. So the first layer bound to a record at depth 5
    // gets 5, and the second gets 6.
    data.depth = ShiftedDepth(record.depth, static_cast<long long>(record.attachedLayers.size()));
    position[0] = record.x;
    position[1] = record.y;
    record.used = true;
    record.attachedLayers.push_back(owner);
}

bool BindImageAttribute(XmlElement& element, QstScenePicture& picture, QstLayerData& data, std::string& name,
                        float position[2], QstFieldLayer* owner)
{
    if (!element.ReadStringAttribute("image", name))
        return false;
    PsdLayerInfo* record = FindPsdLayer(picture.layers, name);
    if (record == nullptr)
        return element.ReportError("Image \"" + picture.folder + name + "\"not found in psd");
    BindToPictureLayer(*record, data, position, owner);
    return true;
}

int ShiftedDepth(int base, long long offset)
{
    // Attached counts are far below the long long range, so the sum is exact.
    const long long offsetHeld = std::clamp<long long>(offset, INT_MIN, INT_MAX);
    // The sum is clamped a second time, so a base of INT_MAX with an offset of 3 stays at INT_MAX
    // instead of wrapping.
    return static_cast<int>(std::clamp<long long>(base + offsetHeld, INT_MIN, INT_MAX));
}

} // namespace Tandry
