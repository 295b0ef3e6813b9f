// The shell's globals that a game object fills, set back to their start;
// shared by the game tests and the benchmarks that run the game more than
// once in one process.
#pragma once

#include "game/animation/ProcessList.h"
#include "game/app/BoardRegistry.h"
#include "game/app/GlobalResources.h"
#include "game/app/SceneService.h"
#include "game/app/SceneStarter.h"
#include "game/editor/QstGameControllerSceneEditor.h"
#include "game/hog/DeferredImageQueue.h"
#include "game/hog/GameControllerISpy.h"
#include "game/hog/ISpy.h"
#include "game/hog/PickHintTarget.h"
#include "game/hog/StartHiddenObjectGame.h"
#include "game/hog/TLevel.h"
#include "game/hog/TMessenger.h"
#include "game/hog/TNotepad.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/ProfileManager.h"
#include "game/quest/scene/QstGameControllerScene.h"
#include "game/transitions/MakeBoardTransformer.h"
#include "resources/ini/GameIni.h"
#include "resources/ini/LangTable.h"

namespace ShellTest {

// What a game object leaves behind in the shell's globals, back to its start;
// after the game object is gone.
inline void ResetGameShellState()
{
    // Scenes release their ambient sets and widgets while those still exist.
    Tandry::ResetQstGameControllerScene();
    Tandry::ResetGameControllerISpy();
    Tandry::ResetDeferredImageQueue();
    Tandry::ResetItemsInHog();
    Tandry::ResetNotepadLines();
    Tandry::ResetISpyDrawSettings();
    Tandry::ResetPlaceAllSpheres();
    Tandry::ResetPickHintTarget();
    Tandry::ResetSkipHog();
    Tandry::SetSceneService(nullptr);
    Tandry::ShutdownProfileManager();
    Tandry::ResetGameFolders();
    Tandry::ResetGlobalResources();
    Tandry::ResetLangTableForTests();
    Tandry::FreeAllProcesses();
    Tandry::ResetBoardRegistry();
    Tandry::ResetSceneStarter();
    Tandry::ResetQstGameControllerSceneEditor();
    Tandry::ResetGameControllerCommon();
    Tandry::ResetGameIni();
    Tandry::ResetBoardTransformerDefault();
    Tandry::ResetMessageBus();
}

} // namespace ShellTest
