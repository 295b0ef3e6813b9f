// The main menu on a small fixture layout in the application's widget
// manager, drawn onto the screen: its buttons and pressed pictures, the logo
// button, the passing "lightarrow" effects (through a recording effect
// maker, with a seeded rand), the tilted player name, the footer, the light
// spots' drawing, the exit and logo buttons and the pending profile screen.
#include "game/boards/MainMenu.h"

#include "game/app/BoardRegistry.h"
#include "game/boards/ExitScreen.h"
#include "game/boards/Options.h"
#include "game/boards/ProfileScreen.h"
#include "game/controls/DarkBack.h"
#include "game/controls/TGameButton.h"
#include "game/profiles/ProfileManager.h"
#include "particles/ParticlesCommon.h"
#include "platform/headless/HeadlessShell.h"
#include "tests/game/support/GameWidgetFixture.h"
#include "util/RandomGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using GameWidgetTest::LayoutPicture;
using GameWidgetTest::SolidPixels;
using Tandry::MainMenu;
using Tandry::Rect;

// What the menu asked of one effect.
struct EffectRecord {
    // Set by the maker from the name the menu asked for, so EffectsNamed can find the effect
    // later.
    std::string name;
    // Stays at -1 until the menu calls StartAt.
    float x = -1.0f;
    float y = -1.0f;
    // The sum of every SeekTime call, so an effect sought twice shows the total.
    float seconds = 0.0f;
    bool looping = false;
    // The number of Update calls the menu made, one per board update.
    int updates = 0;
    // Set by the test; IsFinished reports it, which lets a test end an effect on demand.
    bool finished = false;
    // Set when the menu destroys the effect. The record lives in the fixture's vector, so it can
    // still be read afterwards.
    bool deleted = false;
};

// Writes each call the menu makes into a record the fixture owns; the effect itself belongs to the
// menu.
class RecordingEffect : public Tandry::ParticlesCommon {
public:
    explicit RecordingEffect(EffectRecord* record) : mRecord(record) {}
    ~RecordingEffect() override { mRecord->deleted = true; }

    void StartAt(const float position[2]) override
    {
        mRecord->x = position[0];
        mRecord->y = position[1];
    }
    void Restart() override {}
    void StopEmitting() override {}
    void SetPosition(const float[2], bool) override {}
    void SeekTime(float seconds) override { mRecord->seconds += seconds; }
    void SetLooping(bool looping) override { mRecord->looping = looping; }
    void Draw(Tandry::Graphics*) override {}
    void Update(float) override { ++mRecord->updates; }
    bool IsFinished() override { return mRecord->finished; }
    bool IsOwnEngine() override { return true; }

private:
    EffectRecord* mRecord;
};

constexpr uint32_t kPlate = 0xFF806040u;

// 0xFFF398 scaled by some strength: green and blue keep their ratios to red.
bool InNameColour(uint32_t rgb)
{
    const int red = static_cast<int>((rgb >> 16) & 0xFFu);
    const int green = static_cast<int>((rgb >> 8) & 0xFFu);
    const int blue = static_cast<int>(rgb & 0xFFu);
    // Worked example: red 200 expects green 200 × 243 / 255 = 190 and blue 200 × 152 / 255 = 119,
    // each within 3. Pixels with red below 100 are rejected as too faint to tell apart.
    return red >= 100 && std::abs(green - red * 243 / 255) <= 3 && std::abs(blue - red * 152 / 255) <= 3;
}

class MainMenuTest : public GameWidgetTest::GameWidgetFixture {
protected:
    void TearDown() override
    {
        // Removes the menu from the manager before destroying it, so the manager never keeps a
        // pointer to a freed widget.
        if (menu != nullptr) {
            Manager().RemoveWidget(menu.get());
            menu.reset();
        }
        // The menu reads the player's name from the store.
        Tandry::ShutdownProfileManager();
        GameWidgetFixture::TearDown();
    }

    // Five buttons of 50 x 20 in a column from (100, 100), each pressed
    // picture two pixels lower, except the credits button's.
    std::vector<LayoutPicture> ButtonPictures()
    {
        std::vector<LayoutPicture> pictures;
        const char* names[] = {"play", "here", "options", "credits", "exit"};
        for (int i = 0; i < 5; ++i) {
            const std::string base = std::string("buttons/") + names[i];
            const int y = 100 + 40 * i;
            // The normal and hover pictures share one place, which becomes the button's rectangle.
            pictures.push_back({base + "_in", 100, y, 4, SolidPixels(50, 20, kPlate)});
            pictures.push_back({base + "_ac", 100, y, 5, SolidPixels(50, 20, kPlate)});
            // Without a "_dn" entry, the credits button is expected to have no pressed picture.
            if (std::string(names[i]) != "credits")
                pictures.push_back({base + "_dn", 101, y + 2, 5, SolidPixels(50, 20, 0xFF00FF00u)});
        }
        return pictures;
    }

