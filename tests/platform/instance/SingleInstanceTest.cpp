/*
 * Tests the single-instance services, the headless one joined through a shared HeadlessSystem and
 * the socket one. In each, an instance registers a notify message and takes a named mutex. A later
 * instance finds the name taken and broadcasts, and the owner takes the queued notification once.
 * Socket tests also cover closing the mutex, separating instances by data folder, and dropping
 * malformed datagrams. The last test follows a broadcast into the owner's window pump.
 */
#include "platform/headless/HeadlessPlatform.h"
#include "platform/instance/SocketSingleInstance.h"
#include "platform/window/WindowMessages.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

using namespace Platform;

namespace {

intptr_t QuietProc(WindowHandle, uint32_t, uintptr_t, intptr_t)
{
    return 0;
}

// Appends the process id so that test processes running at once use different names, e.g. base
// Close in process 4242 gives Close4242Mutex.
std::string UniqueMutexName(const char* base)
{
    return std::string(base) + std::to_string(getpid()) + "Mutex";
}

// The same name in any case gives one number in 0xC000..0xFFFF; an empty name gives 0.
TEST(SingleInstance, RegisteredNamesGiveStableNumbersWithoutRegardToCase)
{
    HeadlessSingleInstance instance(nullptr);
    uint32_t notify = instance.RegisterWindowMessage("NotifyMoorglen");
    EXPECT_GE(notify, 0xC000u);
    EXPECT_LE(notify, 0xFFFFu);
    EXPECT_EQ(instance.RegisterWindowMessage("notifymoorglen"), notify);
    EXPECT_NE(instance.RegisterWindowMessage("Other"), notify);
    EXPECT_EQ(instance.RegisterWindowMessage(""), 0u);
}

// The steps both channels must take alike: first fresh, second told it existed,
// one record for one broadcast, and a new first instance once the first is gone.
template <typename MakeInstance>
void CheckHandOver(MakeInstance make, const std::string& mutexName)
{
    // make must build instances that see each other's names, as the shared system or the default
    // socket scope provides.
    auto first = make();
    auto second = make();
    uint32_t firstNotify = first->RegisterWindowMessage("NotifyMoorglen");
    uint32_t secondNotify = second->RegisterWindowMessage("NotifyMoorglen");
    MutexResult owned = first->CreateMutex(mutexName);
    EXPECT_NE(owned.handle, 0u);
    EXPECT_FALSE(owned.alreadyExisted);
    MutexResult opened = second->CreateMutex(mutexName);
    EXPECT_TRUE(opened.alreadyExisted);
    // The first instance receives it as the number it registered itself for that name.
    EXPECT_TRUE(second->BroadcastMessage(secondNotify));
    EXPECT_EQ(first->TakeNotifications(), std::vector<uint32_t>{firstNotify});
    EXPECT_TRUE(first->TakeNotifications().empty());
    EXPECT_TRUE(second->TakeNotifications().empty());
    // A number never registered is refused rather than sent.
    EXPECT_FALSE(second->BroadcastMessage(0xC000 + 999));

    // Destroying both releases the name, so the next instance owns it afresh.
    first.reset();
    second.reset();
    auto next = make();
    EXPECT_FALSE(next->CreateMutex(mutexName).alreadyExisted);
}

TEST(SingleInstance, HeadlessInstancesOfOneSystemHandOver)
{
    auto system = std::make_shared<HeadlessSystem>();
    CheckHandOver([&] { return std::make_unique<HeadlessSingleInstance>(system); }, "MoorglenMutex");
}

TEST(SingleInstance, SocketInstancesHandOver)
{
    CheckHandOver([] { return std::make_unique<SocketSingleInstance>(); }, UniqueMutexName("HandOver"));
}

TEST(SingleInstance, SocketClosingTheMutexFreesTheName)
{
    SocketSingleInstance first;
    std::string name = UniqueMutexName("Close");
    MutexResult owned = first.CreateMutex(name);
    ASSERT_FALSE(owned.alreadyExisted);
    // Closing the handle alone frees the name while the instance lives on.
    first.CloseMutex(owned.handle);
    SocketSingleInstance second;
    EXPECT_FALSE(second.CreateMutex(name).alreadyExisted);
}

// Two installs, or two users' games, keep their travellers in different data
// folders: neither is a second copy of the other. The same folder hands over.
TEST(SingleInstance, SocketInstancesOfDifferentScopesRunSideBySide)
{
    const std::string name = UniqueMutexName("Scope");
    const std::string home = "/home/player/.local/share/Hollowmere/Moorglen";
    // The same folder shares names, while another folder or none keeps instances apart, so all
    // three below own the same mutex name.
    SocketSingleInstance first(home);
    SocketSingleInstance elsewhere("/tmp/screenshot-test/share/Hollowmere/Moorglen");
    SocketSingleInstance unscoped;
    const uint32_t firstNotify = first.RegisterWindowMessage("NotifyMoorglen");
    // Registered, so that a notification would show below.
    elsewhere.RegisterWindowMessage("NotifyMoorglen");
    EXPECT_FALSE(first.CreateMutex(name).alreadyExisted);
    EXPECT_FALSE(elsewhere.CreateMutex(name).alreadyExisted);
    EXPECT_FALSE(unscoped.CreateMutex(name).alreadyExisted);

    // An instance in the first one's folder finds the name taken, and its broadcast reaches only
    // the first.
    SocketSingleInstance again(home);
    EXPECT_TRUE(again.CreateMutex(name).alreadyExisted);
    EXPECT_TRUE(again.BroadcastMessage(again.RegisterWindowMessage("NotifyMoorglen")));
    EXPECT_EQ(first.TakeNotifications(), std::vector<uint32_t>{firstNotify});
    EXPECT_TRUE(elsewhere.TakeNotifications().empty());
}

TEST(SingleInstance, SocketIgnoresDatagramsThatAreNotTheExactNotifyForm)
{
    SocketSingleInstance owner;
    owner.RegisterWindowMessage("NotifyMoorglen");
    std::string name = UniqueMutexName("Hostile");
    ASSERT_FALSE(owner.CreateMutex(name).alreadyExisted);

    int fd = socket(AF_UNIX, SOCK_DGRAM, 0);
    ASSERT_GE(fd, 0);
    // The zeroed address leaves sun_path[0] as 0, so the name after it is an abstract socket name
    // whose length is given, with no terminating null.
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::string path = "tandry." + std::to_string(getuid()) + "." + name;
    std::memcpy(address.sun_path + 1, path.data(), path.size());
    socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + path.size());
    // Each datagram differs from a valid notification: the bare message name, the prefix with no
    // name, the prefix with an unregistered name, and 600 bytes of filler.
    for (std::string junk : {std::string("NotifyMoorglen"), std::string("tandry-notify\n"),
                             std::string("tandry-notify\nUnknownMessage"), std::string(600, 'x')}) {
        // Send results are ignored; only the owner's queue is checked.
        sendto(fd, junk.data(), junk.size(), 0, reinterpret_cast<sockaddr*>(&address), length);
    }
    close(fd);
    EXPECT_TRUE(owner.TakeNotifications().empty());
}

