/*
 * Keeps virtual time as nanoseconds elapsed, guarded by one mutex. The tick count adds whole
 * elapsed milliseconds to the start tick, and the performance counter reports the nanoseconds
 * themselves. Advance, and any sleep on the creating thread, move time and wake waiting sleepers
 * through the condition variable. Every sleep is recorded along with whether it ran on the clock's
 * thread.
 */
#include "platform/headless/HeadlessClock.h"

namespace Platform {

HeadlessClock::HeadlessClock(uint32_t startTick)
    : mOwner(std::this_thread::get_id())
    , mStartTick(startTick)
{
}

uint32_t HeadlessClock::GetTickCount()
{
    std::lock_guard<std::mutex> hold(mLock);
    // The sum is cast to uint32_t, so it wraps modulo 2^32; start 1000 plus 2'500'000'000 ns
    // elapsed gives 3500.
    return static_cast<uint32_t>(mStartTick + mElapsedNs / 1'000'000u);
}

int64_t HeadlessClock::QueryPerformanceCounter()
{
    std::lock_guard<std::mutex> hold(mLock);
    return static_cast<int64_t>(mElapsedNs);
}

void HeadlessClock::Advance(uint32_t milliseconds)
{
    AdvanceListener listener;
    {
        std::lock_guard<std::mutex> hold(mLock);
        mElapsedNs += static_cast<uint64_t>(milliseconds) * 1'000'000u;
        // The listener is copied under the lock and called after the lock is released, so it can
        // call back into the clock without deadlocking.
        listener = mListener;
    }
    mMoved.notify_all();
    if (listener)
        listener(milliseconds);
}

void HeadlessClock::SetAdvanceListener(AdvanceListener listener)
{
    std::lock_guard<std::mutex> hold(mLock);
    mListener = std::move(listener);
}

void HeadlessClock::Sleep(uint32_t milliseconds)
{
    std::unique_lock<std::mutex> hold(mLock);
    bool owner = std::this_thread::get_id() == mOwner;
    mSleeps.push_back({milliseconds, owner});
    // The end is fixed from the time at the call, before any wait, so a later Advance past it
    // always releases this sleeper.
    uint64_t end = mElapsedNs + static_cast<uint64_t>(milliseconds) * 1'000'000u;
    if (owner) {
        // Advance takes the lock itself, so it has to be released first; the owner's sleep moves
        // time and returns at once.
        hold.unlock();
        Advance(milliseconds);
        return;
    }
    ++mWaiting;
    mMoved.notify_all(); // a test may be waiting for this sleeper to arrive
    // The predicate copes with spurious wakeups and with Advance calls that fall short of the end.
    mMoved.wait(hold, [&] { return mElapsedNs >= end; });
    --mWaiting;
}

void HeadlessClock::ClearRecords()
{
    std::lock_guard<std::mutex> hold(mLock);
    mSleeps.clear();
}

int HeadlessClock::CountWaitingSleepers()
{
    std::lock_guard<std::mutex> hold(mLock);
    return mWaiting;
}

LocalDateTime HeadlessClock::GetLocalTime()
{
    std::lock_guard<std::mutex> hold(mLock);
    return mLocalTime;
}

void HeadlessClock::SetLocalTime(const LocalDateTime& time)
{
    std::lock_guard<std::mutex> hold(mLock);
    mLocalTime = time;
}

std::optional<uint32_t> HeadlessClock::GetLastInputTick()
{
    std::lock_guard<std::mutex> hold(mLock);
    return mLastInputTick;
}

void HeadlessClock::SetLastInputTick(std::optional<uint32_t> tick)
{
    std::lock_guard<std::mutex> hold(mLock);
    mLastInputTick = tick;
}

std::vector<HeadlessClock::SleepRecord> HeadlessClock::GetSleeps()
{
    std::lock_guard<std::mutex> hold(mLock);
    return mSleeps;
}

} // namespace Platform
