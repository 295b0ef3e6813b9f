// What a run on the sample's own scenes sets up globally and must put back:
// the scene counters it starts from, and the controllers, store, folders,
// resources and seams it leaves behind. Shared by the scene tests and the
// scene benchmarks, which have no test framework.
#pragma once

#include "game/app/GlobalResources.h"
#include "game/app/SceneService.h"
#include "game/editor/QstGameControllerSceneEditor.h"
#include "game/hog/DeferredImageQueue.h"
#include "game/hog/GameControllerISpy.h"
#include "game/hog/StartHiddenObjectGame.h"
#include "game/hog/TLevel.h"
#include "game/hog/TNotepad.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/ProfileManager.h"
#include "game/quest/layers/QstLayerClock.h"
#include "game/quest/scene/QstGameControllerScene.h"
#include "game/quest/scene/QstSceneGlobals.h"
#include "game/sound/AmbientSounds.h"
#include "particles/cGlobalParticles.h"
#include "resources/ini/GameIni.h"
#include "resources/ini/LangTable.h"

namespace ShellTest {

inline void ResetSceneCounters()
{
    Tandry::ResetQstSceneKeyFlag();
    Tandry::ResetQstSceneUpdateCount();
    Tandry::ResetQstLayerClock();
}

inline void ResetSampleSceneState()
{
    Tandry::SetSceneService(nullptr);
    Tandry::ResetQstGameControllerScene();
    // A hidden-object level started from a sample scene, and what it read.
    Tandry::ResetGameControllerISpy();
    Tandry::ResetDeferredImageQueue();
    Tandry::ResetItemsInHog();
    Tandry::ResetNotepadLines();
    Tandry::ResetSkipHog();
    // Released sets wait in the list for an update that never comes.
    Tandry::AmbientSounds::FreeAll();
    // Spawned effects and their named copies hold the game's pictures,
    // which go with the game.
    Tandry::cGlobalParticles::Instance().ResetForTests();
    Tandry::ResetQstGameControllerSceneEditor();
    Tandry::ResetGameControllerCommon();
    Tandry::ShutdownProfileManager();
    Tandry::ResetGameIni();
    Tandry::ResetGameFolders();
    Tandry::ResetGlobalResources();
    Tandry::ResetLangTableForTests();
    ResetSceneCounters();
}

} // namespace ShellTest
