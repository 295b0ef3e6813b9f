// The credits board: the size and layout of the credits picture from the
// texts (box fonts, so every width and height follows from the character
// count), the scroll that stops by itself, the closing lines and the logos on
// the screen, the cut of a huge text, layouts without their entries, and the
// way back to the main menu with the music left playing.
#include "game/boards/AboutScreen.h"

#include "game/app/RegisterBoards.h"
#include "game/app/ShowBoards.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/PlayerInfo.h"
#include "game/sound/MusicPlaylist.h"
#include "tests/game/support/GameAppFixture.h"
#include "tests/game/support/GameWidgetFixture.h"
#include "tests/game/support/ShellSoundTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using GameWidgetTest::LayoutPicture;
using GameWidgetTest::SolidPixels;
using Tandry::AboutScreen;

// The box fonts' metrics (pixel size p: advance p / 2, descent p / 4, the
// rest ascent). Heads: 13 points, 17 pixels. Texts and FONT_HEAD: the
// fixture's 10 points, 13 pixels.
constexpr int kHeadAdvance = 8;
constexpr int kHeadHeight = 17;
constexpr int kHeadAscent = 13;
constexpr int kHeadDescent = 4;
constexpr int kTextAdvance = 6;
constexpr int kTextHeight = 13;
constexpr int kTextAscent = 10;
constexpr uint32_t kWhite = 0xFFFFFFu;
constexpr uint32_t kBlack = 0x000000u;
constexpr uint32_t kLogoColour = 0xFFC03020u;

// The pixels an extent covers, inclusive.
struct Extent {
    int left = -1;
    int top = -1;
    int right = -1;
    int bottom = -1;
    bool operator==(const Extent&) const = default;
};

void PrintTo(const Extent& e, std::ostream* out)
{
    *out << "(" << e.left << ", " << e.top << ") .. (" << e.right << ", " << e.bottom << ")";
}

// Where a line of count boxes lands: each box fills its advance cell but one
// pixel on each side, and all but one pixel at the top and bottom of the line.
Extent BoxLine(int x, int lineTop, int count, int advance, int lineHeight)
{
    return {x + 1, lineTop + 1, x + count * advance - 2, lineTop + lineHeight - 2};
}

// The opaque pixels of the picture within rows [fromRow, toRow).
Extent OpaqueExtent(Tandry::DDImage& picture, int fromRow, int toRow)
{
    Extent e;
    for (int y = fromRow; y < std::min(toRow, picture.mHeight); ++y) {
        for (int x = 0; x < picture.mWidth; ++x) {
            if ((picture.GetPixel(x, y) >> 24) == 0)
                continue;
            e.left = e.left < 0 ? x : std::min(e.left, x);
            e.right = std::max(e.right, x);
            e.top = e.top < 0 ? y : e.top;
            e.bottom = y;
        }
    }
    return e;
}

class AboutScreenTest : public GameWidgetTest::GameWidgetFixture {
protected:
    void SetUp() override
    {
        GameWidgetFixture::SetUp();
        headFont = std::make_unique<Tandry::SysFont>("Arial Unicode MS", 13, 0);
        Tandry::FONT_TEXT_BOLD = headFont.get();
    }
    void TearDown() override
    {
        if (screen != nullptr) {
            Manager().RemoveWidget(screen.get());
            screen.reset();
        }
        Tandry::ResetGameControllerCommon();
        GameWidgetFixture::TearDown();
        headFont.reset();
    }

    void SetCredits(const std::wstring& head1, const std::wstring& text1, const std::wstring& head2,
                    const std::wstring& text2)
    {
        SetLangTexts(L"Credits", {{"Head1", head1},
                                  {"Text1", text1},
                                  {"Head2", head2},
                                  {"Text2", text2},
                                  {"Continue", L"Go on"},
                                  {"Click", L"Click"}});
    }

    // Texts of five text lines under two heads: a picture 100 pixels high.
    void SetHundredPixelCredits() { SetCredits(L"H", L"a\nb\nc", L"K", L"d\ne"); }

    // A logos picture 50 high at x 300 and a background.
    void WriteCreditsLayout()
    {
        WriteLayout("credits", {{"back", 0, 0, 0, SolidPixels(4, 4, 0xFF102030u)},
                                {"logos", 300, 0, 1, SolidPixels(80, 50, kLogoColour)}});
    }