    void WriteMenuLayout(std::vector<LayoutPicture> extra = {})
    {
        std::vector<LayoutPicture> pictures = ButtonPictures();
        // The test expects this entry's rectangle as nameRect, and its x and y as the name's
        // centre and baseline.
        pictures.push_back({"buttons/player_name", 512, 262, 3, SolidPixels(240, 30, 0xFF0000FFu)});
        for (LayoutPicture& picture : extra)
            pictures.push_back(std::move(picture));
        WriteLayout("main_menu", pictures);
    }

    // Made, placed on the screen, loaded as the board switch would.
    MainMenu* MakeMenu(bool openProfiles = false)
    {
        // The effect maker is set before LoadResources and OnLoaded, so effects the menu creates
        // while loading also go through the recorder.
        menu = std::make_unique<MainMenu>(openProfiles);
        menu->makeEffect = [this](const std::string& name) {
            // The record is stored first, so the effect's pointer to it stays valid after the menu
            // deletes the effect.
            effects.push_back(std::make_unique<EffectRecord>());
            effects.back()->name = name;
            return new RecordingEffect(effects.back().get());
        };
        menu->Resize(0, 0, 1024, 768);
        Manager().AddWidget(menu.get());
        menu->LoadResources();
        menu->OnLoaded();
        return menu.get();
    }

    std::vector<EffectRecord*> EffectsNamed(const std::string& name)
    {
        std::vector<EffectRecord*> found;
        for (const auto& effect : effects)
            if (effect->name == name)
                found.push_back(effect.get());
        return found;
    }

    template <class Kind>
    std::vector<Kind*> ChildrenOf()
    {
        std::vector<Kind*> found;
        // Keeps only the menu's direct children of the asked kind, in child order.
        for (Tandry::Widget* child : menu->children)
            if (auto* kind = dynamic_cast<Kind*>(child))
                found.push_back(kind);
        return found;
    }

    std::unique_ptr<MainMenu> menu;
    std::vector<std::unique_ptr<EffectRecord>> effects;
};

TEST_F(MainMenuTest, ButtonsComeFromTheirEntriesWithThePressedPictureAtItsOffset)
{
    WriteMenuLayout();
    MakeMenu();
    ASSERT_EQ(menu->buttons.size(), 5u);
    const char* names[] = {"play", "here", "options", "credits", "exit"};
    for (int i = 0; i < 5; ++i) {
        Tandry::TGameButton* button = menu->buttons[i];
        const std::string base = std::string("buttons/") + names[i];
        SCOPED_TRACE(base);
        // Ids follow the order of the pictures: play 0, here 1, options 2, credits 3, exit 4.
        EXPECT_EQ(button->id, i);
        EXPECT_EQ(button->GetRect(), Rect(100, 100 + 40 * i, 50, 20));
        EXPECT_EQ(button->normalPicture, menu->Layout()->FindEntry(base + "_in")->image);
        EXPECT_EQ(button->overPicture, menu->Layout()->FindEntry(base + "_ac")->image);
        EXPECT_TRUE(button->label.empty());
        EXPECT_EQ(button->parent, menu.get());
        if (i == 3) {
            EXPECT_EQ(button->downImage, nullptr);
            continue;
        }
        Tandry::GuiLayoutEntry* pressed = menu->Layout()->FindEntry(base + "_dn");
        EXPECT_EQ(button->downImage, pressed->image);
        EXPECT_EQ(button->downOffset, Tandry::Point(1, 2));
        // The button shows it only while pressed.
        EXPECT_FALSE(pressed->drawFlag);
    }
    // The name entry is used only for its rectangle; the layout itself does not draw it.
    EXPECT_EQ(menu->nameRect, Rect(512, 262, 240, 30));
    EXPECT_FALSE(menu->Layout()->FindEntry("buttons/player_name")->drawFlag);
}

