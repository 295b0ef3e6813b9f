// The items-left line: the count goes into a translated text only where the
// text holds exactly one integer conversion; any other text comes back as it
// stands, so a "%s" or a second conversion never reads a missing argument.
#include "game/hog/ItemsLeftText.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(ItemsLeftText, OnlyOneIntegerConversionTakesTheCount)
{
    const struct {
        std::wstring text;
        int count;
        std::wstring shown;
    } cases[] = {
        {L"Left: %d", 4, L"Left: 4"},
        {L"%i left", 3, L"3 left"},
        {L"%d", 0, L"0"},
        {L"%d", INT_MIN, L"-2147483648"},
        // Flags and a width are allowed; "%%" is a percent sign then.
        {L"[%-4d]", 7, L"[7   ]"},
        {L"[%04d]", 7, L"[0007]"},
        {L"[%+d]", 7, L"[+7]"},
        {L"100%% and %d", 2, L"100% and 2"},
        {L"[%999d]", 1, L"[" + std::wstring(998, L' ') + L"1]"},
        // Anything else is drawn as written.
        {L"Left", 4, L"Left"},
        {L"%s %d", 4, L"%s %d"},
        {L"%d of %d", 4, L"%d of %d"},
        {L"%n", 4, L"%n"},
        {L"%ld", 4, L"%ld"},
        {L"%.2d", 4, L"%.2d"},
        {L"%*d", 4, L"%*d"},
        {L"%1000d", 4, L"%1000d"},
        {L"%x", 4, L"%x"},
        {L"100%%", 4, L"100%%"},
        {L"ends in %", 4, L"ends in %"},
        {L"%", 4, L"%"},
        {L"", 4, L""},
        {std::wstring(L"a\0%d", 4), 5, std::wstring(L"a\0" L"5", 3)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Tandry::FormatItemsLeft(c.text, c.count), c.shown)
            << std::string(c.text.begin(), c.text.end());
}

} // namespace