    AboutScreen* MakeScreen()
    {
        screen = std::make_unique<AboutScreen>();
        screen->Resize(0, 0, 1024, 768);
        Manager().AddWidget(screen.get());
        return screen.get();
    }

    void RunScreenUpdates(int count)
    {
        for (int i = 0; i < count; ++i)
            screen->Update();
    }

    std::unique_ptr<Tandry::SysFont> headFont;
    std::unique_ptr<AboutScreen> screen;
};

TEST_F(AboutScreenTest, ThePictureIsSizedByTheWidestLineAndTheHeightsOfBothTexts)
{
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::wstring>> texts;
        int contentWidth; // W
        int textLines;    // of both texts, word-wrapped in 1024
    };
    const std::wstring longWord(180, L'x');
    const Case cases[] = {
        // Text2's second line, 20 boxes, plus 1.
        {"a text line",
         {{"Head1", L"Made by"},
          {"Text1", L"one two three"},
          {"Head2", L"Thanks"},
          {"Text2", L"a\n" + std::wstring(20, L'b')}},
         20 * kTextAdvance + 1,
         3},
        {"a head",
         {{"Head1", std::wstring(40, L'H')}, {"Text1", L"x"}, {"Head2", L"K"}, {"Text2", L"y"}},
         40 * kHeadAdvance,
         2},
        // 170 characters fill 1020 of the 1024 pixels; the rest goes on.
        {"a word wrapped at 1024", {{"Head1", L"A"}, {"Text1", longWord}, {"Head2", L"B"}, {"Text2", L"b"}},
         170 * kTextAdvance + 1,
         3},
        // Cut to the screen's width, the head's middle on the picture's.
        {"a head wider than the screen",
         {{"Head1", std::wstring(200, L'H')}, {"Text1", L"x"}, {"Head2", L"K"}, {"Text2", L"y"}},
         1024,
         2},
        // Every text is "???": the heads are 3 boxes of 8, the texts 3 of 6 plus 1.
        {"an empty section", {}, 3 * kHeadAdvance, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetLangTexts(L"Credits", c.texts);
        MakeScreen();
        Tandry::DDImage* picture = screen->CreditsPicture();
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->mWidth, c.contentWidth + 1);
        EXPECT_EQ(picture->mHeight, 2 * kHeadHeight + c.textLines * kTextHeight + 1);
        Manager().RemoveWidget(screen.get());
        screen.reset();
        std::filesystem::remove(ProgramFolder() + "/res/lang.ini");
    }
}

TEST_F(AboutScreenTest, HeadsAndTextsAreCentredInTheirRowsOfThePicture)
{
    SetCredits(L"Made by", L"one two three", L"Thanks", L"a\n" + std::wstring(20, L'b'));
    MakeScreen();
    Tandry::DDImage& picture = *screen->CreditsPicture();
    const int w = 20 * kTextAdvance + 1;
    ASSERT_EQ(picture.mWidth, w + 1);

    const int text1Top = kHeadAscent + kHeadDescent;
    const int head2Baseline = text1Top + kTextHeight + kHeadAscent;
    const int head2Top = head2Baseline - kHeadAscent;
    const int text2Top = head2Baseline + kHeadDescent;
    EXPECT_EQ(OpaqueExtent(picture, 0, text1Top), BoxLine((w - 7 * kHeadAdvance) / 2, 0, 7, kHeadAdvance, kHeadHeight));
    EXPECT_EQ(OpaqueExtent(picture, text1Top, head2Top),
              BoxLine((w - 13 * kTextAdvance) / 2, text1Top, 13, kTextAdvance, kTextHeight));
    EXPECT_EQ(OpaqueExtent(picture, head2Top, text2Top),
              BoxLine((w - 6 * kHeadAdvance) / 2, head2Top, 6, kHeadAdvance, kHeadHeight));
    EXPECT_EQ(OpaqueExtent(picture, text2Top, text2Top + kTextHeight),
              BoxLine((w - kTextAdvance) / 2, text2Top, 1, kTextAdvance, kTextHeight));
    EXPECT_EQ(OpaqueExtent(picture, text2Top + kTextHeight, picture.mHeight),
              BoxLine((w - 20 * kTextAdvance) / 2, text2Top + kTextHeight, 20, kTextAdvance, kTextHeight));
    EXPECT_EQ(picture.GetPixel(w / 2, kHeadHeight / 2), 0xFFFFFFFFu);
    EXPECT_EQ(screen->continueText, L"Go on");
    EXPECT_EQ(screen->clickText, L"Click");
}

