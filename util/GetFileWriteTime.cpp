#include "util/GetFileWriteTime.h"

#include "platform/fs/EntryInfo.h"
#include "platform/fs/FindData.h"
#include "platform/fs/PathResolver.h"

namespace Tandry {

int64_t GetFileWriteTime(const std::string& path)
{
    Platform::FindData data;
    if (!Platform::ReadEntryInfo(Platform::PathResolver::Resolve(path), data))
        return 0;
    // FILETIME counts 100 ns from 1601; unsigned, so a time before 1970
    // wraps into a negative count instead of overflowing.
    constexpr uint64_t kUnixEpochInFileTime = Platform::kSecondsFrom1601To1970 * Platform::kFileTimeUnitsPerSecond;
    return static_cast<int64_t>(data.lastWriteTime - kUnixEpochInFileTime) / Platform::kFileTimeUnitsPerSecond;
}

} // namespace Tandry
