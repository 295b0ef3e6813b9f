/*
 * Claims each named mutex by binding a nonblocking datagram socket to an abstract address built
 * from the user id, a hash of the scope and the name. A successful bind means this process owns
 * the mutex; EADDRINUSE means another process does. Both outcomes get a handle in mEntries: owned
 * entries keep their socket, and foreign ones keep -1. BroadcastMessage sends one datagram to each
 * foreign entry, and TakeReceivedNames drains each owned socket. One lock guards the entries and
 * the handle counter.
 */
#include "platform/instance/SocketSingleInstance.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace Platform {
namespace {

// The exact datagram a broadcast sends: this prefix, then the message name.
constexpr char kNotifyPrefix[] = "tandry-notify\n";
// Excludes the terminating NUL, so the prefix is sent and compared without it.
constexpr size_t kNotifyPrefixLength = sizeof kNotifyPrefix - 1;
// A larger datagram arrives flagged MSG_TRUNC and is dropped.
constexpr size_t kMaxDatagram = 512;

// FNV-1a: the folder's path may be longer than a socket name may be.
uint64_t HashOf(const std::string& text)
{
    uint64_t hash = 14695981039346656037ull;
    for (const char c : text) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ull;
    }
    return hash;
}

socklen_t AddressFor(const std::string& scopeTag, const std::string& mutexName, sockaddr_un& address)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    // A leading NUL makes the name abstract: no file, freed with the last socket.
    std::string name = "tandry." + std::to_string(getuid()) + "." + (scopeTag.empty() ? "" : scopeTag + ".") + mutexName;
    // One byte of sun_path goes to the leading NUL.
    size_t room = sizeof address.sun_path - 1;
    if (name.size() > room)
        name.resize(room);
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    // The length covers only the family, the NUL and the name, because abstract names match by
    // exact length, not by a terminator.
    return static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
}

} // namespace

SocketSingleInstance::SocketSingleInstance(std::string scope)
{
    if (scope.empty())
        return;
    // Sixteen zero-padded hex digits of the 64-bit hash plus the terminator. An empty scope leaves
    // the tag empty, and AddressFor then skips its part.
    char tag[17];
    std::snprintf(tag, sizeof tag, "%016llx", static_cast<unsigned long long>(HashOf(scope)));
    mScopeTag = tag;
}

SocketSingleInstance::~SocketSingleInstance()
{
    for (auto& [handle, entry] : mEntries) {
        if (entry.socket >= 0)
            close(entry.socket);
    }
}

MutexResult SocketSingleInstance::CreateMutex(const std::string& name)
{
    MutexResult result;
    // Nonblocking, so draining the queue never waits.
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return result;
    sockaddr_un address;
    socklen_t length = AddressFor(mScopeTag, name, address);
    Entry entry;
    entry.name = name;
    if (bind(fd, reinterpret_cast<const sockaddr*>(&address), length) == 0) {
        int on = 1;
        // Has the kernel attach each sender's credentials, which TakeReceivedNames checks.
        setsockopt(fd, SOL_SOCKET, SO_PASSCRED, &on, sizeof on);
        entry.socket = fd;
    } else {
        // Any other bind failure returns without a handle. A taken name still gets one, so
        // broadcasts know where to send.
        result.alreadyExisted = errno == EADDRINUSE;
        close(fd);
        if (!result.alreadyExisted)
            return result;
    }
    std::lock_guard<std::mutex> hold(mLock);
    result.handle = mNextHandle++;
    mEntries.emplace(result.handle, std::move(entry));
    return result;
}

void SocketSingleInstance::CloseMutex(MutexHandle handle)
{
    std::lock_guard<std::mutex> hold(mLock);
    auto found = mEntries.find(handle);
    if (found == mEntries.end())
        return;
    // Closing the bound socket frees the abstract name for the next process to claim.
    if (found->second.socket >= 0)
        close(found->second.socket);
    mEntries.erase(found);
}

bool SocketSingleInstance::BroadcastMessage(uint32_t message)
{
    std::string name = NameOfMessage(message);
    // A message with no name sends nothing.
    if (name.empty())
        return false;
    std::string datagram = kNotifyPrefix + name;
    // An unbound sender; the kernel still supplies its credentials to a receiver with SO_PASSCRED
    // set.
    int fd = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool sent = false;
    std::lock_guard<std::mutex> hold(mLock);
    for (const auto& [handle, entry] : mEntries) {
        if (entry.socket >= 0)
            continue; // our own mutex: nobody else to tell
        sockaddr_un address;
        socklen_t length = AddressFor(mScopeTag, entry.name, address);
        // MSG_DONTWAIT makes a full receiver queue fail this send instead of blocking, and a short
        // send does not count. The result is true when at least one owner took the whole datagram.
        if (sendto(fd, datagram.data(), datagram.size(), MSG_DONTWAIT, reinterpret_cast<const sockaddr*>(&address),
                   length) == static_cast<ssize_t>(datagram.size()))
            sent = true;
    }
    close(fd);
    return sent;
}

std::vector<std::string> SocketSingleInstance::TakeReceivedNames()
{
    std::vector<std::string> names;
    std::lock_guard<std::mutex> hold(mLock);
    for (const auto& [handle, entry] : mEntries) {
        if (entry.socket < 0)
            continue;
        for (;;) {
            char buffer[kMaxDatagram];
            alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
            iovec part{buffer, sizeof buffer};
            msghdr header{};
            header.msg_iov = &part;
            header.msg_iovlen = 1;
            header.msg_control = control;
            header.msg_controllen = sizeof control;
            // An empty queue, or any other error, ends the drain of this socket.
            ssize_t got = recvmsg(entry.socket, &header, MSG_DONTWAIT);
            if (got < 0)
                break;
            // Any local process may write here: only our own user's exact notify form counts.
            const ucred* sender = nullptr;
            for (cmsghdr* c = CMSG_FIRSTHDR(&header); c != nullptr; c = CMSG_NXTHDR(&header, c)) {
                if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS)
                    sender = reinterpret_cast<const ucred*>(CMSG_DATA(c));
            }
            // Rejected datagrams are skipped, not fatal: the loop reads on to the next one.
            if (sender == nullptr || sender->uid != getuid() || (header.msg_flags & MSG_TRUNC) != 0)
                continue;
            std::string text(buffer, static_cast<size_t>(got));
            // At least one character must follow the prefix, so an empty name is rejected.
            if (text.size() <= kNotifyPrefixLength || text.compare(0, kNotifyPrefixLength, kNotifyPrefix) != 0)
                continue;
            names.push_back(text.substr(kNotifyPrefixLength));
        }
    }
    return names;
}

} // namespace Platform
