/*
 * Each step skips classic whitespace, checks that an optional sign is followed by a digit, reads
 * the number with ParseLeadingInt and moves past its digits. For example, " 12-3 x 4" gives 12 and
 * -3, then stops at the x.
 */
#include "util/ScanBlankSeparatedInts.h"

#include "util/ClassicWhitespace.h"
#include "util/StringUtils.h"

#include <cctype>

namespace Tandry {

namespace {

bool IsDigit(char c)
{
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

} // namespace

std::vector<int> ScanBlankSeparatedInts(const std::string& text, size_t max)
{
    std::vector<int> values;
    size_t pos = 0;
    while (values.size() < max) {
        while (pos < text.size() && IsClassicWhitespace(text[pos]))
            ++pos;
        size_t digits = pos;
        if (digits < text.size() && (text[digits] == '-' || text[digits] == '+'))
            ++digits;
        // A lone sign, or any other byte, ends the list.
        if (digits >= text.size() || !IsDigit(text[digits]))
            break;
        values.push_back(ParseLeadingInt(text.substr(pos)));
        pos = digits;
        while (pos < text.size() && IsDigit(text[pos]))
            ++pos;
    }
    return values;
}

} // namespace Tandry
