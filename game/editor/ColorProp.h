// The colour editor of a property panel: a block, collapsed at first, whose
// header carries a swatch of the bound colour, with a slider per channel
// ("R", "G", "B", "A", 0 to 255) and a packed 0xAARRGGBB field. The sliders
// and the field show what they last showed until one of them is used; the
// swatch shows the colour as it is at each draw.
#pragma once

#include "game/editor/NumProp.h"
#include "game/editor/PropertyBlock.h"
#include "graphics/types/Color.h"
#include "graphics/types/Rect.h"

#include <cstdint>
#include <string>

namespace Tandry {

class SliderProp;

class ColorProp : public PropertyBlock {
public:
    // The colour must outlive the block.
    ColorProp(const std::wstring& captionText, Color* boundColor);

    void Draw(Graphics* g) override;
    void Place(int newX, int newY, int newWidth) override;

    // Pushes the colour into the four sliders and the packed field.
    void UpdateEditors();
    // Truncated, clamped to 0..255.
    void OnRed(float channel);
    void OnGreen(float channel);
    void OnBlue(float channel);
    void OnAlpha(float channel);
    void OnPacked(uint32_t packed);

    Color* color;
    // In the block's own coordinates.
    Rect swatch;
    int swatchInset;
    SliderProp* redSlider;
    SliderProp* greenSlider;
    SliderProp* blueSlider;
    SliderProp* alphaSlider;
    NumProp<uint32_t, 1>* packedEdit;

private:
    SliderProp* AddChannel(const wchar_t* letter, void (ColorProp::*onChannel)(float));
    void SetChannel(int32_t& channel, float entered);
};

} // namespace Tandry
