// Splits a tunable's source file into lines as a text-mode read gives them:
// each ends at LF, a CR right before the LF is dropped, and a last line
// without LF still counts. Lines may be of any length and hold any bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Tandry {

std::vector<std::string> ModValSourceLines(std::string_view text);

} // namespace Tandry
