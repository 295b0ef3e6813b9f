// Scans the lines of one source file for marked tunable constants: skips
// string literals and both kinds of comment (with their backslash
// continuations), finds each "M(" or "M1(" .. "M9(" outside them, and parses
// the value of those on lines that hold a known use site. Files, boxes and
// records are the reparse's business; this only reads.
#pragma once

#include "util/ModValFileInfo.h"
#include "util/ModValValue.h"

#include <string>
#include <utility>
#include <vector>

namespace Tandry {

struct ModValScanResult {
    // In source order; on an error, those found before it.
    std::vector<std::pair<ModValEntry*, ModValValue>> values;
    bool failed = false;
    std::string error;  // the message box text
    int errorLine = 0;  // counted from 1
};

// path only goes into the error texts.
ModValScanResult ModValScanSource(const std::string& path, const std::vector<std::string>& lines,
                                  const ModValLinesMap& linesMap);

} // namespace Tandry
