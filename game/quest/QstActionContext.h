// What every action of a scene works with: its scene and the inventory pool
// the scene's items go to. One per scene, owned by the scene.
#pragma once

#include <string>

namespace Tandry {

class QstItem;
class QstPoolData;
class QstScene;

class QstActionContext {
public:
    explicit QstActionContext(QstScene* owningScene) : scene(owningScene) {}

    // "scene:item" names an item of another scene, a plain name one of this
    // scene; null when there is no such item.
    QstItem* FindItem(const std::string& name);
    // The pool the game board set; until then the controller's pool of the
    // scene's cluster.
    QstPoolData* GetPool();

    QstScene* scene = nullptr;
    QstPoolData* pool = nullptr;
};

} // namespace Tandry
