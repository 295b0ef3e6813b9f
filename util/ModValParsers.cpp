/*
 * Parses the id a use site carries and the value texts that follow "M(" in an edited line, walking
 * each text by hand with fixed character tests, so results do not depend on the process locale.
 * The id is read from its end, since the path before the numbers may hold digits and commas too.
 */
#include "util/ModValParsers.h"

#include "platform/codepage/HexDigit.h"
#include "util/ClassicWhitespace.h"
#include "util/ModValNamedInts.h"

#include <climits>
#include <cstdint>

namespace Tandry {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Reads digits as sscanf's "%d" does after its digits start, saturating at
// INT_MAX instead of overflowing; false when no digit is there.
bool ReadDecimal(const char*& p, int* out)
{
    if (!IsDigit(*p))
        return false;
    int64_t value = 0;
    while (IsDigit(*p)) {
        value = value * 10 + (*p - '0');
        if (value > INT_MAX)
            value = INT_MAX;
        ++p;
    }
    *out = static_cast<int>(value);
    return true;
}

} // namespace

bool ModValParseId(std::string& id, int* line, int* sequence)
{
    if (id.empty())
        return false;
    size_t n = id.size() - 1;
    bool sawDigit = false;
    bool sawComma = false;
    while (n > 0) {
        const char c = id[n];
        if (IsDigit(c)) {
            sawDigit = true;
        } else if (c == ',' && !sawComma) {
            sawComma = true;
        } else {
            break;
        }
        --n;
    }
    // Reaching index 0 leaves no path before the numbers, which is refused.
    if (!sawDigit || n == 0)
        return false;
    const char* p = id.c_str() + n + 1;
    int readLine = 0;
    int readSequence = 0;
    // Both numbers and the comma between them are needed, so "ab12," or "ab,3" fail here.
    if (!ReadDecimal(p, &readLine) || *p++ != ',' || !ReadDecimal(p, &readSequence))
        return false;
    *line = readLine;
    *sequence = readSequence;
    id.resize(n + 1);
    return true;
}

bool ModValParseString(const char* text, std::string& out)
{
    out.clear();
    if (*text != '"')
        return false;
    std::string value;
    const char* p = text + 1;
    for (;;) {
        const char c = *p++;
        if (c == '\0')
            return false;
        if (c == '"')
            break;
        if (c != '\\') {
            value.push_back(c);
            continue;
        }
        // Reads the character after the backslash; any other escape, or a backslash ending the
        // text, refuses the literal.
        switch (*p++) {
        case '"':
            value.push_back('"');
            break;
        case '\\':
            value.push_back('\\');
            break;
        case 'n':
            value.push_back('\n');
            break;
        case 't':
            value.push_back('\t');
            break;
        default:
            return false;
        }
    }
    while (IsClassicWhitespace(*p))
        ++p;
    out = std::move(value);
    return true;
}

bool ModValParseInt(const char* text, int* out)
{
    *out = 0;
    // A leading letter or underscore is tried as a ModValNamedInts name first; an unknown name
    // falls through and fails at the ')' test.
    if (IsLetter(*text) || *text == '_') {
        const char* end = text;
        while (IsLetter(*end) || IsDigit(*end) || *end == '_')
            ++end;
        int named = 0;
        if (ModValNamedInts::Find(std::string(text, end), &named)) {
            *out = named;
            return true;
        }
    }
    const char* p = text;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    // Unsigned, so that a number too long for 32 bits wraps instead of
    // overflowing: the value an edited file gives must never be undefined.
    uint32_t value = 0;
    // Hex is taken only without '-': "-0x10)" reads 0, meets 'x' and is refused.
    if (!negative && p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
        p += 2;
        for (int digit = Platform::HexDigit(*p); digit >= 0; digit = Platform::HexDigit(*++p))
            value = value * 16u + static_cast<uint32_t>(digit);
    } else {
        for (; IsDigit(*p); ++p)
            value = value * 10u + static_cast<uint32_t>(*p - '0');
    }
    if (*p != ')')
        return false;
    if (negative)
        value = 0u - value;
    *out = static_cast<int>(value);
    return true;
}

bool ModValParseDouble(const char* text, double* out)
{
    *out = 0.0;
    const char* p = text;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    // The integer part builds digit by digit; each fraction digit then adds its value times a
    // scale shrinking by 0.1, so "2.5f)" gives 2 + 5 × 0.1.
    double value = 0.0;
    for (; IsDigit(*p); ++p)
        value = value * 10.0 + (*p - '0');
    if (*p == '.') {
        double scale = 1.0;
        for (++p; IsDigit(*p); ++p) {
            scale *= 0.1;
            value += (*p - '0') * scale;
        }
    }
    // No exponent is read, so "1e3)" is refused at the ')' test.
    if (*p == 'f')
        ++p;
    if (*p != ')')
        return false;
    *out = negative ? -value : value;
    return true;
}

} // namespace Tandry
