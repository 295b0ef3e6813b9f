/*
 * Reads and writes one setting for the handle: GetString searches the profile document and then
 * the fallback, the number getters parse its text, and the setters write only into the profile
 * document.
 */
#include "game/profiles/ProfileValue.h"

#include "game/profiles/StringTokenizer.h"

namespace Tandry {

ProfileValue::ProfileValue(NarrowIniDocument* profile, NarrowIniDocument* fallback, std::string section,
                           std::string key)
    : mProfile(profile), mFallback(fallback), mSection(std::move(section)), mKey(std::move(key))
{
}

std::string ProfileValue::GetString() const
{
    // The profile comes first, so a key it holds, even one with an empty value, hides the
    // fallback's value for that key.
    for (NarrowIniDocument* doc : {mProfile, mFallback}) {
        if (doc == nullptr)
            continue;
        const NarrowIniDocument::Cursor found = doc->FindKey(mSection, mKey);
        if (!(found == NarrowIniDocument::NotFound()))
            return found.GetValue();
    }
    return {};
}

int ProfileValue::GetInt() const
{
    int value = 0;
    ParseClassicInt(GetString(), value);
    return value;
}

float ProfileValue::GetFloat() const
{
    float value = 0.0f;
    ParseClassicFloat(GetString(), value);
    return value;
}

void ProfileValue::SetString(const std::string& value) const
{
    if (mProfile == nullptr)
        return;
    const NarrowIniDocument::Cursor section = mProfile->FindOrAddSection(mSection);
    mProfile->FindOrAddKey(section, mKey).SetValue(value);
}

void ProfileValue::SetInt(int value) const
{
    SetString(std::to_string(value));
}

} // namespace Tandry
