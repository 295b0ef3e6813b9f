/*
 * Centres a widget in a reference's height, in the coordinates of the widget's parent.
 */
#include "game/editor/CentreVertically.h"

#include "widgets/Widget.h"

namespace Tandry {

void CentreVertically(Widget* widget, Widget* reference, int offset)
{
    const int referenceY = widget->parent == reference ? 0 : reference->y;
    // A reference 40 high, a widget 20 high and offset 1 give reference y + 11.
    const int newY = referenceY + (reference->height - widget->height) / 2 + offset;
    widget->Resize(widget->x, newY, widget->width, widget->height);
}

} // namespace Tandry
