// The stopwatch on the headless performance counter, which moves with the
// virtual clock.
#include "app/PerfTimer.h"

#include "platform/headless/HeadlessPlatform.h"

#include <gtest/gtest.h>

namespace {

class PerfTimerTest : public ::testing::Test {
protected:
    void SetUp() override { mPlatform = &Platform::InstallHeadlessPlatform(); }
    void TearDown() override { Platform::ResetPlatform(); }
    Platform::HeadlessPlatform* mPlatform = nullptr;
};

TEST_F(PerfTimerTest, MeasuresWhileRunningAndFreezesAtStop)
{
    mPlatform->Clock().Advance(777);
    Tandry::PerfTimer timer;
    timer.Start();
    mPlatform->Clock().Advance(1500);
    EXPECT_EQ(timer.GetElapsedMs(), 1500.0);
    mPlatform->Clock().Advance(250);
    timer.Stop();
    EXPECT_FALSE(timer.running);
    mPlatform->Clock().Advance(4000);
    EXPECT_EQ(timer.GetElapsedMs(), 1750.0);
    // A second stop changes nothing either.
    timer.Stop();
    EXPECT_EQ(timer.GetElapsedMs(), 1750.0);

    // Started again, it measures from the new start.
    timer.Start();
    mPlatform->Clock().Advance(3);
    EXPECT_EQ(timer.GetElapsedMs(), 3.0);
}

TEST_F(PerfTimerTest, ANeverStartedTimerShowsZero)
{
    Tandry::PerfTimer timer;
    mPlatform->Clock().Advance(100);
    EXPECT_EQ(timer.GetElapsedMs(), 0.0);
    timer.Stop();
    EXPECT_EQ(timer.GetElapsedMs(), 0.0);
}

TEST_F(PerfTimerTest, MonthsOfRunningTimeStayExactEnough)
{
    Tandry::PerfTimer timer;
    timer.Start();
    // 140 days: past the range of nanoseconds times 1000 in 64 bits.
    const uint32_t kDayMs = 86'400'000;
    for (int day = 0; day < 140; ++day)
        mPlatform->Clock().Advance(kDayMs);
    mPlatform->Clock().Advance(7);
    const double expected = 140.0 * kDayMs + 7;
    EXPECT_NEAR(timer.GetElapsedMs(), expected, expected * 1e-12);
}

} // namespace
