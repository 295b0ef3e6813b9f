// One use site of a marked tunable constant: its id text (source path, line,
// a comma and a sequence number) and its live record, null until its first
// use. A use site's entry joins ModValRegistry when it is built, which for the
// macros' entries is during static initialisation.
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

    // What a read gives: nothing switched yet (the read switches it), the
    // compiled value, or the record's value of one kind. Kept beside the
    // record's own state so that a read is a load and a branch or two.
    enum Mode : int { kUnswitched = 0, kCompiled = 1 };
    static constexpr int LiveMode(int kind) { return 2 + kind; }

    std::atomic<ModValRecord*> record{nullptr};
    std::atomic<int> mode{kUnswitched};

private:
    const char* mId;
};

} // namespace Tandry
