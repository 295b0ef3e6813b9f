/*
 * Walks the shortcut text one line at a time as views into the input, without copying. It records
 * whether the latest section header names InternetShortcut and returns the value of the first URL
 * key found inside such a section. Helpers trim spaces and tabs and compare names in ASCII case
 * only.
 */
#include "game/app/InternetShortcut.h"

#include "resources/pak/PakFile.h"

#include <memory>

namespace Tandry {

namespace {

std::string_view Trim(std::string_view text)
{
    // Text that is empty or all blank gives an empty view; for example " \tab " gives "ab".
    const size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// ASCII only: a locale must not decide what matches.
bool SameIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = char(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = char(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

} // namespace

std::string ParseInternetShortcut(std::string_view text)
{
    bool inSection = false;
    size_t start = 0;
    // Using <= still handles a final empty line, such as the one after a trailing newline; the
    // break below ends the loop. "\r\n" splits into an empty line between the two, which matches
    // nothing.
    while (start <= text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        const size_t stop = end == std::string_view::npos ? text.size() : end;
        const std::string_view line = Trim(text.substr(start, stop - start));
        if (!line.empty() && line.front() == '[') {
            const size_t close = line.find(']');
            // Any other header, or one without ']', turns inSection off, and a later
            // [InternetShortcut] turns it on again.
            inSection = close != std::string_view::npos &&
                        SameIgnoringCase(Trim(line.substr(1, close - 1)), "InternetShortcut");
        } else if (inSection) {
            const size_t equals = line.find('=');
            if (equals != std::string_view::npos && SameIgnoringCase(Trim(line.substr(0, equals)), "URL"))
                return std::string(Trim(line.substr(equals + 1)));
        }
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return {};
}

std::string ReadInternetShortcut(const std::string& fileName)
{
    const std::unique_ptr<char[]> bytes(PakReadWholeFile(fileName));
    // The buffer becomes a string_view as a C string, so parsing stops at its first null byte.
    return bytes != nullptr ? ParseInternetShortcut(bytes.get()) : std::string();
}

} // namespace Tandry
