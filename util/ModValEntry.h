// One use site of a marked tunable constant: its id text (source path, line,
// a comma and a sequence number) and its live record, null while the compiled
// value is in use. A use site's entry joins ModValRegistry when it is built,
// which for the macros' entries is during static initialisation.
#pragma once

#include <atomic>

namespace Tandry {

class ModValRecord;

class ModValEntry {
public:
    // Joins the registry. id must outlive the entry.
    explicit ModValEntry(const char* id);
    ModValEntry(const ModValEntry&) = delete;
    ModValEntry& operator=(const ModValEntry&) = delete;

    const char* GetId() const { return mId; }

    std::atomic<ModValRecord*> record{nullptr};

private:
    const char* mId;
};

} // namespace Tandry
