// What the profile screen's tests share: the profile store, the controllers
// and the scenario start empty in a "profiles" folder of the test's program
// folder, and are put back afterwards.
#pragma once

#include "game/profiles/ProfileManager.h"
#include "platform/fs/FileOps.h"
#include "resources/ini/GameIni.h"
#include "tests/game/support/LevelTestSupport.h"
#include "util/StringUtils.h"

#include <string>

namespace ShellTest {

inline void UseProfileFolderIn(const std::string& programFolder)
{
    ResetControllersAndScenario();
    Tandry::ResetGameIni();
    Tandry::gGameDataDir = Tandry::WidenString(programFolder);
    Tandry::gProfilesDir = Tandry::gGameDataDir + L"\\profiles\\";
    Platform::MakeFolder(programFolder + "/profiles");
}

// Runs the store's final write first.
inline void ReleaseProfileFolder()
{
    Tandry::ShutdownProfileManager();
    ResetControllersAndScenario();
    Tandry::ResetGameIni();
    Tandry::ResetGameFolders();
}

} // namespace ShellTest
