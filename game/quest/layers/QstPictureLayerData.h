// The data of a layer cut from the scene picture: the picture's folder, the
// picture layer's name and its picture, read from the folder when the layer
// loads. Image layers draw the picture; text layers take their box and hit
// area from it.
#pragma once

#include "game/quest/layers/QstLayerData.h"

#include <string>

namespace Tandry {

class DDImage;

class QstPictureLayerData : public QstLayerData {
public:
    ~QstPictureLayerData() override;

    // Folder, common attributes, "image", bound to that picture layer.
    bool Load(XmlElement& element, QstScenePicture& picture, float position[2], QstFieldLayer* owner) override;
    void LoadResources() override;
    void FreeResources() override;
    // The picture-layer name begins with the mask (second).
    bool IsNamed(const std::string& first, const std::string& second) override;
    const std::string& GetName() override { return name; }

    std::string folder;
    std::string name;
    // Null until loaded, or when the picture could not be read.
    DDImage* image = nullptr;
};

} // namespace Tandry
