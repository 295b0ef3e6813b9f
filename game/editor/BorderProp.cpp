/*
 * Frames one child property inside margins, drawing the fill and then the frame over the border's
 * whole rectangle.
 */
#include "game/editor/BorderProp.h"

#include "graphics/context/Graphics.h"

namespace Tandry {

BorderProp::BorderProp(PropertyBase* content, const Color& frame, const Color& fill)
    : frameColor(frame), fillColor(fill)
{
    SetMargins(4, 2, 4, 2);
    // The border itself takes no mouse input.
    mouseVisible = false;
    PropertyBase::AddChild(content);
}

void BorderProp::Draw(Graphics* g)
{
    if (fillColor.alpha != 0) {
        g->SetColor(fillColor);
        g->FillRect(0, 0, width, height);
    }
    if (frameColor.alpha != 0) {
        g->SetColor(frameColor);
        // Width − 1 and height − 1 keep the outline inside the widget.
        g->DrawRect(0, 0, width - 1, height - 1);
    }
}

} // namespace Tandry
