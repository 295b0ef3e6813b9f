#include "game/quest/layers/QstTextLayerData.h"

#include "game/app/GameApp.h"
#include "game/app/GlobalResources.h"
#include "game/app/ShellConstants.h"
#include "game/quest/layers/QstLayerBinding.h"
#include "game/quest/layers/QstLayerPicture.h"
#include "game/quest/xml/QstScenePicture.h"
#include "game/quest/xml/XmlElement.h"
#include "graphics/display/DDImage.h"
#include "resources/ini/LangTable.h"
#include "resources/manager/ResourceManager.h"

namespace Tandry {

namespace {

// -1, 0 or 1 for the written alignment; 2 for a word that is none.
int ReadAlign(const std::string& value)
{
    if (value.empty() || value == "-1" || value == "left")
        return -1;
    if (value == "0" || value == "center")
        return 0;
    if (value == "1" || value == "right")
        return 1;
    return 2;
}

Font* FindFont(const std::string& id)
{
    if (id.empty())
        return FONT_TEXT;
    if (gGameApp == nullptr || gGameApp->mResourceManager == nullptr)
        return nullptr;
    return gGameApp->mResourceManager->GetFont(id);
}

} // namespace

QstTextLayerData::QstTextLayerData()
{
    color = UiDarkColor;
}

QstTextLayerData::~QstTextLayerData()
{
    FreeIfLoaded();
}

bool QstTextLayerData::Load(XmlElement& element, QstScenePicture& picture, float position[2], QstFieldLayer* owner)
{
    folder = picture.folder;
    QstLayerData::Load(element, picture, position, owner);
    if (!BindImageAttribute(element, picture, *this, name, position, owner))
        return false;
    std::string textTag;
    if (!element.ReadStringAttribute("text_tag", textTag))
        return false;
    text = GetLangString(textTag, GetLangTable(), L"TextLayers");
    const std::string fontId = element.GetStringAttribute("font", "");
    font = FindFont(fontId);
    if (!fontId.empty() && font == nullptr)
        return element.ReportError("Font \"" + fontId + "\" not found");
    color = element.GetColorAttribute(UiDarkColor);
    align = ReadAlign(element.GetStringAttribute("align", "-1"));
    if (align == 2)
        return element.ReportError("Attribute \"align\" have wrong value");
    return true;
}

void QstTextLayerData::LoadResources()
{
    image = LoadSizedLayerPicture(*this, folder + name);
}

void QstTextLayerData::FreeResources()
{
    delete image;
    image = nullptr;
}

bool QstTextLayerData::IsNamed(const std::string&, const std::string& second)
{
    return name.compare(0, second.size(), second) == 0;
}

} // namespace Tandry
