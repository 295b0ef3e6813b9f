/*
 * Tests how the application base class stores its settings in the registry. The AppSettings
 * fixture works against the headless platform's registry. StoreRaw plants values the way an
 * earlier run would have left them. Stored and StoredNamesInOrder read the result back from a
 * fresh snapshot. The tests load or save settings, or call the raw read, write and erase helpers,
 * and then check what reached the registry. They also cover what the demo recording and playback
 * seam sees or supplies in place of the registry.
 */
#include "app/TandryAppBase.h"

#include "AppTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace AppTest;

class AppSettings : public AppFixture {
protected:
    // Creates the key path if needed and writes the bytes under the given type without any checks.
    // A failing ASSERT here returns only from this helper, not from the calling test.
    void StoreRaw(const std::string& keyPath, const std::string& name, uint32_t type, std::vector<uint8_t> bytes)
    {
        Platform::RegistryKey key;
        ASSERT_TRUE(mPlatform->Registry().CreateKey(keyPath, key));
        ASSERT_TRUE(mPlatform->Registry().SetValue(key, name, type, bytes.data(), static_cast<uint32_t>(bytes.size())));
    }

    // The returned pointer points into mSnapshot, so it stays valid only until the next call to
    // Stored or StoredNamesInOrder takes a new snapshot.
    const Platform::RegistryValue* Stored(const std::string& keyPath, const std::string& name)
    {
        mSnapshot = mPlatform->Registry().Snapshot();
        return mSnapshot.FindValue(keyPath, name);
    }

    // Value names of the game's key in the order they were first set.
    std::vector<std::string> StoredNamesInOrder()
    {
        std::vector<std::string> names;
        mSnapshot = mPlatform->Registry().Snapshot();
        // The snapshot's keys are matched after FoldCase on both sides, so a key stored with
        // different letter case still counts as the game's key.
        for (const auto& [folded, key] : mSnapshot.Keys()) {
            if (Platform::RegistryStore::FoldCase(key.path) == Platform::RegistryStore::FoldCase(kKey)) {
                for (const auto& value : key.values)
                    names.push_back(value.name);
            }
        }
        return names;
    }

    // The full path under SOFTWARE for the application's default registry key. The tests in this
    // file expect an unchanged TandryApp to read and write its values here.
    static constexpr const char* kKey = "SOFTWARE\\Hollowmere\\Moorglen";

private:
    // Holds the latest snapshot so that pointers handed out by Stored remain usable.
    Platform::RegistryStore mSnapshot;
};

// With mRegistryKey cleared, every helper must fail or do nothing. The empty snapshot at the end
// shows that neither save nor load created a key.
TEST_F(AppSettings, EmptyKeyFailsEverythingAndTouchesNothing)
{
    TestApp app;
    app.mRegistryKey.clear();
    const std::vector<uint8_t> bytes = DwordBytes(5);
    uint32_t type = 0;
    uint8_t data[4] = {};
    uint32_t length = 4;
    EXPECT_FALSE(app.WriteRegistryRaw("MusicVolume", Platform::REG_DWORD, bytes.data(), 4));
    EXPECT_FALSE(app.WriteRegistryBool("Muted", true));
    EXPECT_FALSE(app.WriteRegistryString("DemoJumpTime", "1:30"));
    EXPECT_FALSE(app.ReadRegistryRaw("MusicVolume", &type, data, &length));
    int value = 7;
    EXPECT_FALSE(app.ReadRegistryDword("MusicVolume", &value));
    // A failed read leaves the caller's output untouched.
    EXPECT_EQ(value, 7);
    app.EraseRegistryValue("MusicVolume");
    app.SaveSettingsToRegistry();
    app.LoadSettingsFromRegistry();
    EXPECT_TRUE(mPlatform->Registry().Snapshot().Keys().empty());
}

