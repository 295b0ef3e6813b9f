// The shell's globals that a game object fills, set back to their start;
// shared by the game tests and the benchmarks that run the game more than
// once in one process.
#pragma once

#include "game/shell/BoardRegistry.h"
#include "game/shell/GameControllerCommon.h"
#include "game/shell/GlobalResources.h"
#include "game/shell/MakeBoardTransformer.h"
#include "game/shell/ProcessList.h"
#include "game/shell/ProfileManager.h"
#include "game/shell/SceneStarter.h"
#include "resources/ini/GameIni.h"
#include "resources/ini/LangTable.h"

namespace ShellTest {

// What a game object leaves behind in the shell's globals, back to its start;
// after the game object is gone.
inline void ResetGameShellState()
{
    Tandry::ShutdownProfileManager();
    Tandry::ResetGameFolders();
    Tandry::ResetGlobalResources();
    Tandry::ResetLangTableForTests();
    Tandry::FreeAllProcesses();
    Tandry::ResetBoardRegistry();
    Tandry::ResetSceneStarter();
    Tandry::ResetGameControllerCommon();
    Tandry::ResetGameIni();
    Tandry::ResetBoardTransformerDefault();
}

} // namespace ShellTest
