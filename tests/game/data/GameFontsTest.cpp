// The sample game's baked fonts as a player meets them: a traveller's name
// with every descender keeps the bottoms of its letters in the name field,
// on the main menu's plate and in the credits' last line, the plate shows a
// name's first and last letters whole, the credits' two
// sections stand a blank line apart and fit the screen, names in Latin
// Extended, Greek and Cyrillic letters can be typed while a character no font
// has is still refused, and every character of every text of the language
// table has a glyph in the font of the widget that shows it (a character its
// font lacks is drawn as nothing, and the line shows a gap where a dash or a
// letter should be).
#include "tests/game/data/GameFolder.h"
#include "tests/game/data/StartedGame.h"

#include "game/app/GlobalResources.h"
#include "game/boards/AboutScreen.h"
#include "game/boards/MainMenu.h"
#include "platform/codepage/CodePages.h"
#include "resources/ini/IniDocument.h"
#include "resources/ini/LangTable.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/DDImage.h"
#include "widgets/BMFont.h"
#include "widgets/EditWidget.h"
#include "graphics/context/Font.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace GameDataTest;

const std::wstring kDescenders = L"Gwyngypjq";

struct NamedFont {
    Tandry::Font** font;
    const char* name;
};

const NamedFont kButton{&Tandry::FONT_BUTTON, "button"};
const NamedFont kCorbel{&Tandry::FONT_CORBEL, "corbel"};
const NamedFont kDefault{&Tandry::FONT_DEFAULT, "default"};
const NamedFont kHead{&Tandry::FONT_HEAD, "head"};
const NamedFont kText{&Tandry::FONT_TEXT, "text"};
const NamedFont kTextBold{&Tandry::FONT_TEXT_BOLD, "text_bold"};

// The fonts that draw a section's texts.
struct SectionFonts {
    const wchar_t* section;
    std::vector<NamedFont> fonts;
};

const std::vector<SectionFonts>& Sections()
{
    static const std::vector<SectionFonts> sections = {
        // Buttons, dialogs, menus, panels and the pause and hint widgets each
        // take their words from here, in every font the game has.
        {L"Interface", {kButton, kCorbel, kDefault, kHead, kText, kTextBold}},
        // The tutorial's box, and its button.
        {L"Tutorial", {kTextBold, kButton}},
        {L"Credits", {kHead, kText, kTextBold}},
        // The cut-scenes' subtitles.
        {L"Movie", {kCorbel}},
        // The bubble and the tooltip.
        {L"Hint", {kCorbel}},
        {L"MsgBubble", {kCorbel}},
        {L"PoolItems", {kCorbel}},
        // Signs and notes written on a scene's pictures.
        {L"TextLayers", {kText}},
        // The exits' labels.
        {L"Scenes", {kTextBold}},
        // The hidden-object list and the dialog of what was found.
        {L"Keys", {kCorbel, kTextBold}},
        {L"TrashDialog", {kTextBold}},
        // The diary's heads and records.
        {L"book_new", {kText, kTextBold}},
        // A mini-game's tutor panel.
        {L"Tutor", {kTextBold}},
    };
    return sections;
}

const SectionFonts* FontsOf(const std::wstring& section)
{
    for (const SectionFonts& entry : Sections())
        if (section == entry.section)
            return &entry;
    return nullptr;
}

std::string Utf8(const std::wstring& text)
{
    return Platform::WideCharToMultiByte(Platform::CP_UTF8, text);
}

std::string CodeOf(wchar_t c)
{
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    return code;
}

