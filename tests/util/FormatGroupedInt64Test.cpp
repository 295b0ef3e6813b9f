// The grouped text of sizes and totals beyond the int range.
#include "util/Format.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace {

TEST(FormatGroupedInt64, GroupsEveryWidthAndGivesNothingForNegatives)
{
    const struct {
        int64_t value;
        const wchar_t* text;
    } cases[] = {
        {0, L"0"},
        {999, L"999"},
        {1000, L"1,000"},
        {int64_t{INT_MAX}, L"2,147,483,647"},
        // Where an int total would have wrapped.
        {int64_t{INT_MAX} + 1, L"2,147,483,648"},
        {int64_t{4} * 1024 * 1024 * 1024, L"4,294,967,296"},
        {1000000000000, L"1,000,000,000,000"},
        {INT64_MAX, L"9,223,372,036,854,775,807"},
        {-1, L""},
        {int64_t{INT_MIN} - 1, L""},
        {INT64_MIN, L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tandry::FormatGroupedInt(c.value), c.text) << c.value;
}

} // namespace
