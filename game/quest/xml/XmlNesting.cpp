#include "game/quest/xml/XmlNesting.h"

#include <cstring>

namespace Tandry {

namespace {

// Past the first occurrence of end, or at the terminating NUL.
const char* SkipPast(const char* p, const char* end)
{
    const char* found = std::strstr(p, end);
    return found != nullptr ? found + std::strlen(end) : p + std::strlen(p);
}

// Past the '>' that closes a tag, skipping quoted values; at the NUL when
// the tag never closes.
const char* SkipTag(const char* p, bool& selfClosing)
{
    selfClosing = false;
    for (;;) {
        // The tag's next stretch outside quotes, found a block at a time; the
        // last character of the last stretch tells whether the tag closes itself.
        const char* stop = p + std::strcspn(p, "\"'>");
        if (stop != p)
            selfClosing = stop[-1] == '/';
        p = stop;
        if (*p != '"' && *p != '\'')
            break;
        const char* close = std::strchr(p + 1, *p);
        if (close == nullptr)
            return p + std::strlen(p);
        p = close + 1;
    }
    if (*p == '>')
        ++p;
    return p;
}

} // namespace

bool XmlNestsDeeperThan(const char* text, int limit)
{
    int depth = 0;
    const char* p = text;
    while ((p = std::strchr(p, '<')) != nullptr) {
        if (std::strncmp(p, "<!--", 4) == 0) {
            p = SkipPast(p + 4, "-->");
        } else if (p[1] == '!' || p[1] == '?') {
            p = SkipPast(p + 2, ">");
        } else if (p[1] == '/') {
            p = SkipPast(p + 2, ">");
            if (depth > 0)
                --depth;
        } else {
            bool selfClosing = false;
            p = SkipTag(p + 1, selfClosing);
            if (!selfClosing && ++depth > limit)
                return true;
        }
    }
    return false;
}

} // namespace Tandry
