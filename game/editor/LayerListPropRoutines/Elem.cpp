/*
 * Gives the rows their common placement and half-open hit test; each row's height comes from its
 * own Arrange.
 */
#include "game/editor/LayerListPropRoutines/Elem.h"

#include "game/app/GlobalResources.h"
#include "graphics/context/Font.h"
#include "graphics/types/Rect.h"

namespace Tandry::LayerListPropRoutines {

Elem::Elem(Group* parentGroup, ElemListener* rowListener, int sortOrder)
    : parent(parentGroup), order(sortOrder), elemListener(rowListener)
{
}

void Elem::Place(int newX, int newY, int newWidth)
{
    x = newX;
    y = newY;
    width = newWidth;
    // Only after x, y and width are stored, since a group's Arrange places its children from them.
    height = Arrange();
}

bool Elem::Contains(int pointX, int pointY) const
{
    return Rect(x, y, width, height).Contains(pointX, pointY);
}

int RowHeight()
{
    return FONT_CORBEL != nullptr ? FONT_CORBEL->mHeight : 0;
}

} // namespace Tandry::LayerListPropRoutines
