#include "util/StringUtils.h"

#include <cstdlib>
#include <locale.h>

namespace Tandry {

double ParseLeadingDouble(const char* text)
{
    // One "C" locale object for the process, made on first use and kept:
    // strtod_l reads through it without touching the process locale.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return strtod_l(text, nullptr, cLocale);
}

} // namespace Tandry
