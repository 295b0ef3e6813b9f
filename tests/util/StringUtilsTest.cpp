// The C-locale float reading that ini keys, ambient ranges and the quest
// XML share: atof's prefix rule, and '.' as the decimal point whatever the
// process locale says.
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

namespace {

TEST(ParseLeadingDouble, ReadsTheLongestNumberPrefix)
{
    struct LeadingDoubleCase {
        const char* text;
        double expected;
    };
    const LeadingDoubleCase cases[] = {
        {"1.5", 1.5},   {"  -2.25x", -2.25}, {"12abc", 12.0}, {"abc", 0.0},  {"", 0.0},
        {"1e3", 1000.0}, {"0x10", 16.0},     {".5", 0.5},     {"1,5", 1.0}, {"\t+7", 7.0},
    };
    for (const LeadingDoubleCase& c : cases)
        EXPECT_EQ(Tandry::ParseLeadingDouble(c.text), c.expected) << c.text;
    EXPECT_TRUE(std::isinf(Tandry::ParseLeadingDouble("1e999")));
    EXPECT_TRUE(std::isnan(Tandry::ParseLeadingDouble("nan")));
}

TEST(ParseLeadingDouble, IgnoresTheProcessLocale)
{
    const std::string old = std::setlocale(LC_NUMERIC, nullptr);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no locale with a decimal comma";
    const double value = Tandry::ParseLeadingDouble("1.5");
    std::setlocale(LC_NUMERIC, old.c_str());
    EXPECT_EQ(value, 1.5);
}

} // namespace
