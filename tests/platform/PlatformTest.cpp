/*
 * Tests for the process-wide current platform and for the headless platform's services.
 * GetPlatform makes a platform on first use through a fallback factory, TryGetPlatform only reads
 * the current one, InstallHeadlessPlatform replaces it, and ResetPlatform clears it. Because that
 * state is shared across the process, each test that sets the current platform in this process
 * resets it before it ends. The headless services (folders, threads, shell, clipboard) are tested
 * on local instances. The last tests check that a window's procedure still reaches its own
 * platform while the window closes, both on reset and when the program exits.
 */
#include "platform/Platform.h"

#include "platform/headless/HeadlessPlatform.h"
#include "platform/window/WindowMessages.h"
#include "tests/support/FallbackPlatform.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <thread>

using namespace Platform;

namespace {

TEST(Platform, AHeadlessPlatformIsMadeOnFirstUseAndResetForgetsIt)
{
    // Start with no platform, because an earlier test in the same process may have left one
    // installed.
    ResetPlatform();
    EXPECT_EQ(TryGetPlatform(), nullptr);
    ::Platform::ServiceBundle& made = GetPlatform();
    EXPECT_EQ(TryGetPlatform(), &made);
    EXPECT_EQ(made.GetCompanyName(), "Hollowmere");
    EXPECT_EQ(made.GetProductName(), "Moorglen");
    EXPECT_NE(dynamic_cast<HeadlessPlatform*>(&made), nullptr);
    ResetPlatform();
    EXPECT_EQ(TryGetPlatform(), nullptr);
}

TEST(Platform, WithoutAFallbackAMissingPlatformIsAnErrorNotAGuess)
{
    ResetPlatform();
    // With no fallback factory, GetPlatform throws logic_error instead of building a platform, and
    // it leaves nothing current.
    SetFallbackPlatformFactory(nullptr);
    EXPECT_THROW(GetPlatform(), std::logic_error);
    EXPECT_EQ(TryGetPlatform(), nullptr);
    // Put the support factory back so that later tests again get a headless platform on first use.
    SetFallbackPlatformFactory(&TandryTest::MakeFallbackPlatform);
    EXPECT_NE(dynamic_cast<HeadlessPlatform*>(&GetPlatform()), nullptr);
    ResetPlatform();
}

TEST(Platform, InstallingReplacesThePreviousPlatform)
{
    HeadlessPlatform& first = InstallHeadlessPlatform();
    HeadlessPlatform::Options options;
    options.product = "Other";
    // Each install builds a new object and makes it the current one, so GetPlatform now returns
    // the second, with its own product name.
    HeadlessPlatform& second = InstallHeadlessPlatform(options);
    EXPECT_NE(&first, &second);
    EXPECT_EQ(&GetPlatform(), &second);
    EXPECT_EQ(GetPlatform().GetProductName(), "Other");
    ResetPlatform();
}

TEST(Platform, TheBootstrapTableIsWalkedByHint)
{
    // With a null hint the table's only entry is chosen. A hint that names no entry gives null and
    // an error text that lists the names available.
    std::array<const PlatformBootstrap*, 1> table{&kHeadlessBootstrap};
    PlatformConfig config{"Hollowmere", "Moorglen", {"-play"}};
    std::string error;
    auto chosen = CreatePlatform(table, nullptr, config, error);
    ASSERT_NE(chosen, nullptr);
    // The headless process reports a quoted executable path followed by the configured arguments.
    EXPECT_EQ(chosen->GetProcess().GetCommandLine(), "\"/opt/moorglen/moorglen\" -play");
    EXPECT_NE(CreatePlatform(table, "headless", config, error), nullptr);
    EXPECT_EQ(CreatePlatform(table, "x11", config, error), nullptr);
    EXPECT_NE(error.find("headless"), std::string::npos);
}

TEST(Platform, HeadlessFoldersAreTemporaryAndRemovedWithThePlatform)
{
    // Declared outside the block so the root can still be checked after the platform is destroyed.
    std::string root;
    {
        HeadlessPlatform platform;
        root = platform.Folders().GetRoot();
        EXPECT_EQ(platform.GetFolders().GetAppDataFolder(), root + "/data");
        EXPECT_EQ(platform.GetFolders().GetSettingsFolder(), root + "/config");
        EXPECT_TRUE(std::filesystem::is_directory(root + "/data"));
        // Each instance gets its own temporary root.
        HeadlessPlatform other;
        EXPECT_NE(other.Folders().GetRoot(), root);
    }
    // Destroying the platform removes its whole folder tree.
    EXPECT_FALSE(std::filesystem::exists(root));
}

TEST(Platform, HeadlessThreadPrioritiesAreRecordedPerThread)
{
    HeadlessPlatform platform;
    ThreadControl& threads = platform.GetThreads();
    uint32_t mainId = threads.GetCurrentThreadId();
    threads.SetCurrentThreadPriority(ThreadPriority::AboveNormal);
    uint32_t otherId = 0;
    // The join orders the write to otherId before it is read. Priorities are recorded per calling
    // thread id, and each set call is logged, which gives two changes.
    std::thread other([&] {
        otherId = threads.GetCurrentThreadId();
        threads.SetCurrentThreadPriority(ThreadPriority::Highest);
    });
    other.join();
    EXPECT_NE(mainId, otherId);
    EXPECT_EQ(platform.Threads().GetPriorityOf(mainId), ThreadPriority::AboveNormal);
    EXPECT_EQ(platform.Threads().GetPriorityOf(otherId), ThreadPriority::Highest);
    EXPECT_EQ(platform.Threads().GetChanges().size(), 2u);
}

TEST(Platform, HeadlessShellAndClipboard)
{
    HeadlessPlatform platform;
    // The scripted false answers only the next OpenUrl, and the following call returns true. Both
    // URLs are recorded.
    platform.Shell().ScriptResult(false);
    EXPECT_FALSE(platform.GetShell().OpenUrl("http://example.invalid/a"));
    EXPECT_TRUE(platform.GetShell().OpenUrl("http://example.invalid/b"));
    EXPECT_EQ(platform.Shell().GetOpenedUrls().size(), 2u);
    EXPECT_EQ(platform.GetClipboard().GetText(), std::nullopt);
    platform.GetClipboard().SetText("caf\xE9");
    EXPECT_EQ(platform.GetClipboard().GetText(), "caf\xE9");
}

} // namespace

