// Feeds arbitrary file names to the screenshot numbering and checks each
// number against the C library reading the same name as "image%d": strtol's
// value held at the int range.
#include "tests/fuzz/FuzzBytes.h"

#include "app/ScreenshotNumber.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

std::optional<int> LibraryReading(const std::string& name)
{
    if (name.compare(0, 5, "image") != 0)
        return std::nullopt;
    const std::string rest = name.substr(5);
    // strtol takes white space only before the sign, as "%d" does.
    const char* start = rest.c_str();
    char* end = nullptr;
    const long value = std::strtol(start, &end, 10);
    if (end == start)
        return std::nullopt;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::string name(reinterpret_cast<const char*>(data), size);
    // A listed name never holds a NUL.
    name = name.c_str();
    FuzzCheck(Tandry::ReadScreenshotNumber(name) == LibraryReading(name));
    return 0;
}
