/*
 * Splits "<scene>:<name>" references: the text before the first colon names the scene, and the
 * remainder is looked up as an item there.
 */
#include "game/quest/scene/SceneRefs.h"

#include "game/quest/scene/QstGameControllerScene.h"
#include "game/quest/scene/QstScene.h"

namespace Tandry {

QstItem* ResolveItemRef(const std::string& reference)
{
    std::string itemName = reference;
    QstScene* scene = SplitSceneRef(itemName);
    return scene != nullptr ? scene->FindItem(itemName) : nullptr;
}

QstScene* SplitSceneRef(std::string& reference)
{
    const size_t colon = reference.find(':');
    if (reference.empty() || colon == std::string::npos)
        return nullptr;
    QstScene* scene = GetQstGameControllerScene().GetSceneByName(reference.substr(0, colon));
    // The reference is cut even when the lookup gives null; for example, "hall:key" becomes "key".
    reference.erase(0, colon + 1);
    return scene;
}

} // namespace Tandry
