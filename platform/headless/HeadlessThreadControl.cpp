/*
 * Records each priority request under the calling thread's id. It keeps a full log of requests and
 * each thread's latest value. One lock guards both, so threads may call at the same time.
 */
#include "platform/headless/HeadlessThreadControl.h"

namespace Platform {

void HeadlessThreadControl::SetCurrentThreadPriority(ThreadPriority priority)
{
    uint32_t id = GetCurrentThreadId();
    std::lock_guard<std::mutex> hold(mLock);
    // A later request from the same thread overwrites this entry, while the log keeps both.
    mCurrent[id] = priority;
    mChanges.push_back({id, priority});
}

ThreadPriority HeadlessThreadControl::GetPriorityOf(uint32_t threadId)
{
    std::lock_guard<std::mutex> hold(mLock);
    auto found = mCurrent.find(threadId);
    return found == mCurrent.end() ? ThreadPriority::Normal : found->second;
}

std::vector<HeadlessThreadControl::Change> HeadlessThreadControl::GetChanges()
{
    std::lock_guard<std::mutex> hold(mLock);
    return mChanges;
}

void HeadlessThreadControl::ClearRecords()
{
    std::lock_guard<std::mutex> hold(mLock);
    mChanges.clear();
}

} // namespace Platform
