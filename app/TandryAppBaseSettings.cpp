// The application's values in the registry, and their echo through a demo.
#include "app/TandryAppBase.h"

#include "app/DemoSeam.h"
#include "platform/Platform.h"
#include "util/StringUtils.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace Tandry {

namespace {

// Registry DWORD values are handled as exactly four bytes, and the reads below reject a value of
// any other length.
constexpr uint32_t kDwordSize = 4;

// Writes the lowest byte first whatever the host's byte order: 0x01020304 becomes the bytes 04 03
// 02 01.
void PutDword(uint8_t* bytes, uint32_t value)
{
    for (uint32_t i = 0; i < kDwordSize; ++i)
        bytes[i] = static_cast<uint8_t>(value >> (8 * i));
}

// The inverse of PutDword: the bytes 04 03 02 01 give back 0x01020304.
uint32_t GetDword(const uint8_t* bytes)
{
    uint32_t value = 0;
    for (uint32_t i = 0; i < kDwordSize; ++i)
        value |= static_cast<uint32_t>(bytes[i]) << (8 * i);
    return value;
}

// Whole percent, truncated; volumes far outside 0..1 are held at the int range.
int VolumePercent(double volume)
{
    // Truncation goes toward zero: 0.755 gives 75 and -0.019 gives 0, while 1e12 is held at
    // INT_MAX by the clamp below.
    const double percent = std::trunc(volume * 100);
    // A NaN has no int value, so it is reported as 0.
    if (std::isnan(percent))
        return 0;
    return static_cast<int>(std::clamp(percent, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

} // namespace

// The name is split at its last backslash. With mRegistryKey "Game", the name "Options\\Volume"
// opens "SOFTWARE\\Game\\Options" with the value name "Volume", and a name with no backslash opens
// "SOFTWARE\\Game". An empty mRegistryKey makes every read and write fail here.
bool TandryAppBase::OpenRegistryKey(const std::string& name, bool create, Platform::RegistryKey& key,
                                    std::string& valueName) const
{
    if (mRegistryKey.empty())
        return false;
    std::string keyPath = "SOFTWARE\\" + mRegistryKey;
    const size_t split = name.rfind('\\');
    if (split == std::string::npos) {
        valueName = name;
    } else {
        keyPath += "\\" + name.substr(0, split);
        valueName = name.substr(split + 1);
    }
    Platform::Registry& registry = Platform::GetPlatform().GetRegistry();
    // A missing key is created only when create is set, which only WriteRegistryRaw does, so reads
    // and EraseRegistryValue never add keys.
    return registry.OpenKey(keyPath, key) || (create && registry.CreateKey(keyPath, key));
}

// On entry *length is the size of the caller's buffer; on success it holds the bytes written. In
// playback the values come from the demo stream and the registry is not touched. While recording,
// every live read is appended, failures included, so playback meets the same sequence.
bool TandryAppBase::ReadRegistryRaw(const std::string& name, uint32_t* type, uint8_t* data, uint32_t* length)
{
    if (mPlayingDemo) {
        // Once the demo has run out, every read fails as if the value were absent.
        if (mDemoFinished)
            return false;
        // The seam fills a buffer of the caller's size, and the caller's
        // outputs change only when the recorded value fits.
        const uint32_t capacity = length != nullptr ? *length : 0;
        // With a null length the capacity is 0, so only a recorded value of zero bytes can
        // succeed.
        std::vector<uint8_t> replayed(capacity);
        uint32_t replayedType = 0;
        uint32_t replayedLength = capacity;
        if (!mDemoSeam->ReplayRegistryRead(replayedType, replayed.data(), replayedLength) ||
            replayedLength > capacity)
            return false;
        if (type != nullptr)
            *type = replayedType;
        if (data != nullptr && replayedLength > 0)
            std::copy(replayed.begin(), replayed.begin() + replayedLength, data);
        if (length != nullptr)
            *length = replayedLength;
        return true;
    }

    bool success = false;
    Platform::RegistryKey key;
    std::string valueName;
    if (OpenRegistryKey(name, false, key, valueName))
        success = Platform::GetPlatform().GetRegistry().QueryValue(key, valueName, type, data, length);

    // A failed read is recorded too, with type 0 and no data, so that the reads replayed later
    // stay in step with the stream.
    if (mRecordingDemo) {
        mDemoSeam->RecordRegistryRead(success, success && type != nullptr ? *type : 0, success ? data : nullptr,
                                      success && length != nullptr ? *length : 0);
    }
    return success;
}

// In playback only the recorded success flag is returned, and once the demo has run out every
// write reports success.
bool TandryAppBase::WriteRegistryRaw(const std::string& name, uint32_t type, const uint8_t* data, uint32_t length)
{
    if (mPlayingDemo) {
        if (mDemoFinished)
            return true;
        return mDemoSeam->ReplayRegistryWrite();
    }

    bool success = false;
    Platform::RegistryKey key;
    std::string valueName;
    if (OpenRegistryKey(name, true, key, valueName))
        success = Platform::GetPlatform().GetRegistry().SetValue(key, valueName, type, data, length);
    // Only a successful write calls ArmRegistryFlush, and it passes the current clock time.
    if (success)
        ArmRegistryFlush(Platform::GetPlatform().GetClock().TimeGetTime());

    if (mRecordingDemo)
        mDemoSeam->RecordRegistryWrite(success);
    return success;
}

// A value of another type or size, such as a REG_SZ holding "50", fails, and *value is then left
// unchanged.
bool TandryAppBase::ReadRegistryDword(const std::string& name, int* value)
{
    uint8_t bytes[kDwordSize] = {};
    uint32_t type = 0;
    uint32_t length = kDwordSize;
    if (!ReadRegistryRaw(name, &type, bytes, &length) || type != Platform::REG_DWORD || length != kDwordSize)
        return false;
    *value = static_cast<int>(GetDword(bytes));
    return true;
}

// Any nonzero DWORD reads as true.
bool TandryAppBase::ReadRegistryBool(const std::string& name, bool* value)
{
    int number = 0;
    if (!ReadRegistryDword(name, &number))
        return false;
    *value = number != 0;
    return true;
}

bool TandryAppBase::WriteRegistryDword(const std::string& name, int value)
{
    uint8_t bytes[kDwordSize];
    PutDword(bytes, static_cast<uint32_t>(value));
    return WriteRegistryRaw(name, Platform::REG_DWORD, bytes, kDwordSize);
}

bool TandryAppBase::WriteRegistryBool(const std::string& name, bool value)
{
    return WriteRegistryDword(name, value ? 1 : 0);
}

// Only the string's characters are written, as size() bytes, with no terminating null.
bool TandryAppBase::WriteRegistryString(const std::string& name, const std::string& value)
{
    return WriteRegistryRaw(name, Platform::REG_SZ, reinterpret_cast<const uint8_t*>(value.data()),
                            static_cast<uint32_t>(value.size()));
}

// Unlike the reads and writes, this goes straight to the registry in every mode, with no demo
// record or replay.
void TandryAppBase::EraseRegistryValue(const std::string& name)
{
    Platform::RegistryKey key;
    std::string valueName;
    if (OpenRegistryKey(name, false, key, valueName))
        Platform::GetPlatform().GetRegistry().DeleteValue(key, valueName);
}

// A value replaces its field only when its read succeeds, so the fields keep their earlier values
// for anything missing. The "RegistryKey" lookup may swap in another key name, with the current
// one as the default.
void TandryAppBase::LoadSettingsFromRegistry()
{
    // Set before the early return, so Shutdown's save still runs; with an empty key its writes
    // fail in OpenRegistryKey.
    mSettingsLoaded = true;

    mRegistryKey = WideToNarrow(LookupString("RegistryKey", WidenString(mRegistryKey)));
    if (mRegistryKey.empty())
        return;

    int value = 0;
    // Stored as whole percent: 75 becomes 0.75.
    if (ReadRegistryDword("MusicVolume", &value))
        mMusicVolume = value / 100.0;
    if (ReadRegistryDword("SfxVolume", &value))
        mSfxVolume = value / 100.0;
    // 0 means windowed, which matches the save's !mWindowed.
    if (ReadRegistryDword("ScreenMode", &value))
        mWindowed = value == 0;
    // The raw int goes into the count, so it may be negative or huge; hence the guards in Mute and
    // the 64-bit difference in the save.
    if (ReadRegistryDword("Muted", &value))
        mMuteCount = value;
    if (ReadRegistryDword("PreferredX", &value))
        mPreferredX = value;
    if (ReadRegistryDword("PreferredY", &value))
        mPreferredY = value;
    if (ReadRegistryDword("CustomCursors", &value))
        SetCustomCursorsEnabled(value != 0);
    if (ReadRegistryDword("WaitForVSync", &value))
        mWaitForVSync = value != 0;
    // A nonzero mark means the last run never reached the end-of-run save that clears it.
    if (ReadRegistryDword("InProgress", &value))
        mLastRunClean = value == 0;

    // The mark is set at once for this run and cleared only by the end-of-run save. Screensaver
    // runs set no mark.
    if (!mScreensaverMode)
        WriteRegistryBool("InProgress", true);
}

// The flag keeps the InProgress mark set during this save. The result is the second flush, issued
// after the one inside SaveSettingsToRegistry.
bool TandryAppBase::SaveSettingsNow()
{
    mSavingWhileRunning = true;
    SaveSettingsToRegistry();
    mSavingWhileRunning = false;
    return Platform::GetPlatform().GetRegistry().Flush();
}

void TandryAppBase::SaveSettingsToRegistry()
{
    WriteRegistryDword("MusicVolume", VolumePercent(mMusicVolume));
    WriteRegistryDword("SfxVolume", VolumePercent(mSfxVolume));
    // A count loaded from an edited file may lie anywhere in the int range.
    WriteRegistryBool("Muted", static_cast<int64_t>(mMuteCount) - mAutoMuteCount > 0);
    WriteRegistryBool("ScreenMode", !mWindowed);
    WriteRegistryDword("PreferredX", mPreferredX);
    WriteRegistryDword("PreferredY", mPreferredY);
    WriteRegistryBool("CustomCursors", mCustomCursorsEnabled);
    // Only the end of the run marks it clean; a save while it runs keeps the mark.
    WriteRegistryBool("InProgress", mSavingWhileRunning && !mScreensaverMode);
    WriteRegistryBool("WaitForVSync", mWaitForVSync);
    // The whole save reaches the file in one write.
    Platform::GetPlatform().GetRegistry().Flush();
}

} // namespace Tandry
