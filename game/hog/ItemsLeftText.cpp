/*
 * Two passes over the text. The first finds and checks every unescaped "%" and builds a narrow
 * printf format from the one allowed conversion's flags and width. The second formats the count
 * with snprintf and copies the text, putting the digits where that conversion stood and turning
 * each "%%" into "%".
 */
#include "game/hog/ItemsLeftText.h"

#include <cstdio>
#include <cwchar>

namespace Tandry {

namespace {

// Capping the width at 999 keeps the formatted number, sign included, inside the 1024-char buffer
// below.
constexpr size_t kMaxWidthDigits = 3;

struct Conversion {
    size_t start = 0;
    size_t end = 0; // one past the conversion letter
    std::string format;
};

bool IsFlag(wchar_t c)
{
    return c == L'-' || c == L'+' || c == L' ' || c == L'#' || c == L'0';
}

} // namespace

std::wstring FormatItemsLeft(const std::wstring& text, int count)
{
    Conversion found;
    int conversions = 0;
    bool integer = false;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != L'%')
            continue;
        // An escaped "%%" is skipped whole, so it never counts as a conversion.
        if (i + 1 < text.size() && text[i + 1] == L'%') {
            ++i;
            continue;
        }
        ++conversions;
        Conversion conversion;
        conversion.start = i;
        conversion.format = "%";
        size_t at = i + 1;
        while (at < text.size() && IsFlag(text[at]))
            conversion.format += static_cast<char>(text[at++]);
        size_t digits = 0;
        while (at < text.size() && text[at] >= L'0' && text[at] <= L'9') {
            conversion.format += static_cast<char>(text[at++]);
            ++digits;
        }
        // For example, "%05d" gives the format "%05d". "%1000d" has four width digits, and "%s",
        // "%ld" or a lone "%" at the end fail here, returning the text unchanged at once.
        integer = at < text.size() && (text[at] == L'd' || text[at] == L'i') && digits <= kMaxWidthDigits;
        if (!integer)
            return text;
        conversion.format += 'd';
        conversion.end = at + 1;
        found = conversion;
        i = at;
    }
    // "%d of %d" counts two conversions and is drawn as it stands; a text with no "%" at all
    // leaves integer false and does the same.
    if (conversions != 1 || !integer)
        return text;

    char number[1024];
    std::snprintf(number, sizeof number, found.format.c_str(), count);
    std::wstring result;
    for (size_t i = 0; i < text.size(); ++i) {
        if (i == found.start) {
            // The formatted number is plain ASCII, so widening each char is enough.
            for (const char* c = number; *c != '\0'; ++c)
                result += static_cast<wchar_t>(*c);
            // This jumps to the conversion letter; the loop's increment steps past it.
            i = found.end - 1;
        } else if (text[i] == L'%' && i + 1 < text.size() && text[i + 1] == L'%') {
            result += L'%';
            ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

} // namespace Tandry
