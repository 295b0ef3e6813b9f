// What the tunable constants know of one source file: whether it holds a
// constant already switched to a live record (only such files are re-read),
// and for each line the use site marked there with its sequence number.
#pragma once

#include <map>
#include <utility>

namespace Tandry {

class ModValEntry;

// Line → (use site, sequence number); one use site per line.
using ModValLinesMap = std::map<int, std::pair<ModValEntry*, int>>;

struct ModValFileInfo {
    bool scan = false;
    ModValLinesMap lines;
};

} // namespace Tandry
