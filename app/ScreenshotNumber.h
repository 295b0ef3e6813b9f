// The numbering of screenshots: "image<N>.png" in the screenshot folder, each
// new one numbered one above the highest present, gaps left alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Tandry {

// The highest N read from the names "image<N>.png" in folder (which is empty
// or ends with a separator), 0 when none counts. N is read as sscanf's "%d"
// after the exact word "image": white space, a sign and digits, with anything
// after them ignored; a number beyond the int range is held at its end.
int FindHighestScreenshotNumber(const std::string& folder);

// The number one file name gives, read as above; none when the name does not
// start with "image" followed by a number.
std::optional<int> ReadScreenshotNumber(std::string_view name);

} // namespace Tandry
