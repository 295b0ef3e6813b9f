// Arbitrary bytes as a path from data or code, resolved over a real folder
// tree that holds names differing only in case, a name with a blank, a
// dotted one and a link back up: the result is the normalised path, each
// component that exists spelled as on disk (equal to the asked one without
// regard to ASCII case) and the rest as asked; resolving it again changes
// nothing, and it names an existing entry exactly when the asked path does.
#include "platform/fs/PathResolver.h"
#include "resources/ini/IniCaseCompare.h"

#include "tests/fuzz/FuzzBytes.h"
#include "tests/fuzz/FuzzScratchFolder.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

namespace {

namespace fs = std::filesystem;

void MakeTree()
{
    static bool made = [] {
        for (const char* folder : {"Data/Gui/Fuzz", "data/gui", "Data/Sound Files", "Data/v1.2", "other"})
            fs::create_directories(folder);
        for (const char* file : {"Data/Gui/Fuzz/Layers.INI", "Data/Gui/fuzz.png", "Data/Gui/FUZZ.PNG",
                                 "data/gui/only-lower.txt", "Data/Sound Files/Click 1.ogg", "Data/v1.2/.hidden"})
            std::ofstream(file) << "x";
        std::error_code ignored;
        fs::create_directory_symlink("..", "Data/up", ignored);
        return true;
    }();
    (void)made;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzScratchFolder scratch;
    MakeTree();
    const std::string_view asked(reinterpret_cast<const char*>(data), size);
    // A path in the process holds no NUL; absolute ones would leave the tree.
    if (asked.find('\0') != std::string_view::npos || (!asked.empty() && (asked[0] == '/' || asked[0] == '\\')))
        return 0;
    const std::string normal = Platform::PathResolver::Normalize(asked);
    const std::string resolved = Platform::PathResolver::Resolve(asked);
    FuzzCheck(Platform::PathResolver::IsNormal(resolved));
    FuzzCheck(Tandry::AsciiCaseEqual(resolved, normal));
    FuzzCheck(Platform::PathResolver::Resolve(resolved) == resolved);
    std::error_code error;
    const bool found = !resolved.empty() && fs::exists(fs::symlink_status(resolved, error));
    // Any spelling of an existing path finds it.
    if (!normal.empty() && fs::exists(fs::symlink_status(normal, error)))
        FuzzCheck(found);
    return 0;
}
