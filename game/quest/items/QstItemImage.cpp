/*
 * Clones the layers of one state of an item so they can be drawn away from the item's field, each
 * shifted so that the state's bounding-box corner lies at (0, 0). SetState rebuilds the copies and
 * the size. SetSize and UpdateBounds change the width and height, and can move the offset to keep
 * the centre in place. Draw places every copy relative to the given point.
 */
#include "game/quest/items/QstItemImage.h"

#include "game/quest/field/QstFieldItemLayer.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/layers/QstLayer.h"
#include "game/quest/layers/QstLayerData.h"
#include "graphics/types/Transform.h"

namespace Tandry {

QstItemImage::QstItemImage(QstItem* shownItem, const std::string& stateName) : item(shownItem)
{
    SetState(stateName, false);
}

QstItemImage::~QstItemImage()
{
    DeleteCopies();
}

void QstItemImage::SetState(const std::string& stateName, bool keepCentre)
{
    DeleteCopies();
    // An unknown name leaves no copies and a null state, and SetSize and UpdateBounds then do
    // nothing.
    state = item->FindState(stateName);
    if (state == nullptr)
        return;
    // Taken before the pictures load, so a state whose pictures were not
    // loaded yet has sizes of 0 until UpdateBounds.
    const FloatRect bounds = state->GetBounds();
    for (QstFieldItemLayer* itemLayer : state->layers) {
        QstLayer* layer = itemLayer->layer;
        layer->data->EnsureLoaded();
        QstLayer* copy = layer->Clone();
        float dx = 0.0f;
        float dy = 0.0f;
        itemLayer->GetDisplacement(dx, dy);
        // For example, a layer at (120, 40) with displacement (5, 0) in bounds cornered at (100,
        // 30) gives a copy at (25, 10).
        copy->x = layer->x + dx - bounds.x;
        copy->y = layer->y + dy - bounds.y;
        copies.push_back(copy);
    }
    SetSize(bounds, keepCentre);
}

void QstItemImage::SetSize(const FloatRect& rect, bool keepCentre)
{
    if (state == nullptr)
        return;
    if (keepCentre) {
        // Growing the width from 40 to 60 moves offsetX by 10, so the centre stays where it was.
        offsetX += (rect.width - width) * 0.5f;
        offsetY += (rect.height - height) * 0.5f;
    }
    width = rect.width;
    height = rect.height;
}

void QstItemImage::UpdateBounds()
{
    if (state != nullptr)
        SetSize(state->GetBounds(), true);
}

void QstItemImage::Draw(Graphics* g, float x, float y, float scale) const
{
    for (QstLayer* copy : copies) {
        Transform placement;
        placement.Scale(scale, scale);
        placement.Translate(x + copy->x + copy->data->width * 0.5f, y + copy->y + copy->data->height * 0.5f);
        copy->DrawLayer(g, placement, nullptr);
    }
}

void QstItemImage::DeleteCopies()
{
    for (QstLayer* copy : copies)
        delete copy;
    copies.clear();
}

} // namespace Tandry
