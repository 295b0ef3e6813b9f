/*
 * Keeps the name table and its own mutex in one heap object that is never destroyed; each call
 * locks that mutex, not ModValRegistry::Mutex().
 */
#include "util/ModValNamedInts.h"

#include <map>
#include <mutex>

namespace Tandry {

namespace {

struct NamedInts {
    std::mutex lock;
    std::map<std::string, int> values;
};

NamedInts& GetNamedInts()
{
    static NamedInts* named = new NamedInts;
    return *named;
}

} // namespace

void ModValNamedInts::Add(const std::string& name, int value)
{
    NamedInts& named = GetNamedInts();
    std::lock_guard<std::mutex> guard(named.lock);
    // operator[] inserts a new name or overwrites the value an earlier Add gave it.
    named.values[name] = value;
}

bool ModValNamedInts::Find(const std::string& name, int* value)
{
    NamedInts& named = GetNamedInts();
    std::lock_guard<std::mutex> guard(named.lock);
    const auto found = named.values.find(name);
    // Leaves *value untouched when the name is missing.
    if (found == named.values.end())
        return false;
    *value = found->second;
    return true;
}

void ModValNamedInts::Clear()
{
    NamedInts& named = GetNamedInts();
    std::lock_guard<std::mutex> guard(named.lock);
    named.values.clear();
}

} // namespace Tandry
