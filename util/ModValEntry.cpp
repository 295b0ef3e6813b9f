/*
 * Each entry, once built, adds its own address to ModValRegistry.
 */
#include "util/ModValEntry.h"

#include "util/ModValRegistry.h"

namespace Tandry {

ModValEntry::ModValEntry(const char* id) : mId(id)
{
    ModValRegistry::Add(this);
}

} // namespace Tandry
