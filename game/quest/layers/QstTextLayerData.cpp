/*
 * Loads a text layer from its XML element on top of the picture layer's own load, which must
 * succeed first. It then reads the text from the language table, the font, the colour and the
 * alignment, in that order, and any failure stops the load with false.
 */
#include "game/quest/layers/QstTextLayerData.h"

#include "game/app/GameApp.h"
#include "game/app/GlobalResources.h"
#include "game/app/ShellConstants.h"
#include "game/quest/xml/XmlElement.h"
#include "resources/ini/LangTable.h"
#include "resources/manager/ResourceManager.h"

namespace Tandry {

namespace {

// -1, 0 or 1 for the written alignment; 2 for a word that is none.
int ReadAlign(const std::string& value)
{
    // An empty value and the default "-1" both mean left, so an element without "align" loads
    // left-aligned.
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
    // No id gives the shared text font. A missing application or resource manager gives null,
    // which Load reports as a font not found.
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

bool QstTextLayerData::Load(XmlElement& element, QstScenePicture& picture, float position[2], QstFieldLayer* owner)
{
    if (!QstPictureLayerData::Load(element, picture, position, owner))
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
    // A value such as "middle" fails the load after text, font and colour are already set.
    if (align == 2)
        return element.ReportError("Attribute \"align\" have wrong value");
    return true;
}

} // namespace Tandry
