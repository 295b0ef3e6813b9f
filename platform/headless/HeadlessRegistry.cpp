/*
 * Persist counts every flush attempt and fails while FailWrites is set; AllowSet refuses one set
 * and then resets the switch.
 */
#include "platform/headless/HeadlessRegistry.h"

namespace Platform {

bool HeadlessRegistry::Persist(const RegistryStore&)
{
    ++mWriteCount;
    return !mFailWrites;
}

bool HeadlessRegistry::AllowSet()
{
    bool allow = !mFailNextSet;
    mFailNextSet = false;
    return allow;
}

} // namespace Platform