TEST_F(MainMenuTest, TheLogoButtonNeedsBothPictures)
{
    WriteMenuLayout();
    WritePicture("fsdata/logo_a.png", SolidPixels(60, 24, kPlate));
    WritePicture("fsdata/logo_na.png", SolidPixels(60, 24, kPlate));
    MakeMenu();
    ASSERT_NE(menu->logoButton, nullptr);
    EXPECT_EQ(menu->logoButton->id, MainMenu::kLogoId);
    // Worked example: 1024 − 60 − 30 = 934, so the button stands 30 pixels from the right edge and
    // 30 from the top.
    EXPECT_EQ(menu->logoButton->GetRect(), Rect(1024 - 60 - 30, 30, 60, 24));
    EXPECT_EQ(menu->logoButton->parent, menu.get());
    Manager().RemoveWidget(menu.get());
    menu.reset();

    // With only one of the two pictures, no logo button is made; only the five menu buttons
    // remain.
    std::filesystem::remove(ProgramFolder() + "/fsdata/logo_na.png");
    MakeMenu();
    EXPECT_EQ(menu->logoButton, nullptr);
    EXPECT_EQ(ChildrenOf<Tandry::TGameButton>().size(), 5u);
}

TEST_F(MainMenuTest, TheFourEffectsLoopFromTheirPointsAdvancedByTheirSeconds)
{
    WriteMenuLayout();
    MakeMenu();
    struct Want {
        const char* name;
        float x, y, seconds;
    };
    // Each effect is made exactly once, started at its point, advanced by its seconds, and set to
    // loop.
    for (const Want& want : {Want{"1_Sky", 900, 120, 60}, Want{"12_lght_l", 330, 230, 5}, Want{"hg_house_2", 710, 285, 5}}) {
        SCOPED_TRACE(want.name);
        const std::vector<EffectRecord*> found = EffectsNamed(want.name);
        ASSERT_EQ(found.size(), 1u);
        EXPECT_EQ(found[0]->x, want.x);
        EXPECT_EQ(found[0]->y, want.y);
        EXPECT_EQ(found[0]->seconds, want.seconds);
        EXPECT_TRUE(found[0]->looping);
    }
    // One board update of 0.01 s steps each effect once.
    menu->UpdateBoard(0.01f);
    EXPECT_EQ(EffectsNamed("1_Sky")[0]->updates, 1);
    EXPECT_EQ(EffectsNamed("hg_house_2")[0]->updates, 1);
}

TEST_F(MainMenuTest, ALightArrowStartsOneToThreeSecondsInAboveTheMenuAndGoesWhenFinished)
{
    WriteMenuLayout();
    for (uint32_t seed : {1u, 7u, 12345u}) {
        SCOPED_TRACE(seed);
        // The seed is set, one number is drawn, and the seed is set again, so the new menu draws
        // that same first number as its delay.
        Tandry::CrtSeed(seed);
        // The delay is the first number drawn: 1 + rand / 32767 x 2.
        const int first = Tandry::CrtRand();
        Tandry::CrtSeed(seed);
        // Worked example: a first number of 16383 gives 1 + 16383 / 32767 × 2 ≈ 2.0 s, about 200
        // updates of 0.01 s.
        const float delay = 1.0f + static_cast<float>(first) / 32767.0f * 2.0f;
        // Each seed gets a fresh menu and an empty record list, so only this menu's arrow is
        // counted.
        if (menu != nullptr) {
            Manager().RemoveWidget(menu.get());
            menu.reset();
        }
        effects.clear();
        MakeMenu();
        int updates = 0;
        // Capped at 400 updates, so a menu that never starts an arrow fails the next assertion
        // instead of looping forever.
        while (EffectsNamed("lightarrow").empty() && updates < 400) {
            menu->UpdateBoard(0.01f);
            ++updates;
        }
        ASSERT_EQ(EffectsNamed("lightarrow").size(), 1u);
        EXPECT_GE(updates, 100);
        EXPECT_LE(updates, 301);
        EXPECT_NEAR(updates, delay / 0.01f, 1.5f);
        EffectRecord* arrow = EffectsNamed("lightarrow")[0];
        EXPECT_GE(arrow->x, 0.0f);
        EXPECT_LE(arrow->x, 1024.0f);
        EXPECT_GE(arrow->y, 30.0f);
        EXPECT_LE(arrow->y, 200.0f);
        // Once an arrow starts, a new delay is drawn in the same 1 to 3 second range.
        EXPECT_GE(menu->arrowDelay, 1.0f);
        EXPECT_LE(menu->arrowDelay, 3.0f);

        // An unfinished arrow survives an update; the first update after it reports finished
        // deletes it and empties the list.
        menu->UpdateBoard(0.01f);
        EXPECT_FALSE(arrow->deleted);
        arrow->finished = true;
        menu->UpdateBoard(0.01f);
        EXPECT_TRUE(arrow->deleted);
        EXPECT_TRUE(menu->passingEffects.empty());
    }
}

