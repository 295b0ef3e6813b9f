/*
 * Loads particle-effect data. Besides the common attributes it needs a name, x and y, and exactly
 * one of insert_after or insert_before naming a picture layer. An optional align_layer adds its
 * place to x and y. The depth is the anchor's depth shifted by the count of layers already
 * attached: up for after, down for before.
 */
#include "game/quest/layers/QstParticlesLayerData.h"

#include "game/quest/layers/QstLayerBinding.h"
#include "game/quest/xml/QstScenePicture.h"
#include "game/quest/xml/XmlElement.h"

namespace Tandry {

bool QstParticlesLayerData::Load(XmlElement& element, QstScenePicture& picture, float position[2],
                                 QstFieldLayer* owner)
{
    QstLayerData::Load(element, picture, position, owner);
    // x and y are read as the offset from the aligned record when align_layer is given, and as
    // absolute otherwise.
    if (!element.ReadStringAttribute("particles_name", particlesName) || !element.ReadFloatAttribute("x", x) ||
        !element.ReadFloatAttribute("y", y))
        return false;
    const std::string after = element.GetStringAttribute("insert_after", "");
    const std::string before = element.GetStringAttribute("insert_before", "");
    startTime = element.GetFloatAttribute("start_time", startTime);
    const std::string alignName = element.GetStringAttribute("align_layer", "");
    if (!after.empty() && !before.empty())
        return element.ReportError("Use only one of \"insert_after\" and \"insert_before\" attributes");
    if (after.empty() && before.empty())
        return element.ReportError("\"insert_after\" and \"insert_before\" attributes not found");
    if (!alignName.empty()) {
        const PsdLayerInfo* align = FindPsdLayer(picture.layers, alignName);
        if (align == nullptr)
            return element.ReportError("Psd layer \"" + alignName + "\" for particles pos not found");
        x += align->x;
        y += align->y;
    }
    const std::string& anchorName = after.empty() ? before : after;
    PsdLayerInfo* anchor = FindPsdLayer(picture.layers, anchorName);
    if (anchor == nullptr)
        return element.ReportError("Psd layer \"" + anchorName + "\"not found");
    const long long attached = static_cast<long long>(anchor->attachedLayers.size());
    // Take an anchor at depth 10 with two layers attached: insert_after gives 12 and insert_before
    // gives 8. Each later effect therefore sits further from the anchor.
    depth = ShiftedDepth(anchor->depth, after.empty() ? -attached : attached);
    position[0] = x;
    position[1] = y;
    // Unlike BindToPictureLayer, the record is only attached, not marked used, and its place is
    // not taken.
    anchor->attachedLayers.push_back(owner);
    mouseVisible = false;
    disabled = true;
    return true;
}

bool QstParticlesLayerData::IsNamed(const std::string& first, const std::string&)
{
    return first == matchName;
}

} // namespace Tandry
