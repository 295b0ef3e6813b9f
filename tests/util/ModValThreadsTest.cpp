// First uses of marked constants on a second thread while the main thread
// reparses. Meant for the ThreadSanitizer build (MOORGLEN_TSAN=ON); in the
// other builds it checks the values only.
#include "tests/util/ModValFixture.h"
#include "util/ModValReparse.h"

#include <atomic>
#include <thread>

#include "util/ModValMacros.h"

namespace {

using namespace Tandry;

// Sixteen use sites, each first used on the reader thread.
int Site(int n)
{
    switch (n) {
    case 0: return M(100);
    case 1: return M(101);
    case 2: return M(102);
    case 3: return M(103);
    case 4: return M(104);
    case 5: return M(105);
    case 6: return M(106);
    case 7: return M(107);
    case 8: return M1(108);
    case 9: return M2(109);
    case 10: return M3(110);
    case 11: return M4(111);
    case 12: return M5(112);
    case 13: return M6(113);
    case 14: return M7(114);
    default: return M8(115);
    }
}

class ModValThreadsTest : public ModValFixture {};

TEST_F(ModValThreadsTest, FirstUsesOnASecondThreadMeetAReparse)
{
    Write("a.cpp", "\n M(5)\n", kProgramTime + 1);
    ModValEntry& flipping = Entry("a.cpp", 2, 0);
    ModValRead<int>(flipping, 5);

    // Relaxed on purpose: the threads pace each other without ordering any
    // memory, so only the tunables' own locks and atomics keep them apart.
    std::atomic<int> reparses{0};
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::thread reader([&] {
        for (int n = 0; n < 16; ++n) {
            // Each site is first used while reparses go on, the first ones
            // before the first reparse has scanned the registry.
            while (n >= 2 && reparses.load(std::memory_order_relaxed) < n)
                std::this_thread::yield();
            if (Site(n) != 100 + n)
                wrong.fetch_add(1, std::memory_order_relaxed);
            for (int spin = 0; spin < 100; ++spin) {
                const int value = ModValRead<int>(flipping, 5);
                if (value != 5 && value != 9)
                    wrong.fetch_add(1, std::memory_order_relaxed);
            }
        }
        done.store(true, std::memory_order_relaxed);
    });
    int rounds = 0;
    for (; !done.load(std::memory_order_relaxed) || rounds < 20; ++rounds) {
        // The kind changes with every edit: a reader must never see the
        // cleared field of the kind that was just replaced.
        Write("a.cpp", rounds % 2 ? "\n M(5)\n" : "\n M(9.5)\n", kProgramTime + 2 + rounds);
        ModValReparse();
        reparses.fetch_add(1, std::memory_order_relaxed);
    }
    reader.join();
    EXPECT_EQ(wrong.load(), 0);
    // The later reparses re-read this file too, where the sites were first used.
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(Site(n), 100 + n);
    EXPECT_EQ(ModValRead<int>(flipping, 5), (rounds - 1) % 2 ? 5 : 9);
    // Once this file's own time is seen, a.cpp's older stamps only warn.
    for (const auto& box : Boxes())
        EXPECT_EQ(box.caption, L"MODVAL WARNING!");
}

} // namespace