TEST_F(MainMenuTest, EveryFxEntryBecomesADarkLightSpotTheLayoutNoLongerDraws)
{
    // "fxb" lacks the "fx/" prefix, so it stays an ordinary layout picture and becomes no light
    // spot.
    WriteMenuLayout({{"fx/a", 600, 100, 2, SolidPixels(20, 20, 0xFFC08040u)},
                     {"fxb", 640, 100, 2, SolidPixels(20, 20, 0xFF4080C0u)},
                     {"fx/c", 680, 100, 2, SolidPixels(20, 20, 0xFFC08040u)}});
    MakeMenu();
    ASSERT_EQ(menu->lightSpots.size(), 2u);
    EXPECT_EQ(menu->lightSpots[0].entry->name, "fx/a");
    EXPECT_EQ(menu->lightSpots[1].entry->name, "fx/c");
    for (const Tandry::MenuLightSpot& spot : menu->lightSpots) {
        EXPECT_EQ(spot.state, Tandry::MenuLightSpot::kDark);
        EXPECT_GE(spot.duration, 1.0f);
        EXPECT_LE(spot.duration, 5.0f);
    }

    // Dark spots are not drawn; a lit one is its picture in white at its alpha.
    DrawScreen();
    // The dark spot at 600 leaves the screen black, because the layout no longer draws its entry
    // either.
    EXPECT_EQ(ScreenPixel(610, 110), 0x000000u);
    // The ordinary "fxb" picture is still drawn by the layout.
    EXPECT_TRUE(GameWidgetTest::ChannelsNear(ScreenPixel(650, 110), 0x4080C0u));
    // Worked example: 0xC08040 at 0.5 gives 0x604020, within 2 per channel.
    menu->lightSpots[1].alpha = 0.5f;
    DrawScreen();
    EXPECT_EQ(ScreenPixel(610, 110), 0x000000u);
    EXPECT_TRUE(GameWidgetTest::ChannelsNear(ScreenPixel(690, 110), 0x604020u, 2)) << std::hex << ScreenPixel(690, 110);
    // Past 1 (the flicker's peak) it is drawn fully.
    menu->lightSpots[1].alpha = 1.2f;
    DrawScreen();
    EXPECT_TRUE(GameWidgetTest::ChannelsNear(ScreenPixel(690, 110), 0xC08040u, 2)) << std::hex << ScreenPixel(690, 110);
}

