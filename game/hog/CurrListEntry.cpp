#include "game/hog/CurrListEntry.h"

#include "resources/pak/FileUtils.h"
#include "util/StringUtils.h"

namespace Tandry {

namespace {

constexpr char kBar = '|';

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The list reader splits at ',' and trims ' ' and '\t' off each entry.
bool ComesThroughPlain(const std::string& name)
{
    return name.find_first_of(",|") == std::string::npos &&
           (name.empty() || (!IsBlank(name.front()) && !IsBlank(name.back())));
}

} // namespace

std::string CurrListEntry::Format(const std::string& name, const std::wstring& itemText)
{
    std::string entry = ComesThroughPlain(name) ? name : kBar + WideStringToHex(WidenString(name));
    if (!itemText.empty())
        entry += kBar + WideStringToHex(itemText);
    return entry;
}

CurrListEntry CurrListEntry::Parse(const std::string& entry)
{
    // A leading bar marks the name in hexadecimal, ended by the next bar.
    const size_t nameStart = !entry.empty() && entry.front() == kBar ? 1 : 0;
    const size_t bar = entry.find(kBar, nameStart);
    const std::string name = entry.substr(nameStart, bar == std::string::npos ? bar : bar - nameStart);
    CurrListEntry parsed;
    parsed.name = nameStart == 0 ? name : WideToNarrow(HexToWideString(name));
    if (bar != std::string::npos)
        parsed.itemText = HexToWideString(entry.substr(bar + 1));
    return parsed;
}

} // namespace Tandry
