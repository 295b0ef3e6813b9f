/*
 * Keeps a section's keys and a selected key whose cursor the getters advance. A getter given a
 * name selects that key and rewinds it to its first item. A getter given an empty name reads on
 * from the selected key, so successive calls walk one key's items in turn.
 */
#include "resources/ini/IniSection.h"

#include "util/StringUtils.h"

namespace Tandry {

IniKey* IniSection::FindKey(const std::string& name)
{
    for (IniKey& key : mKeys) {
        // An exact, case-sensitive compare. SetKey stores names lower-cased, so a mixed-case name
        // passed to SelectKey does not find them.
        if (key.GetName() == name)
            return &key;
    }
    return nullptr;
}

void IniSection::SelectKey(const std::string& name)
{
    // A name that is not found clears the selection, so later empty-name getters answer their
    // defaults.
    mCurrentKey = FindKey(name);
    if (mCurrentKey)
        mCurrentKey->SetCursor(0);
}

void IniSection::SetKey(const std::string& keyText, const std::string& valueText)
{
    const std::string name = KeyNameOf(keyText);
    IniKey* key = FindKey(name);
    if (!key)
        key = &mKeys.emplace_back(name);
    key->SetValues(valueText);
    // The set key becomes the selection without a rewind, unlike SelectKey.
    mCurrentKey = key;
}

std::string IniSection::KeyNameOf(const std::string& keyText)
{
    return LowerCaseCopy(TrimSpaces(keyText));
}

IniKey* IniSection::UseKey(const std::string& name)
{
    // Example: GetInt("size", -1, 0) reads the first item, then GetInt("", -1, 0) reads the
    // second.
    if (!name.empty())
        SelectKey(name);
    return mCurrentKey;
}

std::string IniSection::GetString(const std::string& key, const std::string& defaultValue)
{
    IniKey* selected = UseKey(key);
    return selected ? selected->NextString(defaultValue) : defaultValue;
}

float IniSection::GetFloat(const std::string& key, float defaultValue)
{
    IniKey* selected = UseKey(key);
    return selected ? selected->NextFloat(defaultValue) : defaultValue;
}

int IniSection::GetInt(const std::string& key, int index, int defaultValue)
{
    IniKey* selected = UseKey(key);
    if (!selected)
        return defaultValue;
    // With -1 the read goes on from the current cursor.
    if (index != -1)
        selected->SetCursor(index);
    return selected->NextInt(defaultValue);
}

int IniSection::GetHex(int defaultValue, const std::string& key)
{
    IniKey* selected = UseKey(key);
    return selected ? selected->NextHex(defaultValue) : defaultValue;
}

} // namespace Tandry
