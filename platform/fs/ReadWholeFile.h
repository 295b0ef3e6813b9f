// A whole file read into memory through the path resolver.
#pragma once

#include <optional>
#include <string>

namespace Platform {

// The file's bytes, or nothing when it cannot be opened or read to its end.
std::optional<std::string> ReadWholeFile(const std::string& path);

} // namespace Platform
