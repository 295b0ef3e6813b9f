/*
 * Checks that a packed colour takes its alpha from the top byte, that the shell's named UI colours
 * have the expected channels, and that the game ini answers a setting's default when nothing is
 * loaded.
 */
#include "game/app/ShellConstants.h"

#include "resources/ini/GameIni.h"

#include <gtest/gtest.h>

namespace {

using Tandry::Color;

TEST(ShellConstants, PackedColoursTakeAlphaFromTheTopByte)
{
    // 0xFF2B0E00 splits into alpha 0xFF = 255, then red 0x2B = 43, green 0x0E = 14 and blue 0x00 =
    // 0.
    EXPECT_EQ(Color(0xFF2B0E00u), Color(43, 14, 0, 255));
    EXPECT_EQ(Tandry::UiDarkColor, Color(43, 14, 0, 255));
    EXPECT_EQ(Tandry::UiLightColor, Color(255, 243, 152, 255));
    EXPECT_EQ(Tandry::UiWhiteColor, Color(255, 255, 255, 255));
    EXPECT_EQ(Tandry::UiEditorRedColor, Color(242, 34, 34, 255));
    EXPECT_EQ(Tandry::UiHalfLightGreyColor, Color(153, 153, 153, 128));
    EXPECT_EQ(Tandry::UiHalfDarkGreyColor, Color(85, 85, 85, 128));
    // The top byte 0x80 gives an alpha of 128, the same alpha the two half grey colours carry.
    EXPECT_EQ(Color(0x80999999u).alpha, 128);
}

TEST(ShellConstants, AnUnloadedGameIniAnswersTheDefault)
{
    // Reset first, so no ini loaded by an earlier test can answer in place of the default of 120.
    Tandry::ResetGameIni();
    EXPECT_EQ(Tandry::GetGameSettingInt("HintTime", "Game", -1, 120), 120);
}

} // namespace
