/*
 * Scanner walks the lines once and carries an open string or comment from line to line in mOpen.
 * At each tunable opening on a line that linesMap lists, it parses the value after the
 * parenthesis. mNext only moves forward through linesMap, so each listed line is matched at most
 * once, by its first opening. The first parse error stops the scan and keeps the values found
 * before it. A string or comment still open at the end of the file is reported against the last
 * line.
 */
#include "util/ModValSourceScanner.h"

#include "util/ModValParsers.h"

#include <algorithm>
#include <climits>

namespace Tandry {

namespace {

enum class Open { kNothing, kString, kCComment, kCppComment };

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// "M(" or "M1(" .. "M9(" with something other than a letter before the M;
// an M in the first column has nothing before it and does not count.
bool OpensTunable(const std::string& text, size_t paren)
{
    // For example, in "x = M(3)" the M is preceded by a space and counts; in "NUM(" the U is a
    // letter and does not.
    if (paren >= 2 && text[paren - 1] == 'M' && !IsLetter(text[paren - 2]))
        return true;
    return paren >= 3 && text[paren - 1] >= '1' && text[paren - 1] <= '9' && text[paren - 2] == 'M' &&
           !IsLetter(text[paren - 3]);
}

// The string, int and double parsers are tried in that order; the first that accepts the text
// decides the kind.
bool ParseValue(const char* text, ModValValue& value)
{
    if (ModValParseString(text, value.stringValue)) {
        value.kind = ModValValue::kString;
        return true;
    }
    if (ModValParseInt(text, &value.intValue)) {
        value.kind = ModValValue::kInt;
        return true;
    }
    if (ModValParseDouble(text, &value.doubleValue)) {
        value.kind = ModValValue::kDouble;
        return true;
    }
    return false;
}

class Scanner {
public:
    Scanner(const std::string& path, const ModValLinesMap& linesMap)
        : mPath(path), mLinesMap(linesMap), mNext(linesMap.begin())
    {
    }

    ModValScanResult Run(const std::vector<std::string>& lines)
    {
        for (size_t index = 0; index < lines.size() && !mResult.failed; ++index)
            ScanLine(lines[index], LineNumber(index));
        if (mResult.failed)
            return std::move(mResult);
        // The line number used for an unclosed string or comment at the end: the count of lines,
        // held at INT_MAX, and 0 for an empty file.
        const int last = static_cast<int>(std::min<size_t>(lines.size(), INT_MAX));
        switch (mOpen) {
        case Open::kString:
            Fail(last, ": Error parsing quotes");
            break;
        case Open::kCComment:
            Fail(last, ": Error parsing c comment");
            break;
        case Open::kCppComment:
            Fail(last, ": Error parsing c++ comment");
            break;
        case Open::kNothing:
            break;
        }
        return std::move(mResult);
    }

private:
    // Line numbers count from 1 and are held at INT_MAX.
    static int LineNumber(size_t index) { return static_cast<int>(std::min<size_t>(index + 1, INT_MAX)); }

    void Fail(int line, const char* what)
    {
        mResult.failed = true;
        mResult.errorLine = line;
        mResult.error = "ERROR in " + mPath + " on line " + std::to_string(line) + what;
    }

    void ScanLine(const std::string& text, int line)
    {
        const size_t length = text.size();
        const bool endsInBackslash = length > 0 && text[length - 1] == '\\';
        // A // comment continued by a trailing backslash swallows this whole line; a line without
        // the backslash ends it.
        if (mOpen == Open::kCppComment) {
            if (!endsInBackslash)
                mOpen = Open::kNothing;
            return;
        }
        size_t i = 0;
        while (i < length) {
            if (mOpen == Open::kCComment) {
                const size_t close = text.find("*/", i);
                if (close == std::string::npos)
                    return;
                i = close + 2;
                mOpen = Open::kNothing;
                continue;
            }
            if (mOpen == Open::kString) {
                // A backslash takes the next character with it, so "\\" does
                // not escape the quote that follows.
                while (i < length && text[i] != '"')
                    i += text[i] == '\\' ? 2 : 1;
                // An escape at the last byte also steps past the end, so the string stays open and
                // the check after the loop decides.
                if (i >= length)
                    break;
                ++i;
                mOpen = Open::kNothing;
                continue;
            }
            const char c = text[i];
            const char after = i + 1 < length ? text[i + 1] : '\0';
            if (c == '"') {
                mOpen = Open::kString;
            } else if (c == '/' && after == '*') {
                mOpen = Open::kCComment;
                ++i;
            } else if (c == '/' && after == '/') {
                // Only a trailing backslash carries the comment into the next line; otherwise the
                // rest of this line is dropped.
                if (endsInBackslash)
                    mOpen = Open::kCppComment;
                return;
            } else if (c == '(' && OpensTunable(text, i)) {
                // A parse error ends this line, and Run stops at the failure.
                if (!Tunable(text, i, line))
                    return;
            }
            ++i;
        }
        // A string may run on only through a trailing backslash; an open quote anywhere else is an
        // error on this line.
        if (mOpen == Open::kString && !endsInBackslash)
            Fail(line, ": Error parsing quotes");
    }

    // False on a parse error.
    bool Tunable(const std::string& text, size_t paren, int line)
    {
        // Skips map entries for lines already passed, such as lines whose opening sat inside a
        // comment or string.
        while (mNext != mLinesMap.end() && mNext->first < line)
            ++mNext;
        if (mNext == mLinesMap.end() || mNext->first != line)
            return true;
        ModValEntry* entry = mNext->second.first;
        ++mNext;
        ModValValue value;
        // The parsers get the rest of the line after the parenthesis, not just the argument.
        if (!ParseValue(text.c_str() + paren + 1, value)) {
            Fail(line, ".  Parsing Error.");
            return false;
        }
        mResult.values.emplace_back(entry, std::move(value));
        return true;
    }

    // These refer to the caller's objects, so a Scanner lives only within the ModValScanSource
    // call.
    const std::string& mPath;
    const ModValLinesMap& mLinesMap;
    ModValLinesMap::const_iterator mNext;
    Open mOpen = Open::kNothing;
    ModValScanResult mResult;
};

} // namespace

ModValScanResult ModValScanSource(const std::string& path, const std::vector<std::string>& lines,
                                  const ModValLinesMap& linesMap)
{
    return Scanner(path, linesMap).Run(lines);
}

} // namespace Tandry
