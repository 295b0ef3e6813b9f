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

    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::thread reader([&] {
        for (int round = 0; round < 64; ++round) {
            if (Site(round % 16) != 100 + round % 16)
                wrong.fetch_add(1);
            for (int spin = 0; spin < 200; ++spin) {
                const int value = ModValRead<int>(flipping, 5);
                if (value != 5 && value != 9)
                    wrong.fetch_add(1);
            }
            std::this_thread::yield();
        }
        done.store(true);
    });
    int rounds = 0;
    for (; !done.load() || rounds < 4; ++rounds) {
        Write("a.cpp", rounds % 2 ? "\n M(5)\n" : "\n M(9)\n", kProgramTime + 2 + rounds);
        ModValReparse();
    }
    reader.join();
    EXPECT_EQ(wrong.load(), 0);
    // The last reparse re-read this file too, where the sites were first used.
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(Site(n), 100 + n);
    EXPECT_EQ(ModValRead<int>(flipping, 5), (rounds - 1) % 2 ? 5 : 9);
}

} // namespace
