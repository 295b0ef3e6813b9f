// White space as the C locale sees it (space, \t, \n, \v, \f, \r), whatever
// locale the process runs in: what sscanf skips and outside text is trimmed of.
#pragma once

namespace Tandry {

constexpr bool IsClassicWhitespace(wchar_t c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

} // namespace Tandry
