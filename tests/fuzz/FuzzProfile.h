// The profile store of the fuzz targets whose game code reaches it: the
// game's data folder is the scratch folder, and for those that read a
// player's profile one profile, "Fuzz", is made and made current.
#pragma once

#include "game/profiles/ProfileManager.h"
#include "util/StringUtils.h"

#include "tests/fuzz/FuzzScratchFolder.h"

#include <filesystem>

// The store writes everything it holds at the program's exit, after the last
// input has left the scratch folder: its default data folder, the current
// one, would then be the folder the program was started from. Called before
// anything reaches the store, it makes the scratch folder first, which is
// thus removed after that last write.
inline void UseFuzzDataFolder()
{
    Tandry::gGameDataDir = Tandry::WidenString(FuzzScratchFolder::Path().string());
    Tandry::gProfilesDir = Tandry::gGameDataDir + L"\\profiles\\";
}

// Called once, with the platform installed.
inline void UseFuzzProfile()
{
    UseFuzzDataFolder();
    std::filesystem::create_directories(FuzzScratchFolder::Path() / "profiles");
    Tandry::ProfileManager& store = Tandry::GetProfileManager();
    store.CreateProfile(L"Fuzz");
    store.SelectProfile(L"Fuzz");
}
