/*
 * Fills a FindData entry for one path from lstat, taking folder flag, times and size from a
 * symbolic link's target when the target can be read, and turns Unix times into FILETIME units.
 */
#include "platform/fs/EntryInfo.h"

#include <sys/stat.h>

namespace Platform {
namespace {

uint64_t ToFileTime(const timespec& t)
{
    // Whole seconds are shifted to the 1601 epoch and scaled, and nanoseconds fall to 100 ns units
    // by integer division: tv_sec 0 with tv_nsec 150 gives 11644473600 × 10^7 + 1.
    return static_cast<uint64_t>((static_cast<int64_t>(t.tv_sec) + kSecondsFrom1601To1970) * kFileTimeUnitsPerSecond
        + t.tv_nsec / 100);
}

} // namespace

bool ReadEntryInfo(const std::string& path, FindData& out)
{
    struct stat st{};
    if (lstat(path.c_str(), &st) != 0)
        return false;
    uint32_t attributes = 0;
    // A link always keeps the reparse flag; a dangling link keeps lstat's own data, so it never
    // reads as a folder.
    if (S_ISLNK(st.st_mode)) {
        attributes |= kFileAttributeReparsePoint;
        struct stat target{};
        if (stat(path.c_str(), &target) == 0)
            st = target;
    }
    const bool folder = S_ISDIR(st.st_mode);
    if (folder)
        attributes |= kFileAttributeDirectory;
    out.attributes = attributes;
    // The system keeps no creation time in stat; the last write stands in for it.
    out.creationTime = ToFileTime(st.st_mtim);
    out.lastAccessTime = ToFileTime(st.st_atim);
    out.lastWriteTime = ToFileTime(st.st_mtim);
    // Folders report size 0 whatever stat says.
    out.size = folder ? 0 : static_cast<uint64_t>(st.st_size);
    return true;
}

} // namespace Platform
