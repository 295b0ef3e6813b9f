/*
 * Turns the item lists of an ambient file into min/max ranges and draws random values from them
 * with the C library's rand.
 */
#include "game/sound/AmbientRange.h"

#include "util/RandomGenerator.h"
#include "util/StringUtils.h"

namespace Tandry {
namespace {

float ReadNumber(const std::string& text)
{
    return static_cast<float>(ParseLeadingDouble(text.c_str()));
}

} // namespace

AmbientRanges ParseAmbientRanges(const std::vector<std::string>& items)
{
    AmbientRanges ranges;
    for (const std::string& item : items) {
        const size_t slash = item.find('/');
        AmbientRange range;
        range.min = ReadNumber(item.substr(0, slash));
        // An item without a slash is a fixed value: "0.7" gives 0.7 to 0.7, while "0.5/1" gives
        // 0.5 to 1.
        range.max = slash == std::string::npos ? range.min : ReadNumber(item.substr(slash + 1));
        ranges.push_back(range);
    }
    return ranges;
}

float PickFromRanges(const AmbientRanges& ranges)
{
    if (ranges.empty())
        return 0;
    const AmbientRange& range = ranges[static_cast<size_t>(CrtRand()) % ranges.size()];
    // The range is drawn before the step, and the step stays below 1; for the range 2/4 and a draw
    // of 2500 the result is 2.5.
    const double step = (CrtRand() % 10000) / 10000.0;
    return static_cast<float>(range.min + step * (range.max - range.min));
}

} // namespace Tandry
