/*
 * Reads a file opened through OpenFile in 64 KiB chunks until fread returns 0, then tells end of
 * file from a read error with ferror.
 */
#include "platform/fs/ReadWholeFile.h"

#include "platform/fs/FileOps.h"

#include <cstdio>

namespace Platform {

std::optional<std::string> ReadWholeFile(const std::string& path)
{
    FILE* file = OpenFile(path, "rb");
    if (file == nullptr)
        return std::nullopt;
    std::string text;
    char chunk[65536];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, got);
    // ferror has to be asked before fclose, while the stream still exists.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return std::nullopt;
    return text;
}

} // namespace Platform
