// The options panel on the test application with its DirectDraw display:
// built on a small fixture layout with box fonts and fixture texts, popped in
// by the loop's own updates, driven by injected clicks and drags, drawn onto
// the screen. Also the main menu's opening of it and the tester dialog's
// life, through closing, the menu's end and an empty layout folder.
#include "game/boards/Options.h"

#include "app/ScreenModeTester.h"
#include "game/boards/MainMenu.h"
#include "game/controls/DarkBack.h"
#include "game/controls/ScaleButton.h"
#include "game/controls/ScaleSlider.h"
#include "game/profiles/ProfileManager.h"
#include "graphics/context/Font.h"
#include "platform/window/VirtualKeys.h"
#include "widgets/ButtonWidget.h"
#include "tests/game/support/GameWidgetFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using GameWidgetTest::LayoutPicture;
using GameWidgetTest::SolidPixels;
using Tandry::Options;
using Tandry::Rect;

constexpr uint32_t kFrameGrey = 0xFFC0C0C0u;
constexpr int kDialogId = Tandry::ScreenModeTester::kDialogId;

// Placed at (100, 100) on the screen, so the panel's coordinates are the
// layout's less 100 in both directions.
constexpr int kPanelX = 100;
constexpr int kPanelY = 100;

// Counts the panel's close calls and forgets the panel at the first.
struct CloseWatch {
    void Closed()
    {
        ++calls;
        panel = nullptr;
    }
    Options* panel = nullptr;
    int calls = 0;
};

// The dark brown of the panel's texts.
bool IsText(uint32_t rgb)
{
    return GameWidgetTest::ChannelsNear(rgb, 0x2B0E00u, 4);
}

class OptionsTest : public GameWidgetTest::GameWidgetFixture {
protected:
    void SetUp() override
    {
        GameWidgetFixture::SetUp();
        SetLangTexts(L"Interface", {{"OptionsHead", L"Head"},
                                    {"OptionsSfx", L"Sfx"},
                                    {"OptionsMusic", L"Music"},
                                    {"OptionsAmbient", L"Amb"},
                                    {"OptionsCustomCursors", L"Cur"},
                                    {"OptionsChangeMode", L"Note"},
                                    {"OptionsBack", L"Back"},
                                    {"OptionsWindowed", L"Win"},
                                    {"OptionsFullScreen", L"Full"}});
    }
    void TearDown() override
    {
        if (backdrop != nullptr) {
            if (backdrop->parent != nullptr)
                backdrop->parent->RemoveWidget(backdrop);
            delete backdrop;
        }
        if (watch.panel != nullptr) {
            watch.panel->closeCall = Tandry::BoundCall<void()>();
            if (watch.panel->parent != nullptr)
                watch.panel->parent->RemoveWidget(watch.panel);
            delete watch.panel;
            watch.panel = nullptr;
        }
        if (menu != nullptr) {
            Manager().RemoveWidget(menu.get());
            menu.reset();
        }
        Tandry::ShutdownProfileManager();
        GameWidgetFixture::TearDown();
    }

    // Every entry the panel reads: the frame 400 x 300 at (100, 100), the
    // six text places, the five buttons' pictures, three tracks of 200 x 10
    // and a 10 x 10 thumb.
    void WriteOptionsLayout()
    {
        const uint32_t plate = 0xFF406080u;
        WriteLayout("options",
                    {{"dark", 0, 0, 0, SolidPixels(8, 8, 0xFF000000u)},
                     {"frame", kPanelX, kPanelY, 1, SolidPixels(400, 300, kFrameGrey)},
                     {"placeholders/options", 300, 110, 2, SolidPixels(150, 30, 0xFFFF0000u)},
                     {"placeholders/sound", 150, 150, 2, SolidPixels(200, 20, 0xFFFF0000u)},
                     {"placeholders/music", 150, 190, 2, SolidPixels(200, 20, 0xFFFF0000u)},
                     {"placeholders/ambient", 150, 230, 2, SolidPixels(200, 20, 0xFFFF0000u)},
                     {"placeholders/cursor", 150, 330, 2, SolidPixels(100, 20, 0xFFFF0000u)},
                     {"placeholders/changemode", 120, 360, 2, SolidPixels(150, 30, 0xFFFF0000u)},
                     {"buttons/close/close_in", 400, 350, 3, SolidPixels(60, 30, plate)},
                     {"buttons/changemode/changemode_in", 300, 300, 3, SolidPixels(60, 20, plate)},
                     {"buttons/changemode/changemode_ac", 300, 300, 4, SolidPixels(60, 20, plate)},
                     {"buttons/cursor_on/cursor_in", 260, 330, 3, SolidPixels(20, 20, plate)},
                     {"buttons/cursor_on/cursor_ac", 260, 330, 4, SolidPixels(20, 20, plate)},
                     {"buttons/cursor_off/cursor_in", 260, 330, 3, SolidPixels(20, 20, plate)},
                     {"buttons/cursor_off/cursor_ac", 260, 330, 4, SolidPixels(20, 20, plate)},
                     {"scroll/dot", 0, 0, 5, SolidPixels(10, 10, 0xFF202020u)},
                     {"scroll/music_line", 150, 210, 3, SolidPixels(200, 10, plate)},
                     {"scroll/sound_line", 150, 170, 3, SolidPixels(200, 10, plate)},
                     {"scroll/ambient_line", 150, 250, 3, SolidPixels(200, 10, plate)}});
    }

