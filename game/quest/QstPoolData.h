// The inventory pool of a quest scene: the items the player holds and the
// item in the hand. The close-up field asks it what is held and ends drags.
// TODO: the slots, their layout and drawing, scrolling, the drag and flight
// pictures, the mouse handling, saving and loading, the tooltip, pick-up and
// tutorial calls, and the tutorial step back when a drag ends unused, come
// with the inventory pool's own work.
#pragma once

#include <string>
#include <vector>

namespace Tandry {

class QstItem;

class QstPoolData {
public:
    // An empty pool.
    // TODO: the slide distance, hide phase, idle times and scales of a new pool.
    QstPoolData();
    // Frees the pool.
    // TODO: destroy the places first once the pool has them.
    static void Delete(QstPoolData* pool);
    // The saved content; empty for an empty pool.
    // TODO: the printed "Pool" document of the places.
    std::string Save() const;
    // TODO: read the "PoolPlace" children of a "Pool" document into the slots.
    void Load(const std::string& text);

    // The item in the hand, or null.
    // TODO: the item of the drag picture once drags are pictures.
    QstItem* GetDraggedItem() const { return draggedItem; }
    // The drag ends: the hand is emptied.
    // TODO: release the drag picture, and step the tutorial back when not dropped.
    void EndDrag(bool dropped);
    // Whether the item is one of the pool's entries.
    // TODO: search the slots once the pool has them.
    bool HasItem(const QstItem* item) const;

    QstItem* draggedItem = nullptr;
    std::vector<QstItem*> items;
};

} // namespace Tandry
