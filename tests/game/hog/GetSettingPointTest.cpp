// A point of the game settings: two values of the key's comma list as atoi
// reads them, or the default when fewer than two are left.
#include "game/hog/GetSettingPoint.h"

#include "resources/ini/GameIni.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(GetSettingPoint, TwoValuesOrTheDefault)
{
    const struct {
        const char* ini;
        Tandry::Point point;
    } cases[] = {
        {"[Game]\nGameItemsLeftPos=5,6\n", {5, 6}},
        {"[Game]\nGameItemsLeftPos= 7x , -3 ,9\n", {7, -3}},
        {"[Game]\nGameItemsLeftPos=a,b\n", {0, 0}},
        // Fewer than two values, no key or no section: the default.
        {"[Game]\nGameItemsLeftPos=5\n", {9, 8}},
        {"[Game]\nGameItemsLeftPos=\n", {9, 8}},
        {"[Game]\nOther=1,2\n", {9, 8}},
        {"[Other]\nGameItemsLeftPos=1,2\n", {9, 8}},
    };
    for (const auto& c : cases) {
        Tandry::ResetGameIni();
        Tandry::gGameIni.LoadText(c.ini);
        EXPECT_EQ(Tandry::GetSettingPoint("GameItemsLeftPos", "Game", {9, 8}), c.point) << c.ini;
    }
    Tandry::ResetGameIni();
}

} // namespace
