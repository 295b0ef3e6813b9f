// The data of a still picture cut from the scene picture: the picture layer
// it shows and the picture read from the scene's folder. Image and sea
// layers draw it; the field makes plain image layers of the picture layers
// that nothing else uses.
#pragma once

#include "game/quest/layers/QstPictureLayerData.h"

#include <string>

namespace Tandry {

class QstImageLayerData : public QstPictureLayerData {
public:
    // The picture layer's name, the base rows, then the list of the editor's
    // current scene's picture layers in their order.
    void BuildProperties(PropertyBase* panel, std::wstring& caption) override;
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
};

} // namespace Tandry