    // A panel on "data/gui/options/" over a backdrop, both in the manager.
    Options* OpenPanel()
    {
        backdrop = new Tandry::DarkBack(nullptr, 0);
        watch.panel = new Options(nullptr, backdrop);
        watch.panel->closeCall = Tandry::BoundCall<void()>(&watch, &CloseWatch::Closed);
        Manager().AddWidget(backdrop);
        Manager().AddWidget(watch.panel);
        return watch.panel;
    }

    // Update passes until the panel has popped in; their number.
    int PopIn(Options* panel)
    {
        int updates = 0;
        while (panel->alpha < 1.0f && updates < 100) {
            RunUpdate();
            ++updates;
        }
        return updates;
    }

    // The dark columns and rows inside a screen rectangle: {left, top, right, bottom}, or all -1.
    std::vector<int> TextBounds(const Rect& area)
    {
        int left = INT_MAX;
        int top = INT_MAX;
        int right = -1;
        int bottom = -1;
        for (int y = area.y; y < area.y + area.height; ++y)
            for (int x = area.x; x < area.x + area.width; ++x)
                if (IsText(ScreenPixel(x, y))) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
        if (right < 0)
            return {-1, -1, -1, -1};
        return {left, top, right, bottom};
    }

    CloseWatch watch;
    // Deleted by the fixture unless a test lets it fade out.
    Tandry::DarkBack* backdrop = nullptr;
    std::unique_ptr<Tandry::MainMenu> menu;
};

TEST_F(OptionsTest, ThePanelPopsInInThirtyFourUpdatesWithTheSlidersAtTheApplicationsVolumes)
{
    WriteOptionsLayout();
    app->SetMusicVolume(0.25);
    app->SetSfxVolume(0.5);
    Options* panel = OpenPanel();
    EXPECT_EQ(panel->x, kPanelX);
    EXPECT_EQ(panel->y, kPanelY);
    EXPECT_EQ(panel->width, 400);
    EXPECT_EQ(panel->height, 300);
    EXPECT_DOUBLE_EQ(panel->musicSlider->value, 0.25);
    EXPECT_DOUBLE_EQ(panel->soundSlider->value, 0.5);
    EXPECT_EQ(panel->heading.rect, Rect(200, 10, 150, 30));
    EXPECT_EQ(PopIn(panel), 34);
    EXPECT_EQ(app->FindDialog(kDialogId), panel->tester);
}

TEST_F(OptionsTest, VolumesOutsideZeroToOneSetTheSlidersClamped)
{
    WriteOptionsLayout();
    app->mMusicVolume = -0.5;
    app->mSfxVolume = 1.7;
    Options* panel = OpenPanel();
    EXPECT_DOUBLE_EQ(panel->musicSlider->value, 0.0);
    EXPECT_DOUBLE_EQ(panel->soundSlider->value, 1.0);
}

TEST_F(OptionsTest, DraggingTheSoundSliderIsSilentAndTheReleasePlaysTheButtonSoundOnce)
{
    WriteOptionsLayout();
    app->SetSfxVolume(0.5);
    Options* panel = OpenPanel();
    PopIn(panel);
    Played();
    // The thumb spans 95 .. 104 of the 200-pixel track at (150, 170).
    InjectMouseMove(250, 175);
    InjectMouseButton(true, 250, 175);
    RunUpdate();
    ASSERT_TRUE(panel->soundSlider->dragging);
    // Grabbed 5 pixels into the thumb: 288 - 150 - 5 = 133 of the 190 it can travel.
    InjectMouseMove(288, 175);
    RunUpdate();
    EXPECT_NEAR(app->GetSfxVolume(), 133.0 / 190.0, 1e-9);
    InjectMouseMove(307, 175);
    RunUpdate();
    EXPECT_NEAR(app->GetSfxVolume(), 152.0 / 190.0, 1e-9);
    EXPECT_TRUE(Played().empty());

    InjectMouseButton(false, 307, 175);
    RunUpdate();
    EXPECT_EQ(Played(), std::vector<std::string>{"buttonPress"});
    EXPECT_NEAR(app->GetSfxVolume(), 152.0 / 190.0, 1e-9);
}

