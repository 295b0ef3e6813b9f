// Moves a widget to the vertical middle of a reference widget, shifted by an
// offset; the captioned rows of the property panels centre their parts so.
#pragma once

namespace Tandry {

class Widget;

// The reference's own y counts as 0 when it is the widget's parent.
void CentreVertically(Widget* widget, Widget* reference, int offset);

} // namespace Tandry