namespace {

::Platform::ServiceBundle* gSeenAtDestroy = nullptr;

// Records which platform is current when WM_DESTROY arrives, then forwards to the current
// platform's default procedure. If nothing were current, GetPlatform here would build a fallback,
// which the test below checks against.
intptr_t AskingProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    if (message == WM_DESTROY)
        gSeenAtDestroy = TryGetPlatform();
    return GetPlatform().GetWindows().DefWindowProc(window, message, wParam, lParam);
}

TEST(Platform, WindowsCloseWhileTheirPlatformIsStillTheCurrentOne)
{
    HeadlessPlatform& platform = InstallHeadlessPlatform();
    // A registered class and a live window, so the platform still owns a window when it is reset.
    platform.Windows().RegisterWindowClass({"MainWindow", CS_DBLCLKS, AskingProc, 0});
    platform.Windows().CreateWindow("MainWindow", L"", WS_POPUP, 0, 0, 0, 10, 10);
    gSeenAtDestroy = nullptr;
    // Reset must destroy the platform's windows while it is still current, so the procedure sees
    // this same platform.
    ResetPlatform();
    EXPECT_EQ(gSeenAtDestroy, &platform);
    EXPECT_EQ(TryGetPlatform(), nullptr); // no platform was made on the way down
}

// A program that ends by exit (a second copy handing over, a fatal resource
// error) never resets its platform: the platform goes with the statics, and
// its windows' procedures must still reach a whole one as they close.
TEST(Platform, WindowsCloseWithTheirPlatformWhenTheProgramExits)
{
    // The block runs in a child process. std::exit runs static destructors with the platform still
    // installed, and the child must end with code 0; the empty pattern accepts any output.
    EXPECT_EXIT(
        {
            HeadlessPlatform& platform = InstallHeadlessPlatform();
            platform.Windows().RegisterWindowClass({"MainWindow", CS_DBLCLKS, AskingProc, 0});
            platform.Windows().CreateWindow("MainWindow", L"", WS_POPUP, 0, 0, 0, 10, 10);
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

} // namespace
