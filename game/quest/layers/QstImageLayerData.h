// The data of a still picture cut from the scene picture: the picture layer
// it shows and the picture read from the scene's folder. Image and sea
// layers draw it; the field makes plain image layers of the picture layers
// that nothing else uses.
#pragma once

#include "game/quest/layers/QstLayerData.h"

#include <string>

namespace Tandry {

class DDImage;

class QstImageLayerData : public QstLayerData {
public:
    ~QstImageLayerData() override;

    // Folder, common attributes, "image", bound to that picture layer.
    bool Load(XmlElement& element, QstScenePicture& picture, float position[2], QstFieldLayer* owner) override;
    // The picture layer's name, the base rows, then the list of the editor's
    // current scene's picture layers in their order.
    void BuildProperties(PropertyBase* panel, std::wstring& caption) override;
    void LoadResources() override;
    void FreeResources() override;
    // The picture-layer name begins with the mask (second).
    bool IsNamed(const std::string& first, const std::string& second) override;
    const std::string& GetName() override { return name; }
    std::string GetPoolIconPath(int& width, int& height) override;

    // For a picture layer bound without an element: the name rule applies.
    void SetNames(const std::string& pictureFolder, const std::string& layerName);
    // For the state loader's own image and exit layers, which stay enabled
    // and mouse-visible whatever their names.
    void SetFolderAndName(const std::string& pictureFolder, const std::string& layerName);

    // The layer list's calls: choosing a layer or its visibility changes
    // nothing in the scene.
    void OnLayerChosen() {}
    void OnLayerShownChanged() {}

    std::string folder;
    std::string name;
    // Null until loaded, or when the picture could not be read.
    DDImage* image = nullptr;
};

} // namespace Tandry
