// Arbitrary bytes as "data/common.ini", the image aliases the game reads at
// start-up: every alias name and target is kept in the file layer's form, and
// opening an aliased name (of a picture that exists, of one that does not,
// through chains and loops of aliases) ends with the picture or with nothing.
#include "game/app/ReadImageAliases.h"
#include "platform/headless/HeadlessPlatform.h"
#include "resources/pak/NormalizePakPath.h"
#include "resources/pak/PakFile.h"
#include "resources/pak/PakInterface.h"

#include "tests/fuzz/FuzzBytes.h"
#include "tests/fuzz/FuzzScratchFolder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const Platform::HeadlessPlatform& platform = Platform::InstallHeadlessPlatform();
    (void)platform;
    FuzzScratchFolder scratch;
    std::filesystem::create_directories("data/x");
    FuzzScratchFolder::Write("data/common.ini", data, size);
    FuzzScratchFolder::Write("data/x/a.png", reinterpret_cast<const uint8_t*>("picture"), 7);
    auto& aliases = Tandry::GetSharedPakInterface()->Aliases();
    aliases.clear();
    Tandry::ReadImageAliases();
    std::vector<std::pair<std::string, std::string>> kept(aliases.begin(), aliases.end());
    for (const auto& [name, target] : kept) {
        FuzzCheck(Tandry::NormalizePakPath(name) == name);
        FuzzCheck(Tandry::NormalizePakPath(target) == target);
        if (Tandry::PakFileHandle* file = Tandry::PakOpen(name, "rb"))
            Tandry::PakClose(file);
    }
    if (Tandry::PakFileHandle* file = Tandry::PakOpen("data\\x\\a.png", "rb"))
        Tandry::PakClose(file);
    aliases.clear();
    std::filesystem::remove_all("data");
    return 0;
}