// What a font would leave out of the text: each missing character once. A
// line feed breaks a word-wrapped line and is never drawn.
std::wstring MissingCharacters(const Tandry::BMFont& font, const std::wstring& text)
{
    std::wstring missing;
    for (const wchar_t c : text)
        if (c != L'\n' && font.Data().FindGlyph(c) == nullptr && missing.find(c) == std::wstring::npos)
            missing += c;
    return missing;
}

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

    // Whether the row holds any ink (alpha above 0).
    static bool RowHasInk(Tandry::DDImage& picture, int y)
    {
        for (int x = 0; x < picture.mWidth; ++x) {
            if ((picture.GetPixel(x, y) >> 24) != 0)
                return true;
        }
        return false;
    }

    // The lowest row of the picture with any ink, -1 when none.
    static int LowestInkRow(Tandry::DDImage& picture, int fromRow = 0)
    {
        for (int y = picture.mHeight - 1; y >= fromRow; --y) {
            if (RowHasInk(picture, y))
                return y;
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

// The sum of the picture's alpha.
int Ink(Tandry::DDImage& picture)
{
    int ink = 0;
    for (int y = 0; y < picture.mHeight; ++y)
        for (int x = 0; x < picture.mWidth; ++x)
            ink += static_cast<int>(picture.GetPixel(x, y) >> 24);
    return ink;
}

// The ink of the text drawn in the font onto a picture with room to spare
// all round.
int InkDrawnWithRoom(Tandry::Font* font, const std::wstring& text)
{
    const int room = font->GetHeight();
    Tandry::DDImage picture(nullptr);
    picture.Create(font->StringWidth(text, 1.0f, 1.0f, 0.0f) + 2 * room, font->GetHeight() + 2 * room);
    Tandry::Graphics g(&picture);
    g.SetFont(font);
    g.SetColor(Tandry::Color::White);
    g.DrawString(text, room, room + font->GetAscent());
    return Ink(picture);
}

TEST_F(GameFontsTest, TheMainMenuNamePlateShowsEveryLetterWhole)
{
    // A letter's ink may reach past its advance on either side (the tail of
    // a y, the hook of a J): as a name's first or last letter it is drawn
    // whole, as in a name of one letter and one of two.
    Tandry::MainMenu menu(false);
    for (wchar_t letter = L'A'; letter <= L'z'; ++letter) {
        if (letter > L'Z' && letter < L'a')
            continue;
        for (const std::wstring& name : {std::wstring(1, letter), L"C" + std::wstring(1, letter)}) {
            menu.SetPlayerName(name);
            ASSERT_NE(menu.nameImage, nullptr);
            EXPECT_EQ(Ink(*menu.nameImage), InkDrawnWithRoom(Tandry::FONT_TEXT_BOLD, name))
                << std::string(name.begin(), name.end());
        }
    }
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

TEST_F(GameFontsTest, TheCreditsSectionsStandApartByABlankLineAndEveryLineFitsTheScreen)
{
    Tandry::AboutScreen screen;
    Tandry::DDImage* picture = screen.CreditsPicture();
    ASSERT_NE(picture, nullptr);
    // The rows of ink gathered into blocks wherever a text line's worth of
    // empty rows or more lies between them: a head and its text make one.
    const int lineSpacing = Tandry::FONT_TEXT->GetLineSpacing();
    std::vector<std::pair<int, int>> blocks;
    int lastInk = -1;
    for (int y = 0; y < picture->mHeight; ++y) {
        if (!RowHasInk(*picture, y))
            continue;
        if (blocks.empty() || y - lastInk - 1 >= lineSpacing)
            blocks.emplace_back(y, y);
        blocks.back().second = y;
        lastInk = y;
    }
    ASSERT_EQ(blocks.size(), 2u) << "blocks of ink apart by " << lineSpacing << " empty rows or more";
    // A line between the sections, not a screen's worth of nothing.
    EXPECT_LT(blocks[1].first - blocks[0].second - 1, 3 * lineSpacing);
    EXPECT_LE(picture->mWidth, 1024);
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

TEST_F(GameFontsTest, EveryCharacterOfEveryTextHasAGlyphInTheFontThatDrawsIt)
{
    Tandry::WideIniDocument& lang = Tandry::GetLangTable();
    int texts = 0;
    for (size_t index = 0; index < lang.GetSectionCount(); ++index) {
        const Tandry::WideIniDocument::Section& section = lang.GetSection(index);
        const std::string sectionName = Utf8(section.header.key);
        const SectionFonts* fonts = FontsOf(section.header.key);
        if (fonts == nullptr) {
            ADD_FAILURE() << "no font is known to draw the texts of [" << sectionName << "]";
            continue;
        }
        for (const Tandry::WideIniDocument::Entry* entry : section.entries) {
            if (entry->kind != Tandry::IniKind::Key)
                continue;
            ++texts;
            for (const NamedFont& named : fonts->fonts) {
                const auto* font = dynamic_cast<const Tandry::BMFont*>(*named.font);
                ASSERT_NE(font, nullptr) << named.name;
                for (const wchar_t c : MissingCharacters(*font, entry->value))
                    ADD_FAILURE() << "[" << sectionName << "] " << Utf8(entry->key) << ": the " << named.name
                                  << " font has no glyph for " << CodeOf(c) << " in \"" << Utf8(entry->value) << "\"";
            }
        }
    }
    EXPECT_GT(texts, 100);
}

} // namespace
