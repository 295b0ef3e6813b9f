// A file's last write time in whole seconds since 1970-01-01 UTC, 0 when the
// file is not found: how the tunables tell a changed source file.
#pragma once

#include <cstdint>
#include <string>

namespace Tandry {

int64_t GetFileWriteTime(const std::string& path);

} // namespace Tandry
