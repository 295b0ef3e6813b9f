// The options panel on the game object itself (its window only, no layout
// data): the mode button goes through the game's own mode change, whose
// report reaches the panel through its tester dialog; the ambient slider
// sets the game's ambient volume; the cursor buttons set the player's
// choice; and the game's teardown deletes a menu with the panel open,
// freeing the tester once.
#include "app/ScreenModeTester.h"
#include "game/boards/MainMenu.h"
#include "game/boards/Options.h"
#include "game/controls/ScaleButton.h"
#include "tests/game/support/GameServicesFixture.h"

#include <gtest/gtest.h>

namespace {

using ShellTest::GameServicesFixture;
using Tandry::Options;

constexpr int kDialogId = Tandry::ScreenModeTester::kDialogId;

class OptionsGameAppTest : public GameServicesFixture {
protected:
    void TearDown() override
    {
        delete panel;
        GameServicesFixture::TearDown();
    }

    Options* panel = nullptr;
};

TEST_F(OptionsGameAppTest, TheModeButtonSwitchesAndTheButtonNamingTheOtherModeShows)
{
    app->ChangeScreenMode(true, false, false);
    ASSERT_TRUE(app->mIsWindowed);
    panel = new Options(nullptr, nullptr);
    EXPECT_TRUE(panel->fullScreenButton->visible);
    EXPECT_FALSE(panel->windowedButton->visible);

    panel->OnButtonClick(Options::kModeId);
    EXPECT_FALSE(app->mIsWindowed);
    EXPECT_TRUE(panel->windowedButton->visible);
    EXPECT_FALSE(panel->fullScreenButton->visible);
    EXPECT_FALSE(panel->changeModeFlag);

    panel->OnButtonClick(Options::kModeId);
    EXPECT_TRUE(app->mIsWindowed);
    EXPECT_TRUE(panel->fullScreenButton->visible);
    EXPECT_FALSE(panel->windowedButton->visible);
}

TEST_F(OptionsGameAppTest, TheAmbientSliderSetsTheGamesAmbientVolume)
{
    panel = new Options(nullptr, nullptr);
    panel->SliderValueChanged(Options::kAmbientId, 0.3);
    EXPECT_DOUBLE_EQ(app->GetAmbientVolume(), 0.3);
}

TEST_F(OptionsGameAppTest, TheCursorButtonsFollowAndSetThePlayersChoice)
{
    app->SetCustomCursorsEnabled(false);
    panel = new Options(nullptr, nullptr);
    EXPECT_FALSE(panel->cursorsOnButton->visible);
    EXPECT_TRUE(panel->cursorsOffButton->visible);
    panel->OnButtonClick(Options::kCursorsOffId);
    EXPECT_TRUE(app->mCustomCursorsChoice);
    EXPECT_TRUE(panel->cursorsOnButton->visible);
    EXPECT_FALSE(panel->cursorsOffButton->visible);
}

TEST_F(OptionsGameAppTest, WhatThePanelSetsIsWhatTheSettingsStore)
{
    app->ChangeScreenMode(true, false, false);
    app->SetCustomCursorsEnabled(true);
    panel = new Options(nullptr, nullptr);
    panel->SliderValueChanged(Options::kSoundId, 0.25);
    panel->SliderValueChanged(Options::kMusicId, 0.75);
    panel->SliderValueChanged(Options::kAmbientId, 0.4);
    panel->OnButtonClick(Options::kCursorsOnId);
    panel->OnButtonClick(Options::kModeId);

    app->SaveSettingsToRegistry();

    EXPECT_EQ(StoredDword("SfxVolume"), 25u);
    EXPECT_EQ(StoredDword("MusicVolume"), 75u);
    EXPECT_EQ(StoredDword("AmbientVolume"), 40u);
    EXPECT_EQ(StoredDword("CustomCursors"), 0u);
    EXPECT_EQ(StoredDword("ScreenMode"), 1u);
}

TEST_F(OptionsGameAppTest, TheGamesTeardownDeletesAMenuWithThePanelOpenAndItsTesterOnce)
{
    auto* menu = new Tandry::MainMenu(false);
    menu->OpenOptions();
    ASSERT_NE(app->FindDialog(kDialogId), nullptr);
    // Owned by the game object from here; its teardown deletes it. What the
    // fixture lent goes back first, and a fresh game object stands in for
    // the fixture's own teardown.
    app->mNextBoard = menu;
    app->mCursorWidget = nullptr;
    app->mBlankCursorImage = nullptr;
    app.reset();
    app = std::make_unique<ShellTest::ServiceGameApp>();
    app->Init();
}

} // namespace
