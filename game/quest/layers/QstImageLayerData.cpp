/*
 * Editor panel and naming for still-picture data. The panel shows the picture layer's name, the
 * base rows, and a list of the current scene's picture layers. The pool icon is written from the
 * loaded picture. Two setters fill in the folder and name, and one of them also applies the name
 * rule.
 */
#include "game/quest/layers/QstImageLayerData.h"

#include "game/editor/LayerListProp.h"
#include "game/editor/QstGameControllerSceneEditor.h"
#include "game/editor/TextProp.h"
#include "game/quest/layers/QstLayerPicture.h"
#include "game/quest/xml/QstScenePicture.h"
#include "game/quest/xml/XmlElement.h"
#include "graphics/display/DDImage.h"
#include "util/StringUtils.h"

namespace Tandry {

void QstImageLayerData::BuildProperties(PropertyBase* panel, std::wstring& caption)
{
    panel->AddChild(new TextProp(WidenString(name)));
    QstLayerData::BuildProperties(panel, caption);
    auto* list = new LayerListProp(LayerListProp::Call(this, &QstImageLayerData::OnLayerChosen),
                                   LayerListProp::Call(this, &QstImageLayerData::OnLayerShownChanged),
                                   LayerListProp::Call());
    // Outside the scene editor, or without a current level, the list stays empty.
    if (gSceneEditorController != nullptr) {
        if (QstSceneEditor* scene = gSceneEditorController->GetCurrentLevel()) {
            // Depths repeat where layers share a layer number; the place in
            // the record list, which keeps the scene's order, is one per layer.
            int order = 0;
            // Example: three records get orders 1, 2 and 3 in the picture's order.
            for (const PsdLayerInfo& record : scene->GetPicture().layers)
                list->AddLayer(WidenString(record.name), ++order);
        }
    }
    panel->AddChild(list);
}

std::string QstImageLayerData::GetPoolIconPath(int& iconWidth, int& iconHeight)
{
    EnsureLoaded();
    if (image == nullptr)
        return std::string();
    return WritePoolIcon(*image, folder + name, iconWidth, iconHeight);
}

void QstImageLayerData::SetNames(const std::string& pictureFolder, const std::string& layerName)
{
    SetFolderAndName(pictureFolder, layerName);
    // The rule runs after the fields are set, so it sees the data with its name in place.
    ApplyNameRule(layerName);
}

void QstImageLayerData::SetFolderAndName(const std::string& pictureFolder, const std::string& layerName)
{
    folder = pictureFolder;
    name = layerName;
}

} // namespace Tandry
