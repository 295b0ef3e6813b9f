// Every use site of a marked tunable constant, in the order they joined. The
// one mutex here also guards switching a constant to its record, ModValFiles
// and the last change time, so a first use on the loading thread and a
// reparse on the main thread never meet half done.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace Tandry {

class ModValEntry;

class ModValRegistry {
public:
    static std::mutex& Mutex();

    static void Add(ModValEntry* entry);
    // A copy of the list, for walks that must not hold the lock throughout.
    static std::vector<ModValEntry*> Entries();

    // For tests: a new entry with its own copy of id, dropped again by ModValResetForTests.
    static ModValEntry* AddRunTimeEntry(const std::string& id);
    // Caller holds Mutex(). Unlinks and frees the entries AddRunTimeEntry made.
    static void DropRunTimeEntriesLocked();
    // Caller holds Mutex().
    static const std::vector<ModValEntry*>& EntriesLocked();
};

} // namespace Tandry
