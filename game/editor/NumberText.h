// How the number fields read a typed text back, in the classic form whatever
// the process locale; each reports false when the text holds no number.
#pragma once

#include <cstdint>
#include <string>

namespace Tandry {

// The longest decimal number at the start, after leading blanks; the rest is
// ignored. Reads no "inf", "nan" or hexadecimal float.
bool ReadDecimalText(const std::wstring& text, float& value);
// At most the first eight hexadecimal digits after leading blanks.
bool ReadHexText(const std::wstring& text, uint32_t& value);

} // namespace Tandry
