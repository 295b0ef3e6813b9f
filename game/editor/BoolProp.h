// A 20 x 20 check box in a property panel, bound to a bool variable; showing
// a changed variable never writes it back.
#pragma once

#include "game/editor/PropertyBase.h"
#include "game/editor/ValEditorBase.h"
#include "widgets/CheckboxListener.h"

namespace Tandry {

class Checkbox;

class BoolProp : public ValEditorBase<bool, PropertyBase>, public CheckboxListener {
public:
    explicit BoolProp(bool* boundVariable);
    ~BoolProp() override;

    void Place(int newX, int newY, int newWidth) override;
    void ShowValue() override;
    void CheckboxChecked(int id, bool state) override;

    Checkbox* checkbox;
    // Else the box sits at the left margin.
    bool boxAtRight = true;
};

} // namespace Tandry
