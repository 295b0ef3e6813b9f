// The "ProfileDir" value of "res\\game.ini", which names a folder under the
// game's data folder for the profiles and settings. A value that could lead
// out of the data folder (absolute, with a drive, or with a ".." part) is
// not used; the game start-up keeps the data folder itself then.
#pragma once

#include <string>

namespace Tandry {

// True when the value names a folder inside the data folder: relative, no
// drive, and no part (between "\\" and "/") is "..".
bool ProfileDirStaysInside(const std::string& value);

// The data folder with the value appended as the game keeps it ("\\" and the
// value), or unchanged, after one debug line, when the value would lead out.
std::wstring DataFolderWithProfileDir(const std::wstring& dataFolder, const std::string& value);

} // namespace Tandry
