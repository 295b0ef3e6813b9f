/*
 * Checks a ProfileDir value part by part and appends it to the data folder only when it passes.
 */
#include "game/app/ProfileDirSetting.h"

#include "platform/debug/DebugOutput.h"
#include "util/StringUtils.h"

#include <string_view>

namespace Tandry {

bool ProfileDirStaysInside(const std::string& value)
{
    // A colon anywhere is refused, for example "c:x" or "a:b", and so is a leading slash.
    if (value.empty() || value.front() == '\\' || value.front() == '/' || value.find(':') != std::string::npos)
        return false;
    std::string_view rest = value;
    while (true) {
        const size_t end = rest.find_first_of("\\/");
        // "saves/../x" fails on its second part. "..x" passes, since only a part that is exactly
        // ".." is refused, and so does the empty part in "a//b".
        if (rest.substr(0, end) == "..")
            return false;
        if (end == std::string_view::npos)
            return true;
        rest.remove_prefix(end + 1);
    }
}

std::wstring DataFolderWithProfileDir(const std::wstring& dataFolder, const std::string& value)
{
    if (value.empty())
        return dataFolder;
    if (!ProfileDirStaysInside(value)) {
        Platform::OutputDebugStringA(("res\\game.ini: ProfileDir \"" + value +
                                      "\" leads out of the data folder; the data folder is used\n")
                                         .c_str());
        return dataFolder;
    }
    // The value keeps its own separators, "/" included.
    return dataFolder + L"\\" + WidenString(value);
}

} // namespace Tandry
