#include "util/ModValRegister.h"

#include "util/ModValEntry.h"
#include "util/ModValFiles.h"
#include "util/ModValParsers.h"
#include "util/ModValRecord.h"
#include "util/ModValRegistry.h"
#include "util/ModValSourcePath.h"

#include <deque>
#include <mutex>
#include <string>

namespace Tandry {

ModValRecord* ModValRegister(ModValEntry& entry)
{
    std::lock_guard<std::mutex> guard(ModValRegistry::Mutex());
    return ModValRegisterLocked(entry);
}

ModValRecord* ModValRegisterLocked(ModValEntry& entry)
{
    // Two threads may both see no record; the second finds the first's.
    if (ModValRecord* record = entry.record.load(std::memory_order_acquire))
        return record;
    std::string path = entry.GetId();
    int line = 0;
    int sequence = 0;
    if (ModValParseId(path, &line, &sequence))
        ModValFiles::FilesLocked()[ModValSourcePath(path)].scan = true;
    return ModValPatchSlot(entry);
}

ModValRecord* ModValPatchSlot(ModValEntry& entry)
{
    // Records are never freed: a reader on another thread may hold one while
    // a reset for tests returns its entry to the compiled value.
    static std::deque<ModValRecord>* records = new std::deque<ModValRecord>;
    ModValRecord* record = &records->emplace_back();
    entry.record.store(record, std::memory_order_release);
    entry.mode.store(ModValEntry::kCompiled, std::memory_order_release);
    return record;
}

} // namespace Tandry