TEST_F(OptionsTest, AClickOnTheMusicTrackSetsTheMusicVolume)
{
    WriteOptionsLayout();
    app->SetMusicVolume(0.0);
    Options* panel = OpenPanel();
    PopIn(panel);
    InjectClick(300, 215);
    RunUpdate();
    EXPECT_NEAR(app->GetMusicVolume(), 150.0 / 200.0, 1e-9);
    // The music slider plays no sound.
    EXPECT_TRUE(Played().empty());
}

TEST_F(OptionsTest, OnlyTheCursorButtonOfTheCurrentChoiceShowsAndClickingItTurnsTheChoiceOver)
{
    WriteOptionsLayout();
    app->SetCustomCursorsEnabled(true);
    Options* panel = OpenPanel();
    PopIn(panel);
    EXPECT_TRUE(panel->cursorsOnButton->visible);
    EXPECT_FALSE(panel->cursorsOffButton->visible);

    InjectClick(270, 340);
    RunUpdate();
    EXPECT_FALSE(app->mCustomCursorsEnabled);
    EXPECT_FALSE(panel->cursorsOnButton->visible);
    EXPECT_TRUE(panel->cursorsOffButton->visible);

    InjectClick(270, 340);
    RunUpdate();
    EXPECT_TRUE(app->mCustomCursorsEnabled);
    EXPECT_TRUE(panel->cursorsOnButton->visible);
}

TEST_F(OptionsTest, TheModeButtonsFollowAChangeThatTookAndTheNoteShowsForOneThatDidNot)
{
    WriteOptionsLayout();
    ASSERT_TRUE(app->mIsWindowed);
    Options* panel = OpenPanel();
    PopIn(panel);
    // Windowed: only the button naming full screen.
    EXPECT_TRUE(panel->fullScreenButton->visible);
    EXPECT_FALSE(panel->windowedButton->visible);
    // What the game's own mode change tells every dialog.
    Tandry::Dialog* tester = app->FindDialog(kDialogId);
    ASSERT_NE(tester, nullptr);
    const Rect note(120, 360, 150, 30);

    // The display took a full screen.
    app->mIsWindowed = false;
    EXPECT_EQ(tester->ScreenModeChanged(false), 0);
    EXPECT_TRUE(panel->windowedButton->visible);
    EXPECT_FALSE(panel->fullScreenButton->visible);
    app->mIsWindowed = true;
    DrawScreen();
    EXPECT_EQ(TextBounds(note)[0], -1);

    // It refused one: the application stayed windowed.
    tester->ScreenModeChanged(false);
    EXPECT_TRUE(panel->windowedButton->visible);
    EXPECT_FALSE(panel->fullScreenButton->visible);
    DrawScreen();
    EXPECT_NE(TextBounds(note)[0], -1);

    // A report that matches the display clears the note and sets the buttons right.
    tester->ScreenModeChanged(true);
    EXPECT_TRUE(panel->fullScreenButton->visible);
    EXPECT_FALSE(panel->windowedButton->visible);
    DrawScreen();
    EXPECT_EQ(TextBounds(note)[0], -1);
}

TEST_F(OptionsTest, TheModeButtonsPicturesDrawTwoPixelsLower)
{
    WriteOptionsLayout();
    Options* panel = OpenPanel();
    PopIn(panel);
    EXPECT_EQ(panel->fullScreenButton->normalOffset.y - panel->closeButton->normalOffset.y, 2);
    DrawScreen();
    // The plate of 60 x 20 at (300, 300) starts two rows lower.
    EXPECT_EQ(ScreenPixel(305, 301) & 0xFFFFFFu, kFrameGrey & 0xFFFFFFu);
    EXPECT_TRUE(GameWidgetTest::ChannelsNear(ScreenPixel(305, 302), 0x406080u));
}

