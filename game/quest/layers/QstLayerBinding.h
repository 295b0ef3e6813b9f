// How a layer takes over a picture layer of its scene: the drawing order
// from the record's depth and the field layers already attached to it, the
// record's place, and the record marked as used with the new field layer
// attached. The image, sea, text and animation data bind this way; particle
// data place themselves relative to a record with the same depth rule.
#pragma once

#include <string>

namespace Tandry {

class QstFieldLayer;
class QstLayerData;
class XmlElement;
struct PsdLayerInfo;
struct QstScenePicture;

void BindToPictureLayer(PsdLayerInfo& record, QstLayerData& data, float position[2], QstFieldLayer* owner);

// Reads the required "image" into name and binds the data to the first
// picture layer of that name; reports a missing one
// ("Image \"<folder><name>\"not found in psd") and answers false.
bool BindImageAttribute(XmlElement& element, QstScenePicture& picture, QstLayerData& data, std::string& name,
                        float position[2], QstFieldLayer* owner);

// base + offset, held at the int range.
int ShiftedDepth(int base, long long offset);

} // namespace Tandry
