// How a modal panel holds the keyboard focus: it takes it when it enters the
// tree, so that Escape reaches it, and on leaving gives it back to its parent
// when nobody else has taken it meanwhile.
#pragma once

namespace Tandry {

class Widget;
class WidgetManager;

void TakePanelFocus(Widget* panel, WidgetManager* widgetManager);
// After the manager has let the panel go.
void ReturnPanelFocus(Widget* panel, WidgetManager* widgetManager);

} // namespace Tandry
