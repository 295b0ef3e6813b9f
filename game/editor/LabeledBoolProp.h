// A captioned check box: the whole row, caption included, is one click target
// under the hand cursor, and every click toggles the box.
#pragma once

#include "game/editor/LabeledProp.h"

#include <string>

namespace Tandry {

class BoolProp;

class LabeledBoolProp : public LabeledProp {
public:
    LabeledBoolProp(const std::wstring& captionText, bool* boundVariable);

    using Widget::MouseDown;
    // Passed to the check box.
    void MouseDown(int mouseX, int mouseY, int button, int clickCount) override;

    // The inner property, owned as a child.
    BoolProp* boolProp;
};

} // namespace Tandry
