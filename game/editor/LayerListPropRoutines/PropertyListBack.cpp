/*
 * Forwards drawing and the mouse to the tree's root; when the root takes no press or move, the
 * list's owner hears a null layer.
 */
#include "game/editor/LayerListPropRoutines/PropertyListBack.h"

#include "game/editor/LayerListProp.h"
#include "game/editor/LayerListPropRoutines/Group.h"

namespace Tandry::LayerListPropRoutines {

PropertyListBack::PropertyListBack(LayerListProp* listOwner, Group* treeRoot) : root(treeRoot), owner(listOwner) {}

void PropertyListBack::Draw(Graphics* g)
{
    root->Draw(g);
}

void PropertyListBack::MouseLeave()
{
    // Leaving the widget clears the hover highlight, the same as a move over no row.
    owner->OnLayerHovered(nullptr);
}

void PropertyListBack::MouseMove(int mouseX, int mouseY)
{
    if (!root->MouseMove(mouseX, mouseY))
        owner->OnLayerHovered(nullptr);
}

void PropertyListBack::MouseDown(int mouseX, int mouseY, int button, int clickCount)
{
    if (!root->MouseDown(mouseX, mouseY, button, clickCount))
        owner->OnLayerClicked(nullptr);
}

} // namespace Tandry::LayerListPropRoutines
