// The "%X" scan of sscanf, locale-free, as the quest XML reads its colours:
// leading blanks, an optional sign ('-' negates modulo 2^32), an optional
// "0x", then hex digits up to the first other character, high digits shifting
// out. Unlike the ini files' lenient hex reading it stops at a non-digit.
#pragma once

#include <cstdint>

namespace Tandry {

// False, and value unchanged, when no hex digit was read.
bool ScanHexLikeScanf(const char* text, uint32_t& value);

} // namespace Tandry
