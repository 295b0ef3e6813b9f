// One row of a property panel: a caption on the left and one inner property
// on the right, both centred on the row's height. The captioned number
// fields, check boxes and colour channels are such rows.
#pragma once

#include "game/editor/PropertyBase.h"

#include <string>

namespace Tandry {

class TextProp;

class LabeledProp : public PropertyBase {
public:
    // The inner property may be null; an owner that sets it later adds it
    // with AddChild before anything is placed.
    LabeledProp(const std::wstring& captionText, PropertyBase* innerProperty, bool keepWidth);

    void LayoutFrom(PropertyBase* from) override;
    void Place(int newX, int newY, int newWidth) override;
    void UpdateHeight() override;

    TextProp* caption;
    PropertyBase* inner = nullptr;
    // The caption's share of the row; 0 means one half.
    float captionFraction = 0.0f;
    // Not 0: the caption's width, or the inner property's when innerFixed.
    int fixedWidth = 0;
    int captionWidth = 0;
    // False: the caption narrows to its widest line.
    bool keepCaptionWidth;
    bool innerFixed = false;
};

} // namespace Tandry
