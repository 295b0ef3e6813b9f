/*
 * ModValSourceLines cuts the text at each LF. For example, "a\r\nb\n" gives "a" and "b", with no
 * empty third line, since the loop stops once start reaches the size.
 */
#include "util/ModValSourceLines.h"

namespace Tandry {

std::vector<std::string> ModValSourceLines(std::string_view text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        const bool lastWithoutNewline = end == std::string_view::npos;
        if (lastWithoutNewline)
            end = text.size();
        size_t length = end - start;
        // A CR is dropped only before an LF, so a final line ending in CR keeps it.
        if (!lastWithoutNewline && length > 0 && text[end - 1] == '\r')
            --length;
        lines.emplace_back(text.substr(start, length));
        start = end + 1;
    }
    return lines;
}

} // namespace Tandry
