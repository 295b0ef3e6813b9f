// The profile store of the fuzz targets that read a player's profile: the
// game's data folder is the scratch folder, and one profile, "Fuzz", is made
// and made current. Called once, with the platform installed.
#pragma once

#include "game/profiles/ProfileManager.h"
#include "util/StringUtils.h"

#include "tests/fuzz/FuzzScratchFolder.h"

#include <filesystem>

inline void UseFuzzProfile()
{
    Tandry::gGameDataDir = Tandry::WidenString(FuzzScratchFolder::Path().string());
    Tandry::gProfilesDir = Tandry::gGameDataDir + L"\\profiles\\";
    std::filesystem::create_directories(FuzzScratchFolder::Path() / "profiles");
    Tandry::ProfileManager& store = Tandry::GetProfileManager();
    store.CreateProfile(L"Fuzz");
    store.SelectProfile(L"Fuzz");
}
