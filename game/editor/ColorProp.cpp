/*
 * Edits a bound Color with four sliders from 0 to 255, one per channel, and a packed number field,
 * and draws a swatch in the header. Every edit, from a slider or from the packed field, writes the
 * bound colour first. UpdateEditors then shows the colour again in all five editors, so they stay
 * in step. Place must run before Draw, because it sets the swatch's rectangle.
 */
#include "game/editor/ColorProp.h"

#include "game/editor/EditorColors.h"
#include "game/editor/LabeledProp.h"
#include "game/editor/SliderProp.h"
#include "graphics/context/Graphics.h"

#include <cmath>

namespace Tandry {

ColorProp::ColorProp(const std::wstring& captionText, Color* boundColor)
    : PropertyBlock(captionText, true, false), color(boundColor)
{
    // Room in the header for the swatch.
    captionBottomInset *= 2;
    // The swatch uses the caption's top inset as it stands before that inset is doubled below. The
    // caption's right edge moves in by that inset plus the swatch's 30 pixels.
    swatchInset = captionTopInset;
    captionRightInset += swatchInset + 30;
    captionTopInset *= 2;
    spacing /= 2;
    redSlider = AddChannel(L"R", &ColorProp::OnRed);
    greenSlider = AddChannel(L"G", &ColorProp::OnGreen);
    blueSlider = AddChannel(L"B", &ColorProp::OnBlue);
    alphaSlider = AddChannel(L"A", &ColorProp::OnAlpha);
    // The packed field reports through OnPacked, which splits the number into the four channels.
    packedEdit = new NumProp<uint32_t, 1>(NumProp<uint32_t, 1>::Callback(this, &ColorProp::OnPacked));
    AddChild(packedEdit);
    // Shows the bound colour at once, before any edit.
    UpdateEditors();
}

SliderProp* ColorProp::AddChannel(const wchar_t* letter, void (ColorProp::*onChannel)(float))
{
    auto* slider = new SliderProp(0.0f, SliderProp::Callback(this, onChannel), 0.0f, 255.0f);
    // Each slider sits in a row captioned with its letter; the slider pointer is kept so its value
    // can be shown.
    AddChild(new LabeledProp(letter, slider, false));
    return slider;
}

void ColorProp::UpdateEditors()
{
    // Each read as it stands: a slider that clamps its channel writes it back
    // before the next one is shown.
    redSlider->SetShownValue(static_cast<float>(color->red));
    greenSlider->SetShownValue(static_cast<float>(color->green));
    blueSlider->SetShownValue(static_cast<float>(color->blue));
    alphaSlider->SetShownValue(static_cast<float>(color->alpha));
    packedEdit->SetShownValue(color->Packed());
}

void ColorProp::SetChannel(int32_t& channel, float entered)
{
    // Truncated as a double first, so no float is converted out of the int range.
    const double truncated = std::trunc(static_cast<double>(entered));
    // An entry of 127.9 gives 127 and 300 gives 255. An entry of −5 gives 0, and so does NaN,
    // which fails both tests.
    channel = truncated >= 255.0 ? 255 : truncated > 0.0 ? static_cast<int32_t>(truncated) : 0;
    UpdateEditors();
}

void ColorProp::OnRed(float channel)
{
    SetChannel(color->red, channel);
}

void ColorProp::OnGreen(float channel)
{
    SetChannel(color->green, channel);
}

void ColorProp::OnBlue(float channel)
{
    SetChannel(color->blue, channel);
}

void ColorProp::OnAlpha(float channel)
{
    SetChannel(color->alpha, channel);
}

void ColorProp::OnPacked(uint32_t packed)
{
    // Alpha is the top byte, then red, green and blue: 0x80FF0000 gives alpha 128, red 255, green
    // 0 and blue 0.
    color->red = static_cast<int32_t>((packed >> 16) & 255);
    color->green = static_cast<int32_t>((packed >> 8) & 255);
    color->blue = static_cast<int32_t>(packed & 255);
    color->alpha = static_cast<int32_t>(packed >> 24);
    UpdateEditors();
}

void ColorProp::Place(int newX, int newY, int newWidth)
{
    PropertyBlock::Place(newX, newY, newWidth);
    // The swatch is 30 wide at the right, inset by swatchInset at the top and right, and as tall
    // as the header less that inset above and below.
    swatch = Rect(width - swatchInset - 30, swatchInset, 30, headerHeight - 2 * swatchInset);
}

void ColorProp::Draw(Graphics* g)
{
    PropertyBlock::Draw(g);
    // The left two thirds show the colour opaque. The right third lays the colour over a white
    // upper half and a black lower half so its alpha shows: at width 30, a is 20 and that part is
    // 10 wide.
    const int a = 2 * swatch.width / 3;
    const int b = swatch.height / 2;
    g->SetColor(Color::White);
    g->FillRect(swatch.x + a, swatch.y, swatch.width - a, b);
    g->SetColor(Color::Black);
    g->FillRect(swatch.x + a, swatch.y + b, swatch.width - a, swatch.height - b);
    g->SetColor(*color);
    g->FillRect(swatch.x + a, swatch.y, swatch.width - a, swatch.height);
    g->SetColor(Color(color->red, color->green, color->blue, 255));
    g->FillRect(swatch.x, swatch.y, a, swatch.height);
    // The grey outline goes last, over both parts.
    g->SetColor(kEditorSwatchGrey);
    g->DrawRect(swatch);
}

} // namespace Tandry
