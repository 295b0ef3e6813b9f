/*
 * Draws one layer row and answers hits on it: a point inside the row's rectangle is taken,
 * reported to the listener when there is one, and answered with true or this row. Any other point
 * gets false or null and is left for the caller.
 */
#include "game/editor/LayerListPropRoutines/Layer.h"

#include "game/app/GlobalResources.h"
#include "game/editor/EditorColors.h"
#include "game/editor/LayerListPropRoutines/LayerListener.h"
#include "graphics/context/Font.h"
#include "graphics/context/Graphics.h"

namespace Tandry::LayerListPropRoutines {

Layer::Layer(Group* parentGroup, LayerListener* layerListener, const std::wstring& layerFullName,
             const std::wstring& layerName, int sortOrder)
    : Elem(parentGroup, layerListener, sortOrder), name(layerName), fullName(layerFullName), listener(layerListener)
{
}

int Layer::Arrange()
{
    return RowHeight();
}

void Layer::Draw(Graphics* g)
{
    if (selected) {
        g->SetColor(kEditorSelection);
        g->FillRect(x, y, width, height);
    }
    g->SetFont(FONT_CORBEL);
    g->SetColor(hovered ? kEditorHoverGrey : Color::Black);
    // The baseline sits one ascent below the row's top, so the name hangs from y; with no font
    // loaded the baseline is y itself.
    g->DrawString(name, x, y + (FONT_CORBEL != nullptr ? FONT_CORBEL->GetAscent() : 0));
}

Elem* Layer::ElementAt(int pointX, int pointY)
{
    return Contains(pointX, pointY) ? this : nullptr;
}

bool Layer::MouseDown(int pointX, int pointY, int, int)
{
    if (!Contains(pointX, pointY))
        return false;
    if (listener != nullptr)
        listener->OnLayerClicked(this);
    return true;
}

bool Layer::MouseMove(int pointX, int pointY)
{
    if (!Contains(pointX, pointY))
        return false;
    if (listener != nullptr)
        listener->OnLayerHovered(this);
    return true;
}

} // namespace Tandry::LayerListPropRoutines
