/*
 * Holds the part common to all layer data. Load reads the colour, mouse visibility, disabled, fade
 * time and force-load flags from the element, and each read keeps the current value as its
 * default. EnsureLoaded and Unload guard LoadResources and FreeResources with the loaded flag, so
 * repeated calls do nothing until the state flips.
 */
#include "game/quest/layers/QstLayerData.h"

#include "game/editor/ColorProp.h"
#include "game/editor/LabeledBoolProp.h"
#include "game/editor/LabeledProp.h"
#include "game/editor/TextProp.h"
#include "game/quest/xml/XmlElement.h"
#include "util/Format.h"

#include <limits>

namespace Tandry {

void QstLayerData::BuildProperties(PropertyBase* panel, std::wstring&)
{
    panel->AddChild(
        new LabeledProp(L"Width", new TextProp(FormatWString(L"%g", static_cast<double>(width))), false));
    panel->AddChild(
        new LabeledProp(L"Height", new TextProp(FormatWString(L"%g", static_cast<double>(height))), false));
    panel->AddChild(new LabeledBoolProp(L"Disabled", &disabled));
    panel->AddChild(new LabeledBoolProp(L"Mouse visible", &mouseVisible));
    panel->AddChild(new ColorProp(L"Color", &color));
}

bool QstLayerData::Load(XmlElement& element, QstScenePicture&, float[2], QstFieldLayer*)
{
    color = element.GetColorAttribute(color);
    mouseVisible = element.GetBoolAttribute("mouse_visible", mouseVisible);
    disabled = element.GetBoolAttribute("disabled", disabled);
    // Only a present fade_time changes the rate; otherwise the default of 2 per second or an
    // earlier value stays. A fade_time of 0.5 gives 2, and 0.25 gives 4.
    if (element.HasAttribute("fade_time")) {
        const float fadeTime = element.GetFloatAttribute("fade_time", 0.0f);
        // A time that is not above 0 (negative ones included) switches at
        // once instead of fading away from the target for ever.
        fadeRate = fadeTime > 0.0f ? 1.0f / fadeTime : std::numeric_limits<float>::infinity();
    }
    if (element.HasAttribute("force_load"))
        forceLoad = true;
    return true;
}

std::string QstLayerData::GetPoolIconPath(int&, int&)
{
    return std::string();
}

void QstLayerData::EnsureLoaded()
{
    if (loaded)
        return;
    // The flag is set before LoadResources, so a nested EnsureLoaded returns at once instead of
    // loading twice.
    loaded = true;
    LoadResources();
}

void QstLayerData::Unload()
{
    if (!loaded)
        return;
    loaded = false;
    FreeResources();
}

void QstLayerData::LoadIfShown(bool visible)
{
    if (loadOnShow && shown && enabled && visible)
        EnsureLoaded();
}

void QstLayerData::ApplyNameRule(const std::string& name)
{
    // A name such as "sea_fx" loses mouse visibility. The slash test needs a character after the
    // last slash, so "dir/_x" is disabled while "dir/" is not.
    if (name.size() >= 3 && name.compare(name.size() - 3, 3, "_fx") == 0)
        mouseVisible = false;
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos && slash + 1 < name.size() && name[slash + 1] == '_')
        disabled = true;
}

void QstLayerData::FreeIfLoaded()
{
    Unload();
}

} // namespace Tandry
