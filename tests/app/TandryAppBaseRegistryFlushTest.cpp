// When registry changes reach the settings file: once per settings save, a
// second after a lone change (from the main loop, on its clock), and at
// shutdown. The headless registry counts the writes a file would take.
#include "LoopTestSupport.h"

namespace LoopTest {
namespace {

class RegistryFlush : public LoopFixture {
protected:
    void SetUp() override
    {
        LoopFixture::SetUp();
        mApp->mRegistryKey = "Hollowmere\\Moorglen";
    }

    int Writes() { return mPlatform->Registry().GetWriteCount(); }

    bool Stored(const std::string& name)
    {
        return mPlatform->Registry().Snapshot().FindValue("SOFTWARE\\Hollowmere\\Moorglen", name) != nullptr;
    }
};

TEST_F(RegistryFlush, ASettingsSaveIsOneWriteAndASaveWithoutChangesIsNone)
{
    const int before = Writes();
    mApp->SaveSettingsToRegistry();
    EXPECT_EQ(Writes(), before + 1);
    EXPECT_FALSE(mPlatform->Registry().HasUnsavedChanges());
    mApp->SaveSettingsToRegistry();
    EXPECT_EQ(Writes(), before + 1);

    // The save flushed; the loop's deadline that its writes armed writes nothing more.
    OpenWindow();
    Clock().Advance(5000);
    RunCycle();
    RunCycle();
    EXPECT_EQ(Writes(), before + 1);
}

TEST_F(RegistryFlush, ALoneWriteWaitsForTheLoopEvenLongAfterItsSecond)
{
    OpenWindow();
    RunCycle();
    const int before = Writes();
    ASSERT_TRUE(mApp->WriteRegistryBool("HintsShown", true));
    Clock().Advance(5000);
    EXPECT_EQ(Writes(), before);
    mApp->RunUpdateStep(nullptr);
    EXPECT_EQ(Writes(), before + 1);
    EXPECT_FALSE(mPlatform->Registry().HasUnsavedChanges());
}

TEST_F(RegistryFlush, ALoneWriteReachesTheFileOneSecondOfLoopTimeLater)
{
    OpenWindow();
    StartTimingAndAdvance(10);
    const int before = Writes();
    const uint32_t written = Clock().TimeGetTime();
    ASSERT_TRUE(mApp->WriteRegistryBool("HintsShown", true));
    ASSERT_TRUE(RunCyclesUntil([&] { return Writes() != before || Clock().TimeGetTime() - written >= 999; }));
    EXPECT_EQ(Writes(), before) << "written early, after " << Clock().TimeGetTime() - written << " ms";
    ASSERT_TRUE(RunCyclesUntil([&] { return Writes() != before; }));
    const uint32_t waited = Clock().TimeGetTime() - written;
    EXPECT_GE(waited, 1000u);
    // No later than the first step after the second is over; a cycle sleeps at most a frame.
    EXPECT_LE(waited, 1000u + 2 * static_cast<uint32_t>(mApp->mFrameTimeMs));
    EXPECT_EQ(Writes(), before + 1);
}

TEST_F(RegistryFlush, AChangeMadeBesideTheApplicationIsFlushedAsWell)
{
    OpenWindow();
    RunCycle();
    const int before = Writes();
    Platform::RegistryKey key;
    ASSERT_TRUE(mPlatform->Registry().CreateKey("SOFTWARE\\Elsewhere", key));
    RunCycle();
    EXPECT_EQ(Writes(), before);
    Clock().Advance(1000);
    RunCycle();
    EXPECT_EQ(Writes(), before + 1);
}

// A settings folder that cannot be written: the tries come after 1, 2, 4,
// ... seconds, then once a minute, and the first good one ends the wait.
TEST_F(RegistryFlush, FailedWritesAreTriedAgainLessAndLessOftenUpToOnceAMinute)
{
    OpenWindow();
    RunCycle();
    mPlatform->Registry().FailWrites(true);
    const int before = Writes();
    const uint32_t start = Clock().TimeGetTime();
    ASSERT_TRUE(mApp->WriteRegistryBool("HintsShown", true));
    std::vector<uint32_t> tries;
    while (Clock().TimeGetTime() - start < 250000) {
        Clock().Advance(250);
        const int seen = Writes();
        RunCycle();
        if (Writes() != seen)
            tries.push_back(Clock().TimeGetTime() - start);
    }
    // The waits before each try, in seconds; each try comes within a
    // quarter second and a cycle of its wait's end.
    const std::vector<uint32_t> waits = {1, 2, 4, 8, 16, 32, 60, 60, 60};
    ASSERT_EQ(tries.size(), waits.size()) << Writes() - before << " tries";
    uint32_t previous = 0;
    for (size_t i = 0; i < tries.size(); ++i) {
        EXPECT_GE(tries[i] - previous, waits[i] * 1000) << i;
        EXPECT_LE(tries[i] - previous, waits[i] * 1000 + 500) << i;
        previous = tries[i];
    }
    mPlatform->Registry().FailWrites(false);
    while (mPlatform->Registry().HasUnsavedChanges() && Clock().TimeGetTime() - start < 400000) {
        Clock().Advance(250);
        RunCycle();
    }
    EXPECT_FALSE(mPlatform->Registry().HasUnsavedChanges());
    // Written now: the next lone change waits one second again.
    const int written = Writes();
    const uint32_t again = Clock().TimeGetTime();
    ASSERT_TRUE(mApp->WriteRegistryBool("HintsShown", false));
    ASSERT_TRUE(RunCyclesUntil([&] { return Writes() != written; }));
    EXPECT_LE(Clock().TimeGetTime() - again, 1000u + 2 * static_cast<uint32_t>(mApp->mFrameTimeMs));
}

// The settings saved while the game runs reach the file in one write, and
// the run stays marked in progress until its real end.
TEST_F(RegistryFlush, ASaveWhileRunningIsOneWriteAndKeepsTheRunInProgress)
{
    mApp->LoadSettingsFromRegistry();
    int inProgress = -1;
    ASSERT_TRUE(mApp->ReadRegistryDword("InProgress", &inProgress));
    ASSERT_EQ(inProgress, 1);
    mApp->SetMusicVolume(0.25);
    const int before = Writes();
    EXPECT_TRUE(mApp->SaveSettingsNow());
    EXPECT_EQ(Writes(), before + 1);
    EXPECT_FALSE(mPlatform->Registry().HasUnsavedChanges());
    int music = -1;
    ASSERT_TRUE(mApp->ReadRegistryDword("MusicVolume", &music));
    EXPECT_EQ(music, 25);
    ASSERT_TRUE(mApp->ReadRegistryDword("InProgress", &inProgress));
    EXPECT_EQ(inProgress, 1);
    mPlatform->Registry().FailWrites(true);
    mApp->SetMusicVolume(0.5);
    EXPECT_FALSE(mApp->SaveSettingsNow());
    mPlatform->Registry().FailWrites(false);
    mApp->Shutdown();
    ASSERT_TRUE(mApp->ReadRegistryDword("InProgress", &inProgress));
    EXPECT_EQ(inProgress, 0);
}

TEST_F(RegistryFlush, ShutdownFlushesWhatIsLeft)
{
    // Settings never loaded: the shutdown saves none, yet the lone write is kept.
    const int before = Writes();
    ASSERT_TRUE(mApp->WriteRegistryBool("HintsShown", true));
    mApp->Shutdown();
    mApp.reset();
    EXPECT_EQ(Writes(), before + 1);
    EXPECT_TRUE(Stored("HintsShown"));
    EXPECT_FALSE(mPlatform->Registry().HasUnsavedChanges());
}

TEST_F(RegistryFlush, ShutdownWithLoadedSettingsSavesThemInOneWrite)
{
    mApp->LoadSettingsFromRegistry();
    ASSERT_TRUE(mApp->mSettingsLoaded);
    const int before = Writes();
    ASSERT_TRUE(mApp->WriteRegistryBool("HintsShown", true));
    mApp->Shutdown();
    EXPECT_EQ(Writes(), before + 1);
    EXPECT_TRUE(Stored("HintsShown"));
    EXPECT_TRUE(Stored("WaitForVSync"));
    mApp.reset();
    EXPECT_EQ(Writes(), before + 1);
}

} // namespace
} // namespace LoopTest
