/*
 * Works out a line's display time from two rates that the ReadOnce holder reads from the game ini
 * on first use and keeps until it is reset.
 */
#include "game/controls/ReadingTime.h"

#include "resources/ini/GameIni.h"
#include "util/ReadOnce.h"

namespace Tandry {
namespace {

struct ReadingRates {
    float perChar;
    float perString;
};

ReadOnce<ReadingRates> gReadingRates;

} // namespace

float ReadingTime(const std::wstring& text)
{
    const ReadingRates& rates = gReadingRates.Get([] {
        return ReadingRates{gGameIni.GetFloat("TimePerChar", "Game", 0.1f),
                            gGameIni.GetFloat("TimePerStringAdd", "Game", 1.0f)};
    });
    // A 20-character text at the defaults gives 0.1 × 20 + 1.0 = 3.0 seconds; size counts wchar_t
    // units.
    return rates.perChar * static_cast<float>(text.size()) + rates.perString;
}

void ResetReadingTime()
{
    gReadingRates.Reset();
}

} // namespace Tandry
