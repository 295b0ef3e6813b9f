/*
 * Maps each named mutex to the single-instance object that holds it, for sharing between headless
 * platforms. A claim succeeds only for a name not yet held, and a second claim leaves the first
 * owner in place. A release removes the name only for its owner. Deliver passes a message to the
 * current owner.
 */
#include "platform/headless/HeadlessSystem.h"

#include "platform/headless/HeadlessSingleInstance.h"

namespace Platform {

bool HeadlessSystem::Claim(const std::string& mutexName, HeadlessSingleInstance* owner)
{
    std::lock_guard<std::mutex> hold(mLock);
    return mOwners.emplace(mutexName, owner).second;
}

void HeadlessSystem::Release(const std::string& mutexName, HeadlessSingleInstance* owner)
{
    std::lock_guard<std::mutex> hold(mLock);
    auto found = mOwners.find(mutexName);
    if (found != mOwners.end() && found->second == owner)
        mOwners.erase(found);
}

bool HeadlessSystem::Deliver(const std::string& mutexName, const std::string& messageName)
{
    std::lock_guard<std::mutex> hold(mLock);
    auto found = mOwners.find(mutexName);
    if (found == mOwners.end())
        return false;
    // Receive runs while the system's lock is held.
    found->second->Receive(messageName);
    return true;
}

} // namespace Platform
