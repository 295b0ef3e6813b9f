/*
 * Resolves item names and the inventory pool for the actions of one scene.
 */
#include "game/quest/QstActionContext.h"

#include "game/quest/QstGameControllerScene.h"
#include "game/quest/QstScene.h"

namespace Tandry {

QstItem* QstActionContext::FindItem(const std::string& name)
{
    return QstScene::FindItemByPath(name, scene);
}

QstPoolData* QstActionContext::GetPool()
{
    // The pool is fetched once and then cached; it stays null when there is no scene.
    if (pool == nullptr && scene != nullptr)
        pool = GetQstGameControllerScene().GetPool(scene->GetClusterName());
    return pool;
}

} // namespace Tandry