TEST_F(MainMenuTest, ThePlayerNameIsRenderedOnceAndDrawnTiltedInItsColour)
{
    WriteMenuLayout();
    MakeMenu();
    // Nothing is rendered until a name is set.
    EXPECT_EQ(menu->nameImage, nullptr);

    menu->SetPlayerName(L"MMMMMM");
    ASSERT_NE(menu->nameImage, nullptr);
    Tandry::Font* font = fonts[5].get();
    const int width = font->StringWidth(L"MMMMMM", 1.0f, 1.0f, 0.0f);
    // The fixture's font 5 draws each letter as a box advancing 6, so six letters are 36 wide.
    EXPECT_EQ(width, 6 * 6);
    // Room on either side for ink beyond the letters' advances.
    const int room = font->GetHeight() / 2;
    EXPECT_EQ(menu->nameImage->mWidth, width + 2 * room);
    EXPECT_EQ(menu->nameImage->mHeight, font->GetHeight());
    // The picture's left edge is the entry's centre minus half the text minus the margin, and its
    // top is the ascent above the entry's baseline.
    EXPECT_EQ(menu->namePosition, Tandry::Point(512 - width / 2 - room, 262 - font->GetAscent()));
    // White boxes on a clear ground, above the baseline.
    EXPECT_EQ(menu->nameImage->GetPixel(room + 3, font->GetAscent() - 2), 0xFFFFFFFFu);
    EXPECT_EQ(menu->nameImage->GetPixel(room, font->GetAscent() - 2) >> 24, 0u);
    EXPECT_EQ(menu->nameImage->GetPixel(room - 1, font->GetAscent() - 2) >> 24, 0u);

    DrawScreen();
    // The name's colour (the turned picture is filtered, so its pixels are
    // that colour at some strength), and the tilt: its pixels span more rows
    // than the upright name could, one end lower than the other.
    std::vector<Tandry::Point> named;
    // Scans a band around the name's centre (512, 262) wide and tall enough for the turned
    // picture.
    for (int y = 200; y < 320; ++y)
        for (int x = 400; x < 620; ++x)
            if (InNameColour(ScreenPixel(x, y)))
                named.emplace_back(x, y);
    ASSERT_FALSE(named.empty()) << "the name is not drawn in its colour";
    int top = INT_MAX, bottom = INT_MIN, left = INT_MAX, right = INT_MIN;
    for (const Tandry::Point& p : named) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
        left = std::min(left, p.x);
        right = std::max(right, p.x);
    }
    // The mean row of each end's pixels.
    auto endRow = [&](bool leftEnd) {
        double sum = 0;
        int count = 0;
        for (const Tandry::Point& p : named)
            if (leftEnd ? p.x < left + 6 : p.x > right - 6) {
                sum += p.y;
                ++count;
            }
        return sum / count;
    };
    // At least 14 rows tall, with ends at least 5 rows apart and the middle within 4 pixels of
    // 512.
    EXPECT_GE(bottom - top + 1, 14);
    EXPECT_GE(std::abs(endRow(true) - endRow(false)), 5.0);
    EXPECT_NEAR((left + right) / 2.0, 512.0, 4.0);

    // An empty name frees the rendered picture and clears the stored name.
    menu->SetPlayerName(L"");
    EXPECT_EQ(menu->nameImage, nullptr);
    EXPECT_EQ(menu->playerName, L"");
}

TEST_F(MainMenuTest, TheFooterIsDrawnSmallerAndCentredAtTheBottom)
{
    // The footer text comes from the "Interface" texts under "MainMenuCopyright".
    SetLangTexts(L"Interface", {{"MainMenuCopyright", L"MMMMMMMMMM"}});
    WriteMenuLayout();
    MakeMenu();
    EXPECT_EQ(menu->footer, L"MMMMMMMMMM");
    DrawScreen();
    int top = INT_MAX, bottom = INT_MIN, left = INT_MAX, right = INT_MIN;
    // Any non-black pixel in the bottom 68 rows counts as footer ink.
    for (int y = 700; y < 768; ++y) {
        for (int x = 0; x < 1024; ++x) {
            if (ScreenPixel(x, y) == 0)
                continue;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
            left = std::min(left, x);
            right = std::max(right, x);
        }
    }
    ASSERT_NE(top, INT_MAX) << "no footer";
    // Ten boxes of 6 at 0.8: 48 wide, where the full size would take 60.
    EXPECT_LE(right - left + 1, 48);
    EXPECT_GE(right - left + 1, 44);
    EXPECT_NEAR((left + right + 1) / 2.0, 512.0, 2.0);
    // The baseline at 768 - 0.8 x 13 (truncated): the boxes end on it.
    const int baseline = static_cast<int>(768.0f - 0.8f * 13.0f);
    EXPECT_LE(bottom, baseline);
    EXPECT_GE(bottom, baseline - 2);
    // The shrunk boxes span at most 9 rows.
    EXPECT_LE(bottom - top + 1, 9);
}

TEST_F(MainMenuTest, ExitOpensABackdropAndTheConfirmationWhoseCloseTheBackdropCalls)
{
    WriteMenuLayout();
    MakeMenu();
    menu->OnButtonClick(MainMenu::kExitId);
    const std::vector<Tandry::DarkBack*> backs = ChildrenOf<Tandry::DarkBack>();
    const std::vector<Tandry::ExitScreen*> panels = ChildrenOf<Tandry::ExitScreen>();
    ASSERT_EQ(backs.size(), 1u);
    ASSERT_EQ(panels.size(), 1u);
    // The backdrop and the panel share z order 30, and the panel knows its backdrop.
    EXPECT_EQ(backs[0]->zOrder, 30);
    EXPECT_EQ(panels[0]->zOrder, 30);
    EXPECT_EQ(panels[0]->backdrop, backs[0]);
    // The backdrop under the panel, both above the buttons.
    EXPECT_EQ(menu->children.back(), panels[0]);
    EXPECT_EQ(*std::prev(menu->children.end(), 2), backs[0]);

    // Clicking the backdrop starts the panel fading to 0 and marks the backdrop as closing.
    backs[0]->clickCall();
    EXPECT_EQ(panels[0]->alphaTarget, 0.0f);
    EXPECT_TRUE(backs[0]->closing);
}

