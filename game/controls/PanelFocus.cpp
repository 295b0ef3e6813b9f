#include "game/controls/PanelFocus.h"

#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

namespace Tandry {

void TakePanelFocus(Widget* panel, WidgetManager* widgetManager)
{
    widgetManager->SetFocus(panel);
}

void ReturnPanelFocus(Widget* panel, WidgetManager* widgetManager)
{
    // The manager has already taken the focus from the panel; the panel does
    // not take it from anyone else.
    if (widgetManager->focusWidget != nullptr)
        return;
    if (auto* parentWidget = dynamic_cast<Widget*>(panel->parent))
        widgetManager->SetFocus(parentWidget);
}

} // namespace Tandry
