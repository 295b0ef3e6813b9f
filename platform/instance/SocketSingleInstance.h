// The single-instance channel between processes: a named mutex is an abstract
// UNIX datagram socket named after the user id, the scope (the data folder the
// game keeps its travellers in, so that a second install or another user's
// game runs beside this one) and the mutex name. Binding it
// is owning the mutex, and the kernel frees the name when the process ends, so
// a crashed first instance never blocks the next start and nothing is written
// to disk. A broadcast is one datagram; the owner accepts only the exact
// notify form from a sender of its own user id.
#pragma once

#include "platform/instance/SingleInstance.h"

#include <map>

namespace Platform {

class SocketSingleInstance : public SingleInstance {
public:
    // scope: what sets this instance's mutexes apart from those of the same
    // name elsewhere on the machine; empty for none.
    explicit SocketSingleInstance(std::string scope = {});
    ~SocketSingleInstance() override;
    SocketSingleInstance(const SocketSingleInstance&) = delete;
    SocketSingleInstance& operator=(const SocketSingleInstance&) = delete;

    MutexResult CreateMutex(const std::string& name) override;
    void CloseMutex(MutexHandle handle) override;
    bool BroadcastMessage(uint32_t message) override;

protected:
    std::vector<std::string> TakeReceivedNames() override;

private:
    struct Entry {
        std::string name;
        int socket = -1; // bound socket when this instance owns the mutex
    };
    std::string mScopeTag; // the scope's hash in hexadecimal
    std::mutex mLock;
    std::map<MutexHandle, Entry> mEntries;
    MutexHandle mNextHandle = 1;
};

} // namespace Platform
