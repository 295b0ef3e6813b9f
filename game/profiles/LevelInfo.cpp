/*
 * Stores one quest scene's [Levels] entry as "done,value". For example, done with value 2.5 gives
 * "1,2.500".
 */
#include "game/profiles/LevelInfo.h"

#include "game/profiles/ClassicNumberText.h"
#include "game/profiles/ProfileManager.h"

namespace Tandry {

namespace {

constexpr char kLevels[] = "Levels";

} // namespace

std::string LevelInfo::Serialize() const
{
    return std::string(done ? "1," : "0,") + ClassicFixedText(value, 3);
}

void LevelInfo::Parse(StringTokenizer& tokens)
{
    int number = 0;
    // Any number but 1 clears done; with no number, done stays as it was.
    if (tokens.NextInt(number))
        done = number == 1;
    tokens.NextFloat(value);
}

void LevelInfo::SaveToProfile() const
{
    GetProfileManager().SetValue(kLevels, levelName, Serialize());
}

void LevelInfo::LoadFromProfile()
{
    StringTokenizer tokens = GetProfileManager().GetListReader(kLevels, levelName);
    Parse(tokens);
}

} // namespace Tandry
