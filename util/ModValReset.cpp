/*
 * ModValResetForTests clears the named ints first, outside the registry lock. Under the lock it
 * empties the file map and the last change time, drops the run-time entries, and returns each
 * remaining entry to unswitched with no record.
 */
#include "util/ModValReset.h"

#include "util/ModValEntry.h"
#include "util/ModValFiles.h"
#include "util/ModValNamedInts.h"
#include "util/ModValRegistry.h"

#include <mutex>

namespace Tandry {

void ModValResetForTests()
{
    ModValNamedInts::Clear();
    std::lock_guard<std::mutex> guard(ModValRegistry::Mutex());
    ModValFiles::FilesLocked().clear();
    ModValFiles::LastChangeTimeLocked() = 0;
    ModValRegistry::DropRunTimeEntriesLocked();
    for (ModValEntry* entry : ModValRegistry::EntriesLocked()) {
        entry->Set(ModValEntry::kUnswitched, 0);
        entry->record.store(nullptr, std::memory_order_release);
    }
}

} // namespace Tandry