TEST_F(OptionsTest, TheHeadingIsRightAlignedAndTheVolumeTextsCentredOnTheSameBaselineRule)
{
    WriteOptionsLayout();
    Options* panel = OpenPanel();
    PopIn(panel);
    DrawScreen();
    // A box glyph covers columns 1 .. advance - 2 of its cell and rows from
    // ascent - 1 above the baseline to one below it.
    struct Case {
        const char* name;
        Rect rect;
        std::wstring text;
        Tandry::Font* font;
        int justification;
    };
    const Case cases[] = {
        {"heading", Rect(300, 110, 150, 30), L"Head", Tandry::FONT_HEAD, 1},
        {"sound", Rect(150, 150, 200, 20), L"Sfx", Tandry::FONT_TEXT_BOLD, 0},
        {"music", Rect(150, 190, 200, 20), L"Music", Tandry::FONT_TEXT_BOLD, 0},
        {"ambient", Rect(150, 230, 200, 20), L"Amb", Tandry::FONT_TEXT_BOLD, 0},
        {"cursors", Rect(150, 330, 100, 20), L"Cur", Tandry::FONT_TEXT_BOLD, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.font, nullptr);
        const int width = c.font->StringWidth(c.text, 1.0f, 1.0f, 0.0f);
        const int ascent = c.font->GetAscent();
        const int descent = c.font->GetDescent();
        int left = c.rect.x;
        if (c.justification == 1)
            left = c.rect.x + c.rect.width - width;
        else if (c.justification == 0)
            left = c.rect.x + (c.rect.width - width) / 2;
        const int baseline = c.rect.y + (c.rect.height + ascent - descent) / 2;
        // Wider than the rectangle so that a misplaced text is still seen.
        const Rect area(c.rect.x - 20, c.rect.y - 20, c.rect.width + 40, c.rect.height + 40);
        EXPECT_EQ(TextBounds(area), (std::vector<int>{left + 1, baseline - ascent + 1, left + width - 2, baseline + 1}));
    }
}

TEST_F(OptionsTest, ClosingEndsThePanelAndTakesOutItsTesterOnce)
{
    WriteOptionsLayout();
    Options* panel = OpenPanel();
    PopIn(panel);
    panel->OnButtonClick(Options::kCloseId);
    for (int i = 0; i < 40 && watch.panel != nullptr; ++i)
        RunUpdate();
    EXPECT_EQ(watch.panel, nullptr);
    // The backdrop faded out with the panel and ended itself.
    backdrop = nullptr;
    EXPECT_EQ(watch.calls, 1);
    EXPECT_EQ(app->FindDialog(kDialogId), nullptr);
    EXPECT_EQ(app->GetDialogCount(), 0);
    // The tester was handed over for deletion; a double free would show here.
    RunUpdate();
}

// The relay is registered over the panel with the application's default
// dialog place; it hides nothing of it.
TEST_F(OptionsTest, ThePanelDrawsTheSameWithAndWithoutItsTester)
{
    WriteOptionsLayout();
    Options* panel = OpenPanel();
    PopIn(panel);
    ASSERT_NE(app->FindDialog(kDialogId), nullptr);
    DrawScreen();
    const auto frame = [this] {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x)
                pixels.push_back(ScreenPixel(x, y));
        return pixels;
    };
    const std::vector<uint32_t> withTester = frame();
    app->CloseDialog(kDialogId);
    RunUpdate();
    DrawScreen();
    EXPECT_TRUE(withTester == frame()) << "the tester hid part of the panel";
}

// A button lies under the panel and its backdrop; the pointer rests on it
// while the panel closes. Once both are gone the button is under the mouse
// and lit, with no move of the mouse.
TEST_F(OptionsTest, TheButtonUnderAStillPointerLightsWhenThePanelOverItCloses)
{
    WriteOptionsLayout();
    Tandry::ButtonWidget below(1, nullptr);
    below.Resize(20, 20, 60, 30);
    Manager().AddWidget(&below);
    Options* panel = OpenPanel();
    PopIn(panel);
    InjectMouseMove(40, 30);
    RunUpdate();
    EXPECT_FALSE(below.isOver) << "the backdrop lies over it";
    panel->Close();
    // The backdrop fades out with the panel and ends itself.
    backdrop = nullptr;
    for (int i = 0; i < 60; ++i)
        RunUpdate();
    ASSERT_EQ(watch.panel, nullptr);
    ASSERT_EQ(Manager().children.size(), 1u) << "only the button is left";
    EXPECT_EQ(Manager().overWidget, &below);
    EXPECT_TRUE(below.isOver);
    Manager().RemoveWidget(&below);
}