TEST_F(AboutScreenTest, TheScrollStopsOnceThePictureAndTheLogosHaveLeftAndTheClosingLinesStay)
{
    SetHundredPixelCredits();
    WriteCreditsLayout();
    MakeScreen();
    ASSERT_EQ(screen->CreditsPicture()->mHeight, 100);
    ASSERT_EQ(screen->LogosHeight(), 50);
    EXPECT_EQ(screen->scrollPosition, 768.0f);

    struct Step {
        int updatesSoFar;
        float position;
        bool scrolling;
    };
    // The picture, the gap of 10 and the logos have all passed the top edge.
    const Step steps[] = {{1, 767.5f, true}, {400, 568.0f, true}, {1856, -160.0f, true}, {1857, -160.5f, false},
                          {2500, -160.5f, false}};
    int done = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.updatesSoFar);
        RunScreenUpdates(step.updatesSoFar - done);
        done = step.updatesSoFar;
        EXPECT_EQ(screen->scrollPosition, step.position);
        EXPECT_EQ(screen->scrolling, step.scrolling);
        if (step.updatesSoFar != 400)
            continue;
        // The picture, 9 wide, centred in 1024, its top at the scroll position.
        DrawScreen();
        const Extent head = BoxLine((1024 - 9) / 2, 568, 1, kHeadAdvance, kHeadHeight);
        EXPECT_TRUE(GameWidgetTest::ChannelsNear(ScreenPixel(head.left, head.top), kWhite));
        EXPECT_TRUE(GameWidgetTest::ChannelsNear(ScreenPixel(head.left - 1, head.top), kBlack));
        EXPECT_TRUE(GameWidgetTest::ChannelsNear(ScreenPixel(head.left, head.top - 1), kBlack));
    }

    // Drawn at the stop and long after it: no row of the logos is left at
    // the top, the click line lies where the stop put it.
    const int logosTop = -160 + 100 + 10;
    const int closing = logosTop + 50 + 10;
    const int textsTop = 768 / 2 + closing - kTextAscent;
    const Extent click = BoxLine((1024 - 5 * kHeadAdvance) / 2, textsTop + 768 / 4, 5, kHeadAdvance, kHeadHeight);
    for (int more : {0, 300}) {
        SCOPED_TRACE(more);
        RunScreenUpdates(more);
        DrawScreen();
        ASSERT_EQ(logosTop + 50, 0);
        for (int row = 0; row < 12; ++row)
            EXPECT_FALSE(GameWidgetTest::ChannelsNear(ScreenPixel(300, row), kLogoColour & 0xFFFFFFu)) << row;
        EXPECT_TRUE(GameWidgetTest::ChannelsNear(ScreenPixel(click.left, click.top), kWhite));
        EXPECT_TRUE(GameWidgetTest::ChannelsNear(ScreenPixel(click.right, click.bottom), kWhite));
        EXPECT_FALSE(GameWidgetTest::ChannelsNear(ScreenPixel(click.left - 1, click.top), kWhite));
        EXPECT_FALSE(GameWidgetTest::ChannelsNear(ScreenPixel(click.left, click.top - 1), kWhite));
        EXPECT_FALSE(GameWidgetTest::ChannelsNear(ScreenPixel(click.right, click.bottom + 1), kWhite));
    }
}

