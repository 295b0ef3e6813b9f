// The path of a tunable's source file as the compiler saw it (__FILE__), made
// openable from any current folder: the compiler cache rewrites the source
// paths it passes on into paths relative to the build folder, so a relative
// path is taken from there.
#pragma once

#include <string>

namespace Tandry {

std::string ModValSourcePath(const std::string& path);

} // namespace Tandry
