// Tells whether a lock is free for a thread other than the caller: a
// recursive lock says nothing to its own holder. One thread asks every time,
// started on the first question, because a thread per question cost the
// image tests more than everything else they do under the sanitizers.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace TandryTest {

template <class Lock>
class LockProbe {
public:
    explicit LockProbe(Lock& lock) : mLock(lock) {}
    LockProbe(const LockProbe&) = delete;
    LockProbe& operator=(const LockProbe&) = delete;
    ~LockProbe()
    {
        if (!mThread.joinable())
            return;
        {
            std::lock_guard<std::mutex> guard(mMutex);
            mStop = true;
        }
        mWake.notify_all();
        mThread.join();
    }

    bool OthersCanLock()
    {
        std::unique_lock<std::mutex> guard(mMutex);
        if (!mThread.joinable())
            mThread = std::thread([this] { Run(); });
        mAsked = true;
        mAnswered = false;
        mWake.notify_all();
        mWake.wait(guard, [this] { return mAnswered; });
        return mAnswer;
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> guard(mMutex);
        for (;;) {
            mWake.wait(guard, [this] { return mStop || mAsked; });
            if (mStop)
                return;
            mAsked = false;
            // Never waits, so the asker's holding the lock cannot block it.
            mAnswer = mLock.try_lock();
            if (mAnswer)
                mLock.unlock();
            mAnswered = true;
            mWake.notify_all();
        }
    }

    Lock& mLock;
    std::mutex mMutex;
    std::condition_variable mWake;
    bool mAsked = false;
    bool mAnswered = false;
    bool mAnswer = false;
    bool mStop = false;
    std::thread mThread;
};

} // namespace TandryTest