TEST_F(AboutScreenTest, TheContinueLineNeedsACompletedGameAndTheClickLineIsAlwaysThere)
{
    SetHundredPixelCredits();
    WriteCreditsLayout();
    MakeScreen();
    RunScreenUpdates(1837);
    const int closing = -150 + 100 + 10 + 50 + 10;
    const int textsTop = 768 / 2 + closing - kTextAscent;
    // FONT_HEAD: the fixture's 10-point boxes; the click line in the heads' font.
    const Extent goOn = BoxLine((1024 - 5 * kTextAdvance) / 2, textsTop, 5, kTextAdvance, kTextHeight);
    const Extent click = BoxLine((1024 - 5 * kHeadAdvance) / 2, textsTop + 768 / 4, 5, kHeadAdvance, kHeadHeight);
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        Tandry::GetGameControllerCommon().GetPlayerInfo().gameComplete = complete;
        DrawScreen();
        EXPECT_EQ(GameWidgetTest::ChannelsNear(ScreenPixel(goOn.left, goOn.top), kWhite), complete);
        EXPECT_EQ(GameWidgetTest::ChannelsNear(ScreenPixel(goOn.right, goOn.bottom), kWhite), complete);
        EXPECT_TRUE(GameWidgetTest::ChannelsNear(ScreenPixel(click.left, click.top), kWhite));
    }
}

TEST_F(AboutScreenTest, TheFadeEntryIsDrawnOverTheTextAndTheLogosOnlyByTheScreen)
{
    SetHundredPixelCredits();
    WriteLayout("credits", {{"logos", 300, 0, 1, SolidPixels(80, 50, kLogoColour)},
                            {"fade", 0, 0, 0, SolidPixels(1024, 20, 0xFF00FF00u)}});
    MakeScreen();
    Tandry::GuiLayout& layout = *screen->Layout();
    EXPECT_FALSE(layout.FindEntry("fade")->drawFlag);
    EXPECT_FALSE(layout.FindEntry("logos")->drawFlag);
    // The logos cover rows -40 .. 9 once stopped; the fade lies over them.
    RunScreenUpdates(1837);
    DrawScreen();
    EXPECT_TRUE(GameWidgetTest::ChannelsNear(ScreenPixel(300, 5), 0x00FF00u));
    EXPECT_TRUE(GameWidgetTest::ChannelsNear(ScreenPixel(300, 25), kBlack));
    // Nothing is drawn at the layout's own place of the logos after the scroll.
    EXPECT_TRUE(GameWidgetTest::ChannelsNear(ScreenPixel(300, 21), kBlack));
}

TEST_F(AboutScreenTest, AHugeTextIsCutAtTheLargestPicture)
{
    // 1300 lines of 13 rows: more than the largest picture holds.
    std::wstring huge;
    for (int i = 0; i < 1300; ++i)
        huge += L"x\n";
    SetCredits(L"H", huge, L"K", huge);
    MakeScreen();
    Tandry::DDImage* picture = screen->CreditsPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->mHeight, AboutScreen::kMaxPictureRows);
    EXPECT_EQ(picture->mWidth, kHeadAdvance + 1);
    // Text lines reach the last rows; the second head lies beyond them.
    EXPECT_NE(OpaqueExtent(*picture, picture->mHeight - kTextHeight, picture->mHeight).top, -1);
    // Drawn from its top edge down to the screen's bottom: row 700 lies in
    // the 52nd line of Text1, whose box is centred in the 8 columns of W.
    screen->scrollPosition = 0;
    DrawScreen();
    const Extent line = BoxLine((1024 - 9) / 2 + (8 - kTextAdvance) / 2, kHeadHeight + 52 * kTextHeight, 1,
                                kTextAdvance, kTextHeight);
    ASSERT_LE(line.top, 700);
    EXPECT_TRUE(GameWidgetTest::ChannelsNear(ScreenPixel(line.left, 700), kWhite));
    EXPECT_TRUE(GameWidgetTest::ChannelsNear(ScreenPixel(line.left - 1, 700), kBlack));
}

