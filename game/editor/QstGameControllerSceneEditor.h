// The level controller of the scene editor's copies of quest scenes: it
// creates and loads a scene by name on first use and keeps it until
// ClearAll, like every level controller, and holds the inventory pools of
// those scenes. Editor copies are loaded without the player's state, so it
// never writes them into the profile: ClearAll and its destructor delete
// scenes and pools without saving, and StoreAll saves nothing. One instance
// exists from start-up to exit; within the game nothing else uses it.
#pragma once

#include "game/editor/QstSceneEditor.h"
#include "game/profiles/GameControllerDer.h"

#include <map>
#include <string>

namespace Tandry {

class QstPoolData;

class QstGameControllerSceneEditor : public GameControllerDer<QstSceneEditor, GameControllerCommon, StoreAll> {
public:
    QstGameControllerSceneEditor() = default;
    // The scenes left, then the pools, without saving.
    ~QstGameControllerSceneEditor() override;

    // Releases a current scene still held, then deletes every scene and then
    // every pool, each in name order, saving nothing.
    void ClearAll() override;
    // Saves nothing: the player's saved scenes are not the editor's.
    void StoreAll() override;

    // Owned, deleted through QstPoolData::Delete.
    std::map<std::string, QstPoolData*> pools;

private:
    void DeleteScenesThenPools();
};

// The one controller, made on the first call.
QstGameControllerSceneEditor* GetQstGameControllerSceneEditor();
// Destroys it and clears gSceneEditorController. For tests.
void ResetQstGameControllerSceneEditor();

// Set by GetQstGameControllerSceneEditor; null until then.
extern QstGameControllerSceneEditor* gSceneEditorController;

} // namespace Tandry
