// Arbitrary bytes as "res\\game.ini", read for the values start-up and the
// shell take from it outside the screen transitions: "ProfileDir" (which must
// never lead the data folder out of itself), "AutoCreatePak",
// "CreateDeveloperProfile", "StartScene", the reading times, the ambient
// multiplier and the scene clusters. Nothing may crash, and the numbers come
// back as whatever the text says, never as a fault.
#include "game/app/ProfileDirSetting.h"
#include "game/controls/ReadingTime.h"
#include "game/profiles/Scenario.h"
#include "game/sound/AmbientSound.h"
#include "resources/ini/GameIni.h"
#include "util/StringUtils.h"

#include "tests/fuzz/FuzzBytes.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

// The folder a profile path names once its backslashes are slashes and its
// "." and ".." parts are worked out on the text.
std::filesystem::path Folded(const std::wstring& folder)
{
    std::string narrow = Tandry::WideToNarrow(folder);
    for (char& c : narrow) {
        if (c == '\\')
            c = '/';
    }
    return std::filesystem::path(narrow).lexically_normal();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Tandry::ResetGameIni();
    Tandry::gGameIni.LoadText(std::string_view(reinterpret_cast<const char*>(data), size));

    const std::wstring base = L"/data/Hollowmere/Moorglen";
    const std::string profileDir = Tandry::gGameIni.GetString("ProfileDir", "Game", "");
    const std::wstring folder = Tandry::DataFolderWithProfileDir(base, profileDir);
    const std::filesystem::path inside = Folded(folder).lexically_relative(Folded(base));
    FuzzCheck(!inside.empty() && *inside.begin() != "..");
    FuzzCheck(folder == base || Tandry::ProfileDirStaysInside(profileDir));

    Tandry::ParseLeadingInt(Tandry::gGameIni.GetString("AutoCreatePak", "Game", "0"));
    Tandry::ParseLeadingInt(Tandry::gGameIni.GetString("CreateDeveloperProfile", "Game", "0"));
    Tandry::gGameIni.GetString("StartScene", "Game", "hold");
    Tandry::ResetReadingTime();
    Tandry::ReadingTime(L"A line of text");
    Tandry::ResetAmbientMultiplier();
    Tandry::AmbientMultiplier();
    for (const std::string& scene : Tandry::CollectClusterScenes())
        FuzzCheck(!scene.empty());

    Tandry::ResetReadingTime();
    Tandry::ResetAmbientMultiplier();
    Tandry::ResetGameIni();
    return 0;
}
