/*
 * Scans hex text the way sscanf's "%X" would, without a locale, and writes the result only when at
 * least one digit was read.
 */
#include "game/quest/xml/XmlHexScan.h"

#include "platform/codepage/HexDigit.h"

namespace Tandry {

bool ScanHexLikeScanf(const char* text, uint32_t& value)
{
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = *p++ == '-';
    // "0x" is a prefix only when a hex digit follows; "0xZ" reads the 0.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && Platform::HexDigit(p[2]) >= 0)
        p += 2;
    uint32_t scanned = 0;
    bool any = false;
    for (int digit = Platform::HexDigit(*p); digit >= 0; digit = Platform::HexDigit(*++p)) {
        scanned = (scanned << 4) | static_cast<uint32_t>(digit);
        any = true;
    }
    if (!any)
        return false;
    // Example: "-1" scans 1 and stores 0xFFFFFFFF, while nine digits "123456789" keep only the low
    // eight, 0x23456789.
    value = negative ? 0u - scanned : scanned;
    return true;
}

} // namespace Tandry
