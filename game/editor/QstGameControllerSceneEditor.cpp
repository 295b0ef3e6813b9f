/*
 * Keeps the scene editor's one level controller in a holder made on demand, and empties it without
 * saving. Scenes are dropped before pools, and a scene still current is first released through the
 * common controller.
 */
#include "game/editor/QstGameControllerSceneEditor.h"

#include "game/quest/pool/QstPoolData.h"

#include <memory>

namespace Tandry {

QstGameControllerSceneEditor* gSceneEditorController = nullptr;

namespace {

std::unique_ptr<QstGameControllerSceneEditor>& EditorControllerHolder()
{
    // The common controller's holder is made first, so it goes after ours
    // at exit: the controller left then still leaves the common one's lists.
    FindGameControllerCommon();
    static std::unique_ptr<QstGameControllerSceneEditor> instance;
    return instance;
}

} // namespace

QstGameControllerSceneEditor::~QstGameControllerSceneEditor()
{
    DeleteScenesThenPools();
}

void QstGameControllerSceneEditor::ClearAll()
{
    DeleteScenesThenPools();
}

void QstGameControllerSceneEditor::StoreAll() {}

void QstGameControllerSceneEditor::DeleteScenesThenPools()
{
    if (mCurrent != nullptr) {
        if (GameControllerCommon* common = FindGameControllerCommon())
            common->ReleaseCurrent();
        // mCurrent is cleared even when no common controller is found.
        mCurrent = nullptr;
    }
    for (auto& [sceneName, scene] : mLevels)
        scene.reset();
    mLevels.clear();
    for (auto& [poolName, pool] : pools) {
        // Null entries are skipped, and the map is cleared afterwards, so no pool is deleted
        // twice.
        if (pool != nullptr)
            QstPoolData::Delete(pool);
    }
    pools.clear();
}

QstGameControllerSceneEditor* GetQstGameControllerSceneEditor()
{
    std::unique_ptr<QstGameControllerSceneEditor>& instance = EditorControllerHolder();
    if (instance == nullptr)
        instance = std::make_unique<QstGameControllerSceneEditor>();
    // The global is set on every call, so it follows a controller made anew after a reset.
    gSceneEditorController = instance.get();
    return instance.get();
}

void ResetQstGameControllerSceneEditor()
{
    EditorControllerHolder().reset();
    gSceneEditorController = nullptr;
}

} // namespace Tandry
