/*
 * Splits a key's value text into comma-separated items and hands them out in order through a
 * cursor. Each typed getter first checks that enough items remain after the cursor and answers its
 * default without moving it when they do not. Otherwise it takes the items and converts each one.
 */
#include "resources/ini/IniKey.h"

#include "resources/ini/ReadHex.h"
#include "util/StringUtils.h"

namespace Tandry {

namespace {

// atoi in the "C" locale: whitespace, a sign, digits; no digits give 0.
int ReadInt(const std::string& item)
{
    std::vector<int> read;
    ParseIntList(read, item);  // an item holds no comma, so at most one number
    return read.empty() ? 0 : read.front();
}

} // namespace

void IniKey::SetValues(const std::string& valueText)
{
    SplitCommaList(mValues, valueText);
}

bool IniKey::HasItems(int count) const
{
    // A negative cursor counts as exhausted. With 5 items and the cursor at 2, HasItems(4) checks
    // 2+4 = 6 > 5 and answers false.
    return mCursor >= 0 && size_t(mCursor) + size_t(count) <= mValues.size();
}

const std::string& IniKey::Take()
{
    return mValues[size_t(mCursor++)];
}

std::string IniKey::NextString(const std::string& defaultValue)
{
    return HasItems(1) ? Take() : defaultValue;
}

int IniKey::NextInt(int defaultValue)
{
    return HasItems(1) ? ReadInt(Take()) : defaultValue;
}

float IniKey::NextFloat(float defaultValue)
{
    return HasItems(1) ? float(ParseLeadingDouble(Take().c_str())) : defaultValue;
}

int IniKey::NextHex(int defaultValue)
{
    return HasItems(1) ? ReadHex(Take()) : defaultValue;
}

std::pair<int, int> IniKey::NextIntPair(std::pair<int, int> defaultValue)
{
    if (!HasItems(2))
        return defaultValue;
    // Read into a local first, so the first item taken is the pair's first member.
    const int first = ReadInt(Take());
    return {first, ReadInt(Take())};
}

IniRect IniKey::NextRect(const IniRect& defaultValue)
{
    // Too few items consume none, so the cursor stays where it was.
    if (!HasItems(4))
        return defaultValue;
    IniRect rect;
    rect.x = ReadInt(Take());
    rect.y = ReadInt(Take());
    rect.width = ReadInt(Take());
    rect.height = ReadInt(Take());
    return rect;
}

} // namespace Tandry
