/*
 * Each factory allocates a widget with new, fills it from named entries of the given layout and
 * hands it to the caller to add. The ScaleButton factories share MakeScaleButton, which sets both
 * pictures, the button font and one colour for the normal and the hovered label. They differ only
 * in id and label, and every label is looked up in the [Interface] section of the language table.
 * The slider factory hides its two layout entries and still builds a slider when either entry is
 * missing.
 */
#include "game/controls/GameButtonFactories.h"

#include "game/app/GlobalResources.h"
#include "game/app/ShellConstants.h"
#include "game/controls/ScaleButton.h"
#include "game/controls/ScaleSlider.h"
#include "game/controls/TGameButton.h"
#include "game/layouts/GuiLayout.h"
#include "graphics/display/DDImage.h"
#include "resources/ini/LangTable.h"

namespace Tandry {

namespace {

// The button with its two pictures from the layout, in the button font and
// the given label colour.
ScaleButton* MakeScaleButton(GuiLayout* layout, ButtonListener* listener, int id, const std::string& normalEntryName,
                             const std::string& overEntryName, const Color& labelColor)
{
    auto* button = new ScaleButton(id, listener);
    button->SetImages(layout->FindEntry(normalEntryName), layout->FindEntry(overEntryName));
    button->SetFont(FONT_BUTTON);
    // One colour for both states, so hovering changes only the picture and not the label.
    button->SetColor(ButtonWidget::kLabelColor, labelColor);
    button->SetColor(ButtonWidget::kLabelOverColor, labelColor);
    return button;
}

std::wstring InterfaceText(const std::string& key)
{
    return GetLangString(key, GetLangTable(), L"Interface");
}

} // namespace

TGameButton* CreateGameButton(GuiLayout* layout, int id, const std::string& normalEntryName,
                              const std::string& overEntryName, ButtonListener* listener, const std::wstring& label)
{
    // Only the pictures and the label are set, so the TGameButton keeps its own default font and
    // colours.
    auto* button = new TGameButton(id, listener);
    button->SetImages(layout->FindEntry(normalEntryName), layout->FindEntry(overEntryName));
    button->label = label;
    return button;
}

ScaleButton* CreateScaleButtonFromLayoutEx(GuiLayout* layout, ButtonListener* listener,
                                           const std::string& normalEntryName, const std::string& overEntryName)
{
    return MakeScaleButton(layout, listener, 0, normalEntryName, overEntryName, UiDarkColor);
}

ScaleButton* CreateLabelledScaleButtonEx(GuiLayout* layout, ButtonListener* listener, int id,
                                         const std::string& normalEntryName, const std::string& overEntryName,
                                         const std::string& labelKey)
{
    ScaleButton* button = MakeScaleButton(layout, listener, id, normalEntryName, overEntryName, UiDarkColor);
    button->label = InterfaceText(labelKey);
    return button;
}

ScaleButton* CreateColoredScaleButtonEx(GuiLayout* layout, ButtonListener* listener, int id,
                                        const std::string& normalEntryName, const std::string& overEntryName,
                                        const std::string& labelKey, const Color& labelColor)
{
    ScaleButton* button = MakeScaleButton(layout, listener, id, normalEntryName, overEntryName, labelColor);
    // The language table gives an empty key an empty text.
    button->label = InterfaceText(labelKey);
    return button;
}

ScaleSlider* CreateScaleSliderFromLayoutEx(GuiLayout* layout, SliderListener* listener, int id,
                                           const std::string& trackEntryName, const std::string& thumbEntryName)
{
    GuiLayoutEntry* track = layout->FindEntry(trackEntryName);
    GuiLayoutEntry* thumb = layout->FindEntry(thumbEntryName);
    // Hidden so the layout no longer draws the track and thumb pictures that are handed to the
    // slider below.
    if (track != nullptr)
        track->drawFlag = false;
    if (thumb != nullptr)
        thumb->drawFlag = false;
    // A missing entry gives a null picture, and a missing track puts the slider at (0, 0) with
    // size 0 by 0.
    MemoryImage* trackImage = track != nullptr ? track->image : nullptr;
    MemoryImage* thumbImage = thumb != nullptr ? thumb->image : nullptr;
    auto* slider = new ScaleSlider(trackImage, thumbImage, id, listener);
    slider->horizontal = true;
    // A track entry at (100, 40) with a 200 by 16 picture gives the slider the rectangle (100, 40,
    // 200, 16).
    slider->Resize(track != nullptr ? track->x : 0, track != nullptr ? track->y : 0,
                   trackImage != nullptr ? trackImage->mWidth : 0, trackImage != nullptr ? trackImage->mHeight : 0);
    return slider;
}

} // namespace Tandry
