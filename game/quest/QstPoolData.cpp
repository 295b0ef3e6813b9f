#include "game/quest/QstPoolData.h"

#include <algorithm>

namespace Tandry {

void QstPoolData::EndDrag(bool /*dropped*/)
{
    draggedItem = nullptr;
}

bool QstPoolData::HasItem(const QstItem* item) const
{
    return item != nullptr && std::find(items.begin(), items.end(), item) != items.end();
}

} // namespace Tandry
