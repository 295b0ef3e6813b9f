// An item drawn outside its scene in one state: the inventory places, the
// dragged item and the flying item. Its layers are copies of the state's,
// placed with the state's bounding box's corner at (0, 0); the copies share
// the state's data and pictures.
#pragma once

#include "graphics/context/Font.h"

#include <string>
#include <vector>

namespace Tandry {

class Graphics;
class QstItem;
class QstItemState;
class QstLayer;

class QstItemImage {
public:
    QstItemImage(QstItem* shownItem, const std::string& stateName);
    QstItemImage(const QstItemImage&) = delete;
    QstItemImage& operator=(const QstItemImage&) = delete;
    // Deletes the copies, never the data they share.
    ~QstItemImage();

    // Copies the layers of the state ("" for the current one).
    void SetState(const std::string& stateName, bool keepCentre);
    // With keep centre the offset moves by half the change of size.
    void SetSize(const FloatRect& rect, bool keepCentre);
    // The state's bounds as they are now, once its pictures are loaded.
    void UpdateBounds();
    // Every copy with the picture's corner at (x, y), each scaled about its
    // own centre, in the context's colour.
    void Draw(Graphics* g, float x, float y, float scale) const;

    QstItem* item = nullptr;
    // Null when the item has no such state.
    QstItemState* state = nullptr;
    std::vector<QstLayer*> copies;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

private:
    void DeleteCopies();
};

} // namespace Tandry