TEST(SingleInstance, BroadcastReachesTheOwnersPumpAsOneRecordForItsMainWindow)
{
    // Two platforms on one system act as two processes on one machine.
    auto system = std::make_shared<HeadlessSystem>();
    HeadlessPlatform::Options options;
    options.system = system;
    HeadlessPlatform first(options);
    HeadlessPlatform second(options);
    first.Windows().RegisterWindowClass({"MainWindow", CS_DBLCLKS, QuietProc, 0});
    WindowHandle main = first.Windows().CreateWindow("MainWindow", L"", WS_POPUP, 0, 0, 0, 640, 480);
    uint32_t notify = first.Instance().RegisterWindowMessage("NotifyMoorglen");
    first.Instance().CreateMutex("MoorglenMutex");
    second.Instance().CreateMutex("MoorglenMutex");
    second.Instance().BroadcastMessage(second.Instance().RegisterWindowMessage("NotifyMoorglen"));

    WindowMessage record;
    // The owner's pump delivers it to the main window it created, with its registered number and
    // zero parameters.
    ASSERT_TRUE(first.Windows().PeekMessage(record));
    EXPECT_EQ(record.hwnd, main);
    EXPECT_EQ(record.message, notify);
    EXPECT_EQ(record.wParam, 0u);
    EXPECT_EQ(record.lParam, 0);
    // Exactly one record, so the broadcast was not duplicated.
    EXPECT_FALSE(first.Windows().PeekMessage(record));
}

} // namespace
