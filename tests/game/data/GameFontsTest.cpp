// The sample game's baked fonts as a player meets them: a traveller's name
// with every descender keeps the bottoms of its letters in the name field,
// on the main menu's plate and in the credits' last line, and names in
// Latin Extended, Greek and Cyrillic letters can be typed while a character
// no font has is still refused.
#include "tests/game/data/GameFolder.h"
#include "tests/game/data/StartedGame.h"

#include "game/app/GlobalResources.h"
#include "game/boards/AboutScreen.h"
#include "game/boards/MainMenu.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/DDImage.h"
#include "widgets/EditWidget.h"
#include "graphics/context/Font.h"

#include <memory>
#include <string>

namespace {

using namespace GameDataTest;

const std::wstring kDescenders = L"Gwyngypjq";

class GameFontsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        mStarted = std::make_unique<StartedGame>();
        std::string error;
        ASSERT_TRUE(mStarted->LoadResources(error)) << error;
        ASSERT_TRUE(Tandry::BindGlobalResources(mStarted->Resources()));
    }
    void TearDown() override
    {
        Tandry::ResetGlobalResources();
        mStarted.reset();
    }

    // The lowest row of the picture with any ink (alpha above 0), -1 when none.
    static int LowestInkRow(Tandry::DDImage& picture, int fromRow = 0)
    {
        for (int y = picture.mHeight - 1; y >= fromRow; --y) {
            for (int x = 0; x < picture.mWidth; ++x) {
                if ((picture.GetPixel(x, y) >> 24) != 0)
                    return y;
            }
        }
        return -1;
    }

    GameFolderCopy mFolder;
    std::unique_ptr<StartedGame> mStarted;
};

// At these sizes g, j, p, q and y reach three or more pixels below the baseline.
constexpr int kDescenderDepth = 3;

TEST_F(GameFontsTest, EveryFontHoldsItsDescendersInItsHeight)
{
    for (Tandry::Font* font : {Tandry::FONT_BUTTON, Tandry::FONT_CORBEL, Tandry::FONT_DEFAULT, Tandry::FONT_HEAD,
                               Tandry::FONT_TEXT, Tandry::FONT_TEXT_BOLD}) {
        ASSERT_NE(font, nullptr);
        EXPECT_GE(font->GetDescent(), kDescenderDepth) << font->GetHeight();
    }
}

TEST_F(GameFontsTest, TheNameFieldShowsTheDescenders)
{
    // The field as the name dialog makes it: the button font, one line high.
    Tandry::EditWidget field(nullptr);
    field.SetFont(Tandry::FONT_BUTTON, nullptr);
    const int height = Tandry::FONT_BUTTON->GetHeight();
    field.Resize(0, 0, 300, height);
    field.SetColor(Tandry::EditWidget::kBackgroundColor, Tandry::Color(0, 0, 0, 0));
    field.SetText(kDescenders, true);
    Tandry::DDImage picture(nullptr);
    picture.Create(300, height);
    Tandry::Graphics g(&picture);
    field.Draw(&g);

    const int baseline = Tandry::FONT_BUTTON->GetAscent();
    EXPECT_GE(LowestInkRow(picture) - baseline, kDescenderDepth);
}

TEST_F(GameFontsTest, TheMainMenuNamePlateShowsTheDescenders)
{
    Tandry::MainMenu menu(false);
    menu.SetPlayerName(kDescenders);
    ASSERT_NE(menu.nameImage, nullptr);
    const int baseline = Tandry::FONT_TEXT_BOLD->GetAscent();
    EXPECT_GE(LowestInkRow(*menu.nameImage) - baseline, kDescenderDepth);
}

TEST_F(GameFontsTest, TheCreditsLastLineShowsTheDescenders)
{
    // The sample's last credits line ends in "fog.".
    Tandry::AboutScreen screen;
    screen.Init();
    Tandry::DDImage* picture = screen.CreditsPicture();
    ASSERT_NE(picture, nullptr);
    // The picture ends one row below the last line of text.
    Tandry::Font* font = Tandry::FONT_TEXT;
    const int lastBaseline = picture->mHeight - 1 - font->GetLineSpacing() + font->GetAscent();
    EXPECT_GE(LowestInkRow(*picture, lastBaseline) - lastBaseline, kDescenderDepth);
}

TEST_F(GameFontsTest, NamesInOtherScriptsCanBeTypedAndUnknownCharactersAreRefused)
{
    Tandry::EditWidget field(nullptr);
    field.SetFont(Tandry::FONT_BUTTON, nullptr);
    field.Resize(0, 0, 300, Tandry::FONT_BUTTON->GetHeight());
    for (const std::wstring name : {L"\x03A9mega", L"\x0141ucja", L"\x0416\x0430\x043D\x043D\x0430", L"\x01F1" L"ej"}) {
        field.SetText(L"", true);
        for (const wchar_t c : name)
            field.KeyChar(c);
        EXPECT_EQ(field.text, name);
    }
    // A letter of a script the fonts do not hold is not taken.
    field.SetText(L"", true);
    for (const wchar_t c : std::wstring(L"A\x4E2D\x05D0" L"B"))
        field.KeyChar(c);
    EXPECT_EQ(field.text, L"AB");

    // The plate and the dialogs draw such a name in the other fonts.
    for (Tandry::Font* font : {Tandry::FONT_TEXT_BOLD, Tandry::FONT_TEXT, Tandry::FONT_HEAD, Tandry::FONT_DEFAULT}) {
        for (const wchar_t c : std::wstring(L"\x03A9\x0141\x0416\x01F1"))
            EXPECT_GT(font->CharWidth(c), 0) << static_cast<int>(c);
    }
}

} // namespace
