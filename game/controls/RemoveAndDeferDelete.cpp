#include "game/controls/RemoveAndDeferDelete.h"

#include "app/TandryAppBase.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

namespace Tandry {

void RemoveAndDeferDelete(Widget* widget)
{
    if (widget == nullptr)
        return;
    WidgetManager* widgetManager = widget->manager;
    if (widget->parent != nullptr)
        widget->parent->RemoveWidget(widget);
    // What lay under the panel or backdrop is now under the pointer: a
    // button there lights at once, not at the next move of the mouse.
    if (widgetManager != nullptr && widget->manager == nullptr)
        widgetManager->RecheckMouse();
    if (gApplication != nullptr)
        gApplication->DeferWidgetDelete(widget);
}

} // namespace Tandry