// Escape closes the panel as a click beside it does.
TEST_F(OptionsTest, EscapeClosesThePanel)
{
    WriteOptionsLayout();
    Options* panel = OpenPanel();
    PopIn(panel);
    EXPECT_EQ(Manager().focusWidget, panel);
    InjectKey(Platform::VK_ESCAPE);
    RunUpdate();
    EXPECT_EQ(panel->alphaTarget, 0.0f);
    for (int i = 0; i < 60 && watch.panel != nullptr; ++i)
        RunUpdate();
    EXPECT_EQ(watch.panel, nullptr);
    backdrop = nullptr;
}

// What the panel set reaches the settings store's file as it closes, not
// only at the end of the run: a crash after it loses nothing.
TEST_F(OptionsTest, ClosingThePanelWritesTheSettingsOnce)
{
    WriteOptionsLayout();
    app->mRegistryKey = "Hollowmere\\Moorglen";
    Platform::HeadlessRegistry& registry = mPlatform->Registry();
    Options* panel = OpenPanel();
    PopIn(panel);
    panel->SliderValueChanged(Options::kMusicId, 0.4);
    const int before = registry.GetWriteCount();
    panel->Close();
    EXPECT_EQ(registry.GetWriteCount(), before + 1);
    EXPECT_FALSE(registry.HasUnsavedChanges());
    int music = -1;
    ASSERT_TRUE(app->ReadRegistryDword("MusicVolume", &music));
    EXPECT_EQ(music, 40);
    // A second close on the way out (a click beside it) writes nothing more.
    panel->Close();
    EXPECT_EQ(registry.GetWriteCount(), before + 1);
}

TEST_F(OptionsTest, APanelLeavesTheTesterOfANewerPanelAlone)
{
    WriteOptionsLayout();
    Options* first = OpenPanel();
    Options* second = new Options(nullptr, nullptr);
    EXPECT_EQ(app->FindDialog(kDialogId), second->tester);
    Manager().RemoveWidget(first);
    delete first;
    watch.panel = nullptr;
    EXPECT_EQ(app->FindDialog(kDialogId), second->tester);
    delete second;
    EXPECT_EQ(app->FindDialog(kDialogId), nullptr);
    RunUpdate();
}

TEST_F(OptionsTest, APanelOnAnEmptyLayoutFolderBuildsDrawsAndTakesClicks)
{
    Options* panel = OpenPanel();
    PopIn(panel);
    DrawScreen();
    InjectClick(10, 10);
    InjectClick(0, 0);
    RunUpdate();
    panel->SliderValueChanged(Options::kSoundId, 0.3);
    panel->OnScreenModeChanged(!app->mIsWindowed);
    DrawScreen();
    EXPECT_EQ(panel->width, 0);
}

TEST_F(OptionsTest, TheMenuOpensThePanelOverABackdropAndForgetsItWhenItCloses)
{
    WriteOptionsLayout();
    menu = std::make_unique<Tandry::MainMenu>(false);
    menu->Resize(0, 0, 1024, 768);
    Manager().AddWidget(menu.get());
    menu->OnButtonClick(Tandry::MainMenu::kOptionsId);
    Options* panel = menu->optionsPanel;
    ASSERT_NE(panel, nullptr);
    ASSERT_GE(menu->children.size(), 2u);
    auto* menuBackdrop = dynamic_cast<Tandry::DarkBack*>(*std::prev(menu->children.end(), 2));
    ASSERT_NE(menuBackdrop, nullptr);
    EXPECT_EQ(menu->children.back(), panel);
    EXPECT_EQ(menuBackdrop->zOrder, 30);
    EXPECT_EQ(panel->zOrder, 30);
    EXPECT_EQ(app->FindDialog(kDialogId), panel->tester);

    for (int i = 0; i < 34; ++i)
        RunUpdate();
    // The backdrop's click closes the panel.
    menuBackdrop->clickCall();
    EXPECT_EQ(panel->alphaTarget, 0.0f);
    for (int i = 0; i < 40 && menu->optionsPanel != nullptr; ++i)
        RunUpdate();
    EXPECT_EQ(menu->optionsPanel, nullptr);
    EXPECT_EQ(app->FindDialog(kDialogId), nullptr);
}

TEST_F(OptionsTest, AMenuDeletedWithThePanelOpenTakesOutTheTester)
{
    WriteOptionsLayout();
    menu = std::make_unique<Tandry::MainMenu>(false);
    Manager().AddWidget(menu.get());
    menu->OpenOptions();
    ASSERT_NE(app->FindDialog(kDialogId), nullptr);
    Manager().RemoveWidget(menu.get());
    menu.reset();
    EXPECT_EQ(app->FindDialog(kDialogId), nullptr);
    RunUpdate();
}

} // namespace
