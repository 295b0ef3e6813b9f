/*
 * Wraps a Checkbox as a bool property. The box reports to this object, CheckboxChecked stores the
 * new state through SetValue, and ShowValue sets the box from the value.
 */
#include "game/editor/BoolProp.h"

#include "widgets/Checkbox.h"

namespace Tandry {

BoolProp::BoolProp(bool* boundVariable)
    : ValEditorBase<bool, PropertyBase>(boundVariable), checkbox(new Checkbox(this))
{
    SetMargins(0, 20, 0, 0);
    checkbox->checked = value;
    AddWidget(checkbox);
}

BoolProp::~BoolProp()
{
    // Removed before it is deleted, so the property keeps no freed child.
    RemoveWidget(checkbox);
    delete checkbox;
}

void BoolProp::Place(int newX, int newY, int newWidth)
{
    PropertyBase::Place(newX, newY, newWidth);
    checkbox->Resize(boxAtRight ? width - rightMargin - 20 : leftMargin, 0, 20, 20);
}

void BoolProp::ShowValue()
{
    checkbox->SetChecked(value, false);
}

void BoolProp::CheckboxChecked(int /*id*/, bool state)
{
    SetValue(state);
}

} // namespace Tandry
