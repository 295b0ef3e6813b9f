#include "game/editor/NumberText.h"

#include "game/profiles/StringTokenizer.h"
#include "platform/codepage/HexDigit.h"

namespace Tandry {

namespace {

// What scanf skips before a number.
bool IsBlank(wchar_t ch)
{
    return ch == L' ' || (ch >= L'\t' && ch <= L'\r');
}

} // namespace

bool ReadDecimalText(const std::wstring& text, float& value)
{
    // A number is ASCII: the first other character ends it, and must not be
    // narrowed into one that continues it.
    std::string ascii;
    for (const wchar_t ch : text) {
        if (ch <= 0 || ch > 0x7F)
            break;
        ascii += static_cast<char>(ch);
    }
    return ParseClassicFloat(ascii, value);
}

bool ReadHexText(const std::wstring& text, uint32_t& value)
{
    size_t at = 0;
    while (at < text.size() && IsBlank(text[at]))
        ++at;
    uint32_t read = 0;
    int digits = 0;
    for (; at < text.size() && digits < 8; ++at, ++digits) {
        const wchar_t ch = text[at];
        const int digit = ch > 0 && ch <= 0x7F ? Platform::HexDigit(static_cast<char>(ch)) : -1;
        if (digit < 0)
            break;
        read = read << 4 | static_cast<uint32_t>(digit);
    }
    if (digits == 0)
        return false;
    value = read;
    return true;
}

} // namespace Tandry
