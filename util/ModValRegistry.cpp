#include "util/ModValRegistry.h"

#include "util/ModValEntry.h"

#include <algorithm>

namespace Tandry {

namespace {

struct RunTimeEntry {
    explicit RunTimeEntry(const std::string& id) : text(id), entry(text.c_str()) {}
    std::string text;
    ModValEntry entry;
};

// Built on first use, so entries of any translation unit may join during
// static initialisation in any order; never destroyed, so a constant read
// during static destruction still finds its entry.
struct Registry {
    std::mutex lock;
    std::vector<ModValEntry*> entries;
    std::vector<std::unique_ptr<RunTimeEntry>> runTime;
};

Registry& GetRegistry()
{
    static Registry* registry = new Registry;
    return *registry;
}

} // namespace

std::mutex& ModValRegistry::Mutex()
{
    return GetRegistry().lock;
}

void ModValRegistry::Add(ModValEntry* entry)
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.entries.push_back(entry);
}

std::vector<ModValEntry*> ModValRegistry::Entries()
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    return registry.entries;
}

ModValEntry* ModValRegistry::AddRunTimeEntry(const std::string& id)
{
    // The entry joins through its constructor, which takes the lock itself.
    auto made = std::make_unique<RunTimeEntry>(id);
    ModValEntry* entry = &made->entry;
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.runTime.push_back(std::move(made));
    return entry;
}

void ModValRegistry::DropRunTimeEntriesLocked()
{
    Registry& registry = GetRegistry();
    std::erase_if(registry.entries, [&](ModValEntry* entry) {
        return std::any_of(registry.runTime.begin(), registry.runTime.end(),
                           [&](const auto& made) { return &made->entry == entry; });
    });
    registry.runTime.clear();
}

const std::vector<ModValEntry*>& ModValRegistry::EntriesLocked()
{
    return GetRegistry().entries;
}

} // namespace Tandry