TEST_F(AboutScreenTest, WithoutLayoutEntriesNothingOfThemIsDrawnAndTheScrollStopsAfterTheText)
{
    struct Case {
        const char* what;
        std::vector<LayoutPicture> pictures;
        bool folder;
    };
    const Case cases[] = {
        {"no folder", {}, false},
        {"an empty folder", {}, true},
        {"entries without pictures", {{"fade", 0, 0, 0, {}}, {"logos", 300, 0, 1, {}}}, true},
    };
    SetHundredPixelCredits();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(ProgramFolder() + "/data/gui/credits");
        if (c.folder)
            std::filesystem::create_directories(ProgramFolder() + "/data/gui/credits");
        if (!c.pictures.empty())
            WriteLayout("credits", c.pictures);
        MakeScreen();
        EXPECT_EQ(screen->LogosHeight(), 0);
        RunScreenUpdates(1736);
        EXPECT_TRUE(screen->scrolling);
        RunScreenUpdates(1);
        EXPECT_FALSE(screen->scrolling);
        EXPECT_EQ(screen->scrollPosition, -100.5f);
        DrawScreen();
        Manager().RemoveWidget(screen.get());
        screen.reset();
    }
}

TEST_F(AboutScreenTest, ASecondInitBuildsThePictureAgainAndRewinds)
{
    SetHundredPixelCredits();
    MakeScreen();
    RunScreenUpdates(30);
    SetCredits(L"H", L"a", L"K", L"b");
    screen->Init();
    EXPECT_EQ(screen->CreditsPicture()->mHeight, 2 * kHeadHeight + 2 * kTextHeight + 1);
    EXPECT_EQ(screen->scrollPosition, 768.0f);
}

// The board on the game object: reached through the registered maker, it
// leaves the music alone, and a click takes the game back to the menu.
class AboutScreenSwitchTest : public ShellTest::GameAppFixture {
protected:
    void TearDown() override
    {
        Tandry::ShutdownProfileManager();
        GameAppFixture::TearDown();
    }
    Tandry::BaseBoard* Current() { return app->mCurrentBoard; }
};

TEST_F(AboutScreenSwitchTest, AClickGoesBackToTheMenuThroughItsTransitionWhileTheMusicPlaysOn)
{
    TestSupport::WriteFile(ProgramFolder() + "/res/sounds.ini", "[Music]\nMusicList=a.ogg,b.ogg\nMenu=1,0\n");
    auto* music = new ShellSoundTest::RecordingMusic();
    delete app->mMusicInterface;
    app->mMusicInterface = music;
    delete app->mMusicPlaylist;
    app->mMusicPlaylist = new Tandry::MusicPlaylist();
    music->playing = true;

    Tandry::RegisterBoards();
    int menus = 0;
    Tandry::GetBoardRegistry().mainMenu = [&](bool) {
        ++menus;
        auto* menu = new ShellTest::FakeBoard("menu", calls);
        menu->musicKey = "Menu";
        return menu;
    };
    app->SwitchBoard(new ShellTest::FakeBoard("title", calls));
    Tandry::ShowMainMenu();
    ASSERT_TRUE(RunUpdatesUntil([&] { return menus == 1 && Current()->GetName() == "menu"; }, 10));
    ASSERT_EQ(music->calls.size(), 1u);
    ASSERT_EQ(music->FadedIn(), std::vector<int>{1});

    Tandry::ShowCredits();
    ASSERT_TRUE(RunUpdatesUntil([&] { return dynamic_cast<AboutScreen*>(Current()) != nullptr; }, 10));
    auto* credits = dynamic_cast<AboutScreen*>(Current());
    EXPECT_EQ(credits->GetName(), "");
    EXPECT_EQ(credits->GetRect(), Tandry::Rect(0, 0, 1024, 768));
    RunUpdate();
    EXPECT_TRUE(credits->scrolling);
    EXPECT_LT(credits->scrollPosition, 768.0f);

    Manager().MouseMove(512, 300);
    Manager().MouseDown(512, 300, 1);
    EXPECT_FALSE(credits->scrolling);
    EXPECT_EQ(menus, 2);
    ASSERT_NE(app->mTransformer, nullptr);
    EXPECT_EQ(Current(), credits);
    ASSERT_TRUE(RunUpdatesUntil([&] { return Current()->GetName() == "menu"; }, 10));
    RunUpdate();
    EXPECT_FALSE(Manager().HasWidget(credits));

    // Only the first fade-in: no track stopped or started by either switch.
    EXPECT_EQ(music->calls.size(), 1u);
    EXPECT_EQ(app->mMusicPlaylist->GetCurrentMusicId(), 1);
    EXPECT_EQ(app->mMusicPlaylist->GetCurrentKey(), "Menu");
}

} // namespace
