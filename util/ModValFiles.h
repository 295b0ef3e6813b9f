// The tunables' global state: every source file known, by path, and the
// newest file write time a reparse has seen (0 before the first reparse).
// Both are guarded by ModValRegistry::Mutex(); callers hold it.
#pragma once

#include "util/ModValFileInfo.h"

#include <cstdint>
#include <map>
#include <string>

namespace Tandry {

class ModValFiles {
public:
    using Map = std::map<std::string, ModValFileInfo>;

    static Map& FilesLocked();
    // Seconds since 1970-01-01 UTC.
    static int64_t& LastChangeTimeLocked();
};

} // namespace Tandry
