/*
 * Holds the items of an inventory pool and the item being dragged. Save yields empty text and Load
 * ignores its input.
 */
#include "game/quest/QstPoolData.h"

#include <algorithm>

namespace Tandry {

QstPoolData::QstPoolData() = default;

void QstPoolData::Delete(QstPoolData* pool)
{
    delete pool;
}

std::string QstPoolData::Save() const
{
    return std::string();
}

void QstPoolData::Load(const std::string&)
{
}

void QstPoolData::EndDrag(bool /*dropped*/)
{
    draggedItem = nullptr;
}

bool QstPoolData::HasItem(const QstItem* item) const
{
    // Null is never held; any other item is found by a linear search.
    return item != nullptr && std::find(items.begin(), items.end(), item) != items.end();
}

} // namespace Tandry
