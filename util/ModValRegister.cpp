#include "util/ModValRegister.h"

#include "util/ModValEntry.h"
#include "util/ModValFiles.h"
#include "util/ModValParsers.h"
#include "util/ModValRecord.h"
#include "util/ModValValue.h"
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
    // Without its reading type the entry stays unswitched: its first read converts.
    entry.Set(entry.convert != nullptr ? ModValEntry::kCompiled : ModValEntry::kUnswitched,
              entry.live.load(std::memory_order_relaxed));
    return record;
}

namespace {

void PublishLocked(ModValEntry& entry, const ModValRecord& record)
{
    if (entry.convert == nullptr || record.state.load(std::memory_order_acquire) == 0)
        return;
    entry.Set(ModValEntry::kLive, entry.convert(record));
}

} // namespace

int ModValSwitch(ModValEntry& entry, ModValEntry::Convert convert)
{
    std::lock_guard<std::mutex> guard(ModValRegistry::Mutex());
    entry.convert = convert;
    ModValRecord* record = ModValRegisterLocked(entry);
    if (entry.Mode() == ModValEntry::kUnswitched)
        entry.Set(ModValEntry::kCompiled, entry.live.load(std::memory_order_relaxed));
    PublishLocked(entry, *record);
    return entry.Mode();
}

void ModValApplyLocked(ModValEntry& entry, const ModValValue& value)
{
    ModValRecord* record = ModValRegisterLocked(entry);
    record->Apply(value);
    PublishLocked(entry, *record);
}

} // namespace Tandry