TEST_F(MainMenuTest, TheLogoOpensTheShortcutsAddressWithItsCaseKept)
{
    WriteMenuLayout();
    MakeMenu();
    auto& shell = dynamic_cast<Platform::HeadlessShell&>(Platform::GetPlatform().GetShell());
    menu->OnButtonClick(MainMenu::kLogoId);
    // Without a shortcut file in the program folder, the logo opens nothing.
    EXPECT_TRUE(shell.GetOpenedUrls().empty());

    TestSupport::WriteFile(ProgramFolder() + "/website.url",
                           "[InternetShortcut]\r\nURL=https://Example.org/Path?Q=1\r\n");
    menu->OnButtonClick(MainMenu::kLogoId);
    // The address is opened exactly once, with its upper-case letters unchanged.
    EXPECT_EQ(shell.GetOpenedUrls(), std::vector<std::string>{"https://Example.org/Path?Q=1"});
}

TEST_F(MainMenuTest, AMenuMadeForAFailedProfileOpensTheProfileScreenHiddenOnceAfterItIsShown)
{
    WriteMenuLayout();
    MakeMenu(true);
    // Before OnShown, updates open no profile screen.
    menu->UpdateBoard(0.01f);
    EXPECT_TRUE(ChildrenOf<Tandry::ProfileScreen>().empty()) << "not before the menu is shown";
    menu->OnShown();
    for (int i = 0; i < 3; ++i)
        menu->UpdateBoard(0.01f);
    const std::vector<Tandry::ProfileScreen*> screens = ChildrenOf<Tandry::ProfileScreen>();
    ASSERT_EQ(screens.size(), 1u);
    // Exactly one profile screen is opened, and it starts hidden.
    EXPECT_TRUE(screens[0]->hidden);

    Manager().RemoveWidget(menu.get());
    // Replacing the owned menu destroys the one just removed; a menu made with false opens no
    // profile screen.
    MakeMenu(false);
    menu->OnShown();
    menu->UpdateBoard(0.01f);
    EXPECT_TRUE(ChildrenOf<Tandry::ProfileScreen>().empty());
}

TEST_F(MainMenuTest, TheProfileOptionsAndCreditsButtonsOpenTheirScreens)
{
    WriteMenuLayout();
    MakeMenu();
    int creditsMade = 0;
    // The credits maker returns no board here; the test checks only that it was asked once.
    Tandry::GetBoardRegistry().credits = [&creditsMade]() -> Tandry::BaseBoard* {
        ++creditsMade;
        return nullptr;
    };
    menu->OnButtonClick(MainMenu::kCreditsId);
    EXPECT_EQ(creditsMade, 1);
    // Clears the counting maker, which captures a local, before the test goes on.
    Tandry::ResetBoardRegistry();

    menu->OnButtonClick(MainMenu::kProfilesId);
    ASSERT_EQ(ChildrenOf<Tandry::ProfileScreen>().size(), 1u);
    EXPECT_FALSE(ChildrenOf<Tandry::ProfileScreen>()[0]->hidden);
    menu->OnButtonClick(MainMenu::kOptionsId);
    EXPECT_EQ(ChildrenOf<Tandry::Options>().size(), 1u);
    EXPECT_EQ(ChildrenOf<Tandry::Options>()[0], menu->optionsPanel);
    // The profile screen and the options panel, each over its backdrop.
    EXPECT_EQ(ChildrenOf<Tandry::ProfileScreen>().size(), 1u);
    EXPECT_EQ(ChildrenOf<Tandry::DarkBack>().size(), 2u);
    // Worked count: 5 buttons, 2 backdrops, the profile screen, and the options panel make 9. No
    // logo pictures were written, so there is no logo button.
    EXPECT_EQ(menu->children.size(), 9u);
}

TEST_F(MainMenuTest, TheNameIsTheBoardsAndTheMusicKey)
{
    // Name and music key are read from a menu that is never loaded.
    MainMenu board(false);
    EXPECT_EQ(board.GetName(), "Menu");
    EXPECT_EQ(board.GetMusicKey(), "Menu");
}

} // namespace
