// The widget the layer list's tree is drawn on and that takes its mouse, in
// the tree's own coordinates; it scrolls inside the list's viewport. A press
// or a move that no row takes clears the selection or the hover highlight.
#pragma once

#include "widgets/Widget.h"

namespace Tandry {
class LayerListProp;
}

namespace Tandry::LayerListPropRoutines {

class Group;

class PropertyListBack : public Widget {
public:
    // Neither is owned.
    PropertyListBack(LayerListProp* listOwner, Group* treeRoot);

    void Draw(Graphics* g) override;
    void MouseLeave() override;
    void MouseMove(int mouseX, int mouseY) override;
    using Widget::MouseDown;
    void MouseDown(int mouseX, int mouseY, int button, int clickCount) override;

    Group* root;
    LayerListProp* owner;
};

} // namespace Tandry::LayerListPropRoutines
