#include "game/quest/QstActionContext.h"

#include "game/quest/QstScene.h"

namespace Tandry {

QstItem* QstActionContext::FindItem(const std::string& name)
{
    return QstScene::FindItemByPath(name, scene);
}

QstPoolData* QstActionContext::GetPool()
{
    // TODO: while null, take the scene controller's pool of the scene's
    // cluster (QstGameControllerScene::GetPool of QstScene::GetClusterName).
    return pool;
}

} // namespace Tandry