// The part of the name before its last backslash becomes a subkey. So "Config\\Window\\Left" is
// stored as value "Left" under "...\\Config\\Window", and not as one flat name under kKey.
TEST_F(AppSettings, NameWithBackslashesNamesASubKey)
{
    TestApp app;
    const std::vector<uint8_t> bytes = DwordBytes(40);
    ASSERT_TRUE(app.WriteRegistryRaw("Config\\Window\\Left", Platform::REG_DWORD, bytes.data(), 4));
    const Platform::RegistryValue* stored = Stored("SOFTWARE\\Hollowmere\\Moorglen\\Config\\Window", "Left");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->data, bytes);
    EXPECT_EQ(Stored(kKey, "Config\\Window\\Left"), nullptr);
    int value = 0;
    EXPECT_TRUE(app.ReadRegistryDword("Config\\Window\\Left", &value));
    EXPECT_EQ(value, 40);
    // A partial path fails, because the value lives under Config\\Window and not under Config.
    EXPECT_FALSE(app.ReadRegistryDword("Config\\Left", &value));
}

// Only a four-byte REG_DWORD counts as a number. A string, a four-byte REG_BINARY, or a DWORD of
// two or eight bytes must all leave the 0.85 default.
TEST_F(AppSettings, ValuesOfTheWrongShapeKeepTheDefault)
{
    struct Case {
        const char* name;
        uint32_t type;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"string", Platform::REG_SZ, {'8', '0'}},
        {"binary of four bytes", Platform::REG_BINARY, DwordBytes(80)},
        {"short number", Platform::REG_DWORD, {80, 0}},
        {"long number", Platform::REG_DWORD, {80, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same value name, and each gets a fresh TestApp, so no case sees
        // another's result.
        StoreRaw(kKey, "MusicVolume", c.type, c.bytes);
        TestApp app;
        app.LoadSettingsFromRegistry();
        EXPECT_DOUBLE_EQ(app.mMusicVolume, 0.85);
    }
}

// Loading applies no clamping. For example, MusicVolume 250 divided by 100 gives 2.5, above full
// volume. CustomCursors 2 counts as true. ScreenMode 1 means full screen. The all-ones PreferredX
// comes back as -1.
TEST_F(AppSettings, LoadTakesEveryValueAsItIs)
{
    StoreDword("MusicVolume", 250);
    StoreDword("SfxVolume", 40);
    StoreDword("ScreenMode", 1);
    StoreDword("Muted", 1);
    StoreDword("PreferredX", static_cast<uint32_t>(-1));
    StoreDword("PreferredY", 120);
    StoreDword("CustomCursors", 2);
    StoreDword("WaitForVSync", 1);
    StoreDword("InProgress", 1);
    TestApp app;
    app.LoadSettingsFromRegistry();
    EXPECT_TRUE(app.mSettingsLoaded);
    EXPECT_DOUBLE_EQ(app.mMusicVolume, 2.5);
    EXPECT_DOUBLE_EQ(app.mSfxVolume, 0.4);
    EXPECT_FALSE(app.mWindowed);
    EXPECT_EQ(app.mMuteCount, 1);
    EXPECT_EQ(app.mPreferredX, -1);
    EXPECT_EQ(app.mPreferredY, 120);
    EXPECT_TRUE(app.mCustomCursorsEnabled);
    // Turning custom cursors on during load also applies the cursor.
    EXPECT_GE(IndexOf("ApplyCursor"), 0);
    EXPECT_TRUE(app.mWaitForVSync);
    // A stored InProgress of 1 tells load that the previous run did not end cleanly, and load
    // leaves the value at 1.
    EXPECT_FALSE(app.mLastRunClean);
    EXPECT_EQ(StoredDword("InProgress"), 1u);
}

TEST_F(AppSettings, AbsentValuesKeepTheDefaults)
{
    TestApp app;
    app.LoadSettingsFromRegistry();
    EXPECT_DOUBLE_EQ(app.mMusicVolume, 0.85);
    EXPECT_TRUE(app.mWindowed);
    EXPECT_EQ(app.mMuteCount, 0);
    EXPECT_EQ(app.mPreferredX, -1);
    EXPECT_FALSE(app.mCustomCursorsEnabled);
    EXPECT_TRUE(app.mLastRunClean);
    EXPECT_EQ(IndexOf("ApplyCursor"), -1);
}

// Saving follows its own order, which differs from the order in which load reads. Volumes are
// stored as whole percent with the fraction dropped: 0.857 gives 85.7 and is saved as 85, not 86.
// -1 is stored as the bit pattern 0xFFFFFFFF, and InProgress is written as 0.
TEST_F(AppSettings, SaveWritesWholePercentInTheFixedOrder)
{
    TestApp app;
    app.mMusicVolume = 0.857;
    app.mSfxVolume = 2.5;
    app.mWindowed = false;
    app.mPreferredX = 30;
    app.mPreferredY = -1;
    app.mCustomCursorsEnabled = true;
    app.mWaitForVSync = true;
    app.SaveSettingsToRegistry();
    const std::vector<std::string> order = {"MusicVolume", "SfxVolume",     "Muted",      "ScreenMode",  "PreferredX",
                                            "PreferredY",  "CustomCursors", "InProgress", "WaitForVSync"};
    EXPECT_EQ(StoredNamesInOrder(), order);
    EXPECT_EQ(StoredDword("MusicVolume"), 85u);
    EXPECT_EQ(StoredDword("SfxVolume"), 250u);
    EXPECT_EQ(StoredDword("ScreenMode"), 1u);
    EXPECT_EQ(StoredDword("PreferredX"), 30u);
    EXPECT_EQ(StoredDword("PreferredY"), 0xFFFFFFFFu);
    EXPECT_EQ(StoredDword("CustomCursors"), 1u);
    EXPECT_EQ(StoredDword("InProgress"), 0u);
    EXPECT_EQ(StoredDword("WaitForVSync"), 1u);
}

// Huge volumes are clamped to the 32-bit signed range rather than overflowing. 1e30 becomes
// 0x7FFFFFFF and -1e30 becomes 0x80000000.
TEST_F(AppSettings, VolumesFarOutOfRangeSaveWithoutOverflow)
{
    TestApp app;
    app.mMusicVolume = 1e30;
    app.mSfxVolume = -1e30;
    app.SaveSettingsToRegistry();
    EXPECT_EQ(StoredDword("MusicVolume"), 0x7FFFFFFFu);
    EXPECT_EQ(StoredDword("SfxVolume"), 0x80000000u);
}

// Mute(false) counts as a user mute and Mute(true) as an automatic one. Only user mutes reach the
// saved value, so "both" saves 1.
TEST_F(AppSettings, OnlyTheUsersMuteIsSaved)
{
    struct Case {
        const char* name;
        int userMutes;
        int automaticMutes;
        uint32_t saved;
    };
    const Case cases[] = {
        {"not muted", 0, 0, 0},
        {"muted by focus loss only", 0, 1, 0},
        {"muted by the user", 1, 0, 1},
        {"both", 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestApp app;
        for (int i = 0; i < c.userMutes; ++i)
            app.Mute(false);
        for (int i = 0; i < c.automaticMutes; ++i)
            app.Mute(true);
        app.SaveSettingsToRegistry();
        EXPECT_EQ(StoredDword("Muted"), c.saved);
    }
}

// A stored count of 1 becomes a user mute at load. The automatic mute added afterwards does not
// change what is saved.
TEST_F(AppSettings, AStoredMuteStartsMuted)
{
    StoreDword("Muted", 1);
    TestApp app;
    app.LoadSettingsFromRegistry();
    EXPECT_EQ(app.mMuteCount, 1);
    EXPECT_TRUE(app.IsMuted());
    app.Mute(true);
    app.SaveSettingsToRegistry();
    EXPECT_EQ(StoredDword("Muted"), 1u);
}

// 0x80000000 loads as a negative count, and the test expects the saved user mute to come out as 0.
// 0x7FFFFFFF loads as the largest int, and one more user mute must stay there instead of wrapping.
TEST_F(AppSettings, ExtremeStoredMuteCountsNeitherOverflowNorWrap)
{
    StoreDword("Muted", 0x80000000u);
    {
        TestApp app;
        app.LoadSettingsFromRegistry();
        app.Mute(true);
        app.SaveSettingsToRegistry();
        EXPECT_EQ(StoredDword("Muted"), 0u);
    }
    StoreDword("Muted", 0x7FFFFFFFu);
    TestApp app;
    app.LoadSettingsFromRegistry();
    app.Mute(false);
    EXPECT_EQ(app.mMuteCount, 0x7FFFFFFF);
    EXPECT_TRUE(app.IsMuted());
}

// FailNextSet refuses only the next registry set. The recording gets each write's real outcome,
// false then true.
TEST_F(AppSettings, ARefusedWriteIsReportedAndRecordedAsAFailure)
{
    TestApp app;
    app.mRecordingDemo = true;
    mPlatform->Registry().FailNextSet();
    EXPECT_FALSE(app.WriteRegistryBool("Muted", true));
    EXPECT_TRUE(app.WriteRegistryBool("Muted", true));
    EXPECT_EQ(app.Seam().recordedWrites, (std::vector<bool>{false, true}));
}

// "1:30" is stored as REG_SZ with exactly its four characters and no terminating zero byte.
TEST_F(AppSettings, StringsAreStoredWithoutTheirTerminator)
{
    TestApp app;
    ASSERT_TRUE(app.WriteRegistryString("DemoJumpTime", "1:30"));
    const Platform::RegistryValue* stored = Stored(kKey, "DemoJumpTime");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->type, Platform::REG_SZ);
    EXPECT_EQ(stored->data, (std::vector<uint8_t>{'1', ':', '3', '0'}));
}

// Erasing a value that does not exist, even under a missing subkey, is harmless. Neither erase
// leaves anything in the recorded reads or writes.
TEST_F(AppSettings, EraseRemovesTheValueAndIsNotRecorded)
{
    StoreDword("Is3D", 1);
    TestApp app;
    app.mRecordingDemo = true;
    app.EraseRegistryValue("Is3D");
    app.EraseRegistryValue("Absent\\Value");
    EXPECT_EQ(StoredDword("Is3D"), std::nullopt);
    EXPECT_TRUE(app.Seam().recordedWrites.empty());
    EXPECT_TRUE(app.Seam().recordedReads.empty());
}

// The wide "RegistryKey" string replaces the key, and it is looked up under SOFTWARE. SfxVolume 10
// there gives 0.1, and the InProgress value that load writes lands under the replaced key too.
TEST_F(AppSettings, RegistryKeyCanBeReplacedThroughTheStringTable)
{
    StoreRaw("SOFTWARE\\Other\\Game", "SfxVolume", Platform::REG_DWORD, DwordBytes(10));
    TestApp app;
    app.SetString("RegistryKey", L"Other\\Game");
    app.LoadSettingsFromRegistry();
    EXPECT_EQ(app.mRegistryKey, "Other\\Game");
    EXPECT_DOUBLE_EQ(app.mSfxVolume, 0.1);
    EXPECT_NE(Stored("SOFTWARE\\Other\\Game", "InProgress"), nullptr);
}

// U+0100 does not fit in a narrow character, so the key is dropped to empty. Load still marks the
// settings as loaded, and nothing is written afterwards.
TEST_F(AppSettings, AKeyThatCannotBeNarrowedTouchesNothing)
{
    TestApp app;
    app.SetString("RegistryKey", L"Hollowmere\\Moor\x0100glen");
    app.LoadSettingsFromRegistry();
    EXPECT_TRUE(app.mSettingsLoaded);
    EXPECT_EQ(app.mRegistryKey, "");
    app.SaveSettingsToRegistry();
    EXPECT_TRUE(mPlatform->Registry().Snapshot().Keys().empty());
}

// While recording, each read is echoed with its success flag, type and data. A failed read is
// recorded with empty data.
TEST_F(AppSettings, RecordingEchoesReadsAndWrites)
{
    StoreDword("MusicVolume", 60);
    TestApp app;
    app.mRecordingDemo = true;
    int value = 0;
    ASSERT_TRUE(app.ReadRegistryDword("MusicVolume", &value));
    EXPECT_FALSE(app.ReadRegistryDword("SfxVolume", &value));
    ASSERT_EQ(app.Seam().recordedReads.size(), 2u);
    EXPECT_TRUE(app.Seam().recordedReads[0].success);
    EXPECT_EQ(app.Seam().recordedReads[0].type, Platform::REG_DWORD);
    EXPECT_EQ(app.Seam().recordedReads[0].data, DwordBytes(60));
    EXPECT_FALSE(app.Seam().recordedReads[1].success);
    EXPECT_TRUE(app.Seam().recordedReads[1].data.empty());
}

// During playback, a read takes its outcome from the demo queue: 30 instead of the 60 in the
// registry. A write reports the recorded false and never reaches the registry.
TEST_F(AppSettings, PlaybackTakesOutcomesFromTheDemoAndLeavesTheRegistryAlone)
{
    StoreDword("MusicVolume", 60);
    TestApp app;
    app.mPlayingDemo = true;
    app.Seam().replayedReads.push_back({true, Platform::REG_DWORD, DwordBytes(30)});
    app.Seam().replayedWrites.push_back(false);
    int value = 0;
    ASSERT_TRUE(app.ReadRegistryDword("MusicVolume", &value));
    EXPECT_EQ(value, 30);
    EXPECT_FALSE(app.WriteRegistryBool("Muted", true));
    EXPECT_EQ(StoredDword("Muted"), std::nullopt);
}

// After the demo has finished, reads fail and writes claim success without touching the registry,
// logging a replay or taking anything from the queue.
TEST_F(AppSettings, OnceTheDemoHasFinishedReadsFailAndWritesSucceed)
{
    TestApp app;
    app.mPlayingDemo = true;
    app.mDemoFinished = true;
    app.Seam().replayedReads.push_back({true, Platform::REG_DWORD, DwordBytes(30)});
    int value = 0;
    EXPECT_FALSE(app.ReadRegistryDword("MusicVolume", &value));
    EXPECT_TRUE(app.WriteRegistryBool("Muted", true));
    EXPECT_TRUE(LogEntriesStartingWith("demo replay").empty());
    EXPECT_EQ(app.Seam().replayedReads.size(), 1u);
    EXPECT_EQ(StoredDword("Muted"), std::nullopt);
}

TEST_F(AppSettings, AReplayedValueNeverLandsPastTheCallersBuffer)
{
    TestApp app;
    app.mPlayingDemo = true;
    // Recorded by a run whose value was longer than the caller's buffer.
    app.Seam().replayedReads.push_back({true, Platform::REG_DWORD, {1, 2, 3, 4, 5, 6, 7, 8}});
    int value = 99;
    // The recorded eight bytes do not fit the four-byte int, so the read fails and leaves 99 in
    // place.
    EXPECT_FALSE(app.ReadRegistryDword("MusicVolume", &value));
    EXPECT_EQ(value, 99);

    // A seam that reports more than fits is not believed.
    app.Seam().overstateReadLength = true;
    app.Seam().replayedReads.push_back({true, Platform::REG_DWORD, {1, 2, 3, 4, 5, 6, 7, 8}});
    uint8_t bytes[4] = {9, 9, 9, 9};
    uint32_t type = 0;
    uint32_t length = 4;
    // Even when the seam claims a length larger than the buffer, the raw read fails and leaves
    // length, type and buffer as they were.
    EXPECT_FALSE(app.ReadRegistryRaw("MusicVolume", &type, bytes, &length));
    EXPECT_EQ(length, 4u);
    EXPECT_EQ(type, 0u);
    EXPECT_EQ(bytes[0], 9);
}

} // namespace
