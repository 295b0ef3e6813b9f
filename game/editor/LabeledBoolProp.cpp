/*
 * Routes every click on a captioned row to its check box.
 */
#include "game/editor/LabeledBoolProp.h"

#include "game/editor/BoolProp.h"
#include "game/editor/TextProp.h"
#include "widgets/Checkbox.h"

namespace Tandry {

LabeledBoolProp::LabeledBoolProp(const std::wstring& captionText, bool* boundVariable)
    : LabeledProp(captionText, nullptr, false), boolProp(new BoolProp(boundVariable))
{
    // The box gets a fixed 20 pixels and the caption, never narrowed, the rest of the row.
    innerFixed = true;
    keepCaptionWidth = true;
    fixedWidth = 20;
    inner = boolProp;
    AddChild(boolProp);
    // So that clicks on the caption reach this row.
    caption->mouseVisible = false;
    handCursor = true;
}

void LabeledBoolProp::MouseDown(int mouseX, int mouseY, int button, int clickCount)
{
    boolProp->checkbox->MouseDown(mouseX, mouseY, button, clickCount);
}

} // namespace Tandry
