// The diary on the sample's notebook layout with language texts of the
// test's own: its pages built from the notebook's records, leafing, the
// places of heads, pictures and page numbers, the spread kept in the
// notebook, the sample's two records, and the HUD's book button.
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/PlayerInfo.h"
#include "game/quest/guide/QstBook.h"
#include "game/quest/guide/QstBookButton.h"
#include "game/quest/scene/QstScene.h"
#include "game/app/GlobalResources.h"
#include "game/controls/ScaleButton.h"
#include "graphics/context/Font.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/DDImage.h"
#include "graphics/image/MemoryImage.h"
#include "resources/ini/LangTable.h"
#include "tests/game/support/SampleSceneFixture.h"
#include "util/Format.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <string>
#include <vector>

namespace {

using Tandry::QstBook;

// Each test writes its own records into the player's notebooks and its own texts into the language
// table, then builds a QstBook for a cluster, which reads both when it is constructed.
class QstBookTest : public ShellTest::SampleSceneFixture {
protected:
    static Tandry::NotebookEntry& Notebook(const std::string& cluster)
    {
        return Tandry::GetGameControllerCommon().GetPlayerInfo().notebooks[cluster];
    }
    static void SetText(const std::wstring& section, const std::wstring& key, const std::wstring& text)
    {
        // Both section and key are found or added, so any key can be set; a value already there is
        // replaced.
        Tandry::WideIniDocument& table = Tandry::GetLangTable();
        table.FindOrAddKey(table.FindOrAddSection(section), key).SetValue(text);
    }
    // Which of the two arrows the book shows: "none", "left", "right" or "both".
    static std::string ArrowsShown(QstBook& book)
    {
        // An arrow counts only if a button with its id is visible. Buttons with other ids are
        // ignored.
        bool left = false;
        bool right = false;
        for (const Tandry::ScaleButton* button : book.Buttons()) {
            left = left || (button->id == QstBook::kLeftId && button->visible);
            right = right || (button->id == QstBook::kRightId && button->visible);
        }
        return left && right ? "both" : left ? "left" : right ? "right" : "none";
    }
    // Record n with its head, main text and `parts` continuation texts.
    static void AddRecord(const std::string& cluster, int number, int parts, const std::wstring& section = L"book_new")
    {
        // Keys are padded to two digits. For example, record 3 with 2 parts writes head03, rec03,
        // rec03_1 and rec03_2, and stores the entry {"3", 3}, which fills three pages.
        SetText(section, Tandry::FormatWString(L"head%02d", number), Tandry::FormatWString(L"Head %d", number));
        SetText(section, Tandry::FormatWString(L"rec%02d", number), Tandry::FormatWString(L"Record %d", number));
        for (int part = 1; part <= parts; ++part)
            SetText(section, Tandry::FormatWString(L"rec%02d_%d", number, part), L"More");
        Notebook(cluster).records.push_back({std::to_string(number), parts + 1});
    }
};

TEST_F(QstBookTest, AnEmptyDiaryShowsPagesOneAndTwoAndItsArrowsChangeNothing)
{
    // Creating moor's entry with no records gives a book with no pages.
    Notebook("moor");
    QstBook book("moor", nullptr);
    EXPECT_TRUE(book.pages.empty());
    EXPECT_EQ(book.spread, 0);
    EXPECT_EQ(ArrowsShown(book), "none") << "an arrow that leafs nowhere";
    book.OnButtonClick(QstBook::kRightId, 1);
    EXPECT_EQ(book.spread, 0);
    book.OnButtonClick(QstBook::kLeftId, 1);
    EXPECT_EQ(book.spread, 0);

    // Page 1 at the left edge of its box, page 2 against the right edge of its own.
    Tandry::Font* font = Tandry::FONT_TEXT_BOLD;
    ASSERT_NE(font, nullptr);
    // Page index 0 is numbered 1 and starts at its box's left x, while index 1, numbered 2, is
    // right-aligned to its box. The baseline is (ascent + height - descent) / 2 below the box top,
    // truncated: ascent 14, descent 4 and a 20-high box give 15.
    const Tandry::Point left = book.NumberSpot(0, font);
    const Tandry::Point right = book.NumberSpot(1, font);
    EXPECT_EQ(left.x, book.numberRects[0].x);
    EXPECT_EQ(right.x + font->StringWidth(L"2", 1.0f, 1.0f, 0.0f), book.numberRects[1].x + book.numberRects[1].width);
    const Tandry::Rect& box = book.numberRects[0];
    EXPECT_EQ(left.y, box.y + static_cast<int>((font->GetAscent() + box.height - font->GetDescent()) * 0.5f));
}

TEST_F(QstBookTest, LeafingStopsAtTheLastSpread)
{
    AddRecord("moor", 3, 2);
    QstBook book("moor", nullptr);
    // One record with two continuations fills pages 0 to 2. A spread is named by its left page's
    // index, so the spreads are 0 and 2.
    ASSERT_EQ(book.pages.size(), 3u);
    EXPECT_EQ(ArrowsShown(book), "right");
    // The second click stays at 2 because spread 2 is the last, where only the left arrow shows.
    const int rights[] = {2, 2};
    for (const int expected : rights) {
        book.OnButtonClick(QstBook::kRightId, 1);
        EXPECT_EQ(book.spread, expected);
        EXPECT_EQ(ArrowsShown(book), "left");
    }
    book.OnButtonClick(QstBook::kLeftId, 1);
    EXPECT_EQ(book.spread, 0);
    EXPECT_EQ(ArrowsShown(book), "right");

    // A second three-page record makes six pages and spreads 0, 2 and 4, so one click lands on the
    // middle spread.
    AddRecord("moor", 4, 2);
    QstBook longer("moor", nullptr);
    longer.OnButtonClick(QstBook::kRightId, 1);
    EXPECT_EQ(longer.spread, 2);
    EXPECT_EQ(ArrowsShown(longer), "both") << "the middle spread of three";
}

TEST_F(QstBookTest, ARecordRunsOverItsContinuationsWithHeadAndPictureOnItsFirstPageOnly)
{
    // Pages follow the notebook's order, not the numbers: record 12's single page comes first, and
    // record 1 takes pages 1 to 3.
    AddRecord("moor", 12, 0);
    AddRecord("moor", 1, 2);
    QstBook book("moor", nullptr);
    ASSERT_EQ(book.pages.size(), 4u);
    EXPECT_EQ(book.pages[0].head, L"Head 12");
    EXPECT_EQ(book.pages[1].head, L"Head 1");
    EXPECT_EQ(book.pages[1].text, L"Record 1");
    EXPECT_EQ(book.pages[2].text, L"More");
    for (size_t index : {size_t{2}, size_t{3}}) {
        EXPECT_TRUE(book.pages[index].head.empty());
        EXPECT_EQ(book.pages[index].picture, nullptr);
    }
    // Record 1 has the sample's picture, laid out for a left page; its first
    // page here is a right page, so the picture moves by the text boxes' offset.
    ASSERT_NE(book.pages[1].picture, nullptr);
    // In glen, record 1 alone lands on page 0, a left page, which gives the unshifted picture
    // position to compare against.
    Notebook("glen").records.push_back({"1", 3});
    QstBook onLeft("glen", nullptr);
    ASSERT_NE(onLeft.pages[0].picture, nullptr);
    EXPECT_EQ(book.pages[1].pictureX - onLeft.pages[0].pictureX, book.textRects[1].x - book.textRects[0].x);
    EXPECT_EQ(book.pages[1].pictureY - onLeft.pages[0].pictureY, book.textRects[1].y - book.textRects[0].y);
    // Without a "_text" box the text starts 10 below the picture and ends with its side's box.
    const Tandry::QstBookPage& first = onLeft.pages[0];
    // For example, a picture at y 100 that is 60 high starts the text at y 170.
    EXPECT_EQ(first.textRect.y, first.pictureY + first.picture->mHeight + 10);
    EXPECT_EQ(first.textRect.y + first.textRect.height, onLeft.textRects[0].y + onLeft.textRects[0].height);
}

TEST_F(QstBookTest, TheHeadIsCentredInItsDateBox)
{
    AddRecord("moor", 4, 0);
    QstBook book("moor", nullptr);
    Tandry::Font* font = Tandry::FONT_TEXT_BOLD;
    const Tandry::Rect& date = book.dateRects[0];
    // The head is centred, truncating: a 200-wide date box and a 90-wide head give x = date.x +
    // 55. Its baseline follows the same rule as the page numbers.
    const Tandry::Point at = book.HeadSpot(0, L"Head 4", font);
    const int width = font->StringWidth(L"Head 4", 1.0f, 1.0f, 0.0f);
    EXPECT_EQ(at.x, date.x + static_cast<int>((date.width - width) * 0.5f));
    EXPECT_EQ(at.y, date.y + static_cast<int>((font->GetAscent() + date.height - font->GetDescent()) * 0.5f));
}

TEST_F(QstBookTest, TheBoatReadsTheOldBook)
{
    // The boat cluster reads section book_old. Record 9 has a single text, rec09, so it fills one
    // page.
    SetText(L"book_old", L"rec09", L"Salt and tar");
    Notebook("boat").records.push_back({"9", 1});
    QstBook boat("boat", nullptr);
    EXPECT_EQ(boat.look, "book_old");
    ASSERT_EQ(boat.pages.size(), 1u);
    EXPECT_EQ(boat.pages[0].text, L"Salt and tar");
    // Any other cluster, here moor, reads book_new.
    QstBook moor("moor", nullptr);
    EXPECT_EQ(moor.look, "book_new");
}

TEST_F(QstBookTest, TheSpreadGoesBackIntoTheNotebookAndAStoredOneIsMadeValid)
{
    for (int number = 1; number <= 5; ++number)
        AddRecord("moor", 10 + number, 0);
    // Opening the book clears newRecord.
    Notebook("moor").newRecord = true;
    {
        QstBook book("moor", nullptr);
        EXPECT_FALSE(Notebook("moor").newRecord);
        // Five one-page records give spreads 0, 2 and 4. Two clicks reach 4, and the check after
        // the scope shows the book's destruction writes its spread back to the notebook.
        book.OnButtonClick(QstBook::kRightId, 1);
        book.OnButtonClick(QstBook::kRightId, 1);
        EXPECT_EQ(book.spread, 4);
    }
    EXPECT_EQ(Notebook("moor").spread, 4);
    {
        QstBook again("moor", nullptr);
        EXPECT_EQ(again.spread, 4);
    }
    struct Case {
        int stored;
        int opened;
    };
    // A stored spread is made valid when the book opens: negative goes to 0, odd values 3 and 5
    // drop to the even 2 and 4, and 6 or anything larger is held at the last spread, 4.
    for (const Case& c : {Case{-7, 0}, Case{3, 2}, Case{5, 4}, Case{6, 4}, Case{1 << 30, 4}}) {
        SCOPED_TRACE(c.stored);
        Notebook("moor").spread = c.stored;
        QstBook book("moor", nullptr);
        EXPECT_EQ(book.spread, c.opened);
    }
}

TEST_F(QstBookTest, TheSamplesDiariesHoldTheirRecordsAfterBothScenes)
{
    // Records added through the scenes: lamphouse's record 1 lands in moor and millrace's record 2
    // in glen, one page each.
    Scene("lamphouse")->AddBookRecord("1");
    Scene("millrace")->AddBookRecord("2");
    QstBook moor("moor", nullptr);
    ASSERT_EQ(moor.pages.size(), 1u);
    EXPECT_EQ(moor.pages[0].head, Tandry::GetLangString("head01", Tandry::GetLangTable(), L"book_new"));
    EXPECT_NE(moor.pages[0].picture, nullptr);
    QstBook glen("glen", nullptr);
    ASSERT_EQ(glen.pages.size(), 1u);
    EXPECT_EQ(glen.pages[0].head, Tandry::GetLangString("head02", Tandry::GetLangTable(), L"book_new"));
    EXPECT_EQ(glen.pages[0].text, Tandry::GetLangString("rec02", Tandry::GetLangTable(), L"book_new"));
}

// Every record of the sample's diary, in a book that holds them all: each
// page's text fits the box the page clips it to, and a record goes on to a
// page of its own only when the page before has no room for what follows.
TEST_F(QstBookTest, TheSamplesRecordsFitTheirPagesAndGoOnToANewPageOnlyFromAFullOne)
{
    Tandry::WideIniDocument& table = Tandry::GetLangTable();
    // Every rec key from rec01 to rec99 present in book_new becomes a one-text record of glen, in
    // number order.
    for (int number = 1; number < 100; ++number)
        if (table.HasKey(L"book_new", Tandry::FormatWString(L"rec%02d", number)))
            Notebook("glen").records.push_back({std::to_string(number), 1});
    ASSERT_GE(Notebook("glen").records.size(), 7u);
    QstBook book("glen", nullptr);
    Tandry::Graphics g;
    g.SetFont(Tandry::FONT_TEXT);
    for (size_t index = 0; index < book.pages.size(); ++index) {
        SCOPED_TRACE("page " + std::to_string(index + 1));
        const Tandry::QstBookPage& page = book.pages[index];
        EXPECT_LE(Tandry::GetWordWrappedHeight(&g, page.textRect.width, page.text, -1), page.textRect.height);
        // A page with a head begins a record, so only continuation pages are checked: this page's
        // text, joined to the previous page's text by a space, must overflow the previous page's
        // box.
        if (index == 0 || !page.head.empty())
            continue;
        const Tandry::QstBookPage& before = book.pages[index - 1];
        EXPECT_GT(Tandry::GetWordWrappedHeight(&g, before.textRect.width, before.text + L" " + page.text, -1),
                  before.textRect.height)
            << "the page before had room for it";
    }
}

// The second paper design is ruled. Its rules lie in the text box where
// the diary's lines of text leave a gap, one in every gap: a page of text
// drawn on it, each rule's row holds no ink, and between every two lines
// of ink there is a rule.
TEST_F(QstBookTest, TheRulesOfTheRuledPaperFallBetweenTheLinesOfText)
{
    // Capitals, ascenders, descenders and brackets on every line.
    std::wstring text;
    for (int words = 0; words < 60; ++words)
        text += L"Jolly (gypsy) quays hold ";
    // Numbers the sample's diary leaves free: no picture, no continuation.
    for (int number = 11; number <= 14; ++number) {
        AddRecord("moor", number, 0);
        SetText(L"book_new", Tandry::FormatWString(L"rec%02d", number), text);
    }
    QstBook book("moor", nullptr);
    // Full alpha keeps the drawing unfaded. Records 11 to 14 fill pages 0 to 3, so one click shows
    // the pages of records 13 and 14.
    book.alpha = 1.0f;
    book.OnButtonClick(QstBook::kRightId, 1);
    ASSERT_EQ(book.spread, 2);
    // Draws the whole book into a new image of its own size and copies the pixels. Drawing once
    // with text and once with every page's text cleared leaves the ink as the pixels that differ.
    const auto drawn = [&book] {
        Tandry::MemoryImage target;
        target.Create(book.width, book.height);
        Tandry::Graphics g(&target);
        book.Draw(&g);
        return std::vector<uint32_t>(target.GetBits(), target.GetBits() + book.width * book.height);
    };
    const std::vector<uint32_t> withText = drawn();
    for (Tandry::QstBookPage& page : book.pages)
        page.text.clear();
    const std::vector<uint32_t> withoutText = drawn();

    for (int side = 0; side < 2; ++side) {
        SCOPED_TRACE(side == 0 ? "left page" : "right page");
        const Tandry::QstBookPage& page = book.pages[static_cast<size_t>(book.spread + side)];
        const Tandry::Rect box = book.textRects[static_cast<size_t>(side)];
        // The left page uses paper design 1 and the right page design 3. pageAt is each paper's
        // place in the book, so paperColumn is the text box's middle column in the paper's own
        // coordinates.
        const size_t design = side == 0 ? 1 : 3;
        Tandry::DDImage* paper = book.pageImages[design];
        ASSERT_NE(paper, nullptr);
        ASSERT_EQ(page.textRect, box) << "a page without a picture";
        const int top = box.y;
        const int bottom = box.y + box.height;
        const int paperColumn = box.x + box.width / 2 - book.pageAt[design].x;
        std::map<uint32_t, int> counts;
        for (int y = top; y < bottom; ++y)
            ++counts[paper->GetPixel(paperColumn, y - book.pageAt[design].y)];
        // The paper's own colour: what most of the column shows.
        const auto most = [](const auto& a, const auto& b) { return a.second < b.second; };
        // Any row in that column with a different colour counts as a rule.
        const uint32_t plain = std::max_element(counts.begin(), counts.end(), most)->first;
        std::vector<bool> ink;
        std::vector<bool> rule;
        for (int y = top; y < bottom; ++y) {
            bool inked = false;
            for (int x = box.x; x < box.x + box.width && !inked; ++x)
                inked = withText[size_t(y) * size_t(book.width) + size_t(x)] !=
                        withoutText[size_t(y) * size_t(book.width) + size_t(x)];
            ink.push_back(inked);
            rule.push_back(paper->GetPixel(paperColumn, y - book.pageAt[design].y) != plain);
        }
        int rules = 0;
        int lines = 0;
        bool ruledSinceInk = true;
        for (size_t row = 0; row < ink.size(); ++row) {
            // Rules are counted as runs of ruled rows, so a rule two pixels thick counts once.
            rules += rule[row] && (row == 0 || !rule[row - 1]) ? 1 : 0;
            EXPECT_FALSE(rule[row] && ink[row]) << "a rule through the text at row " << top + int(row);
            const bool lineStarts = ink[row] && (row == 0 || !ink[row - 1]);
            // Each line after the first must have a ruled row without ink somewhere between the
            // start of the previous line and its own start. A line starting resets the flag.
            if (lineStarts) {
                ++lines;
                EXPECT_TRUE(lines == 1 || ruledSinceInk) << "no rule above the line at row " << top + int(row);
                ruledSinceInk = false;
            }
            ruledSinceInk = ruledSinceInk || (rule[row] && !ink[row]);
        }
        // More than ten lines of text, and at least one rule for each gap between neighbouring
        // lines.
        EXPECT_GT(lines, 10);
        EXPECT_GE(rules, lines - 1);
    }
}

TEST_F(QstBookTest, TheBookButtonRestsSmallAndPulsesWhileTheDiaryHasNews)
{
    Tandry::QstBookButton button(nullptr);
    button.Resize(0, 0, 80, 80);
    EXPECT_EQ(button.id, 143);
    // At rest the button's scale is 0.7. SetNew(true, true) jumps straight to 1.0 and starts no
    // effect, unlike SetNew(true, false) in the next test.
    button.Update();
    EXPECT_FLOAT_EQ(button.scale, 0.7f);
    button.SetNew(true, true);
    EXPECT_FLOAT_EQ(button.scale, 1.0f);
    EXPECT_EQ(button.effect, nullptr);

    // Once highlight reaches 1, 300 scales are sampled. The pulse spans 0.9 to 1.0 and repeats
    // every 100 updates, checked at every seventh sample to within 0.002.
    while (button.highlight < 1.0f)
        button.Update();
    std::vector<float> scales;
    for (int update = 0; update < 300; ++update) {
        button.Update();
        scales.push_back(button.scale);
    }
    EXPECT_NEAR(*std::min_element(scales.begin(), scales.end()), 0.9f, 1e-3f);
    EXPECT_NEAR(*std::max_element(scales.begin(), scales.end()), 1.0f, 1e-3f);
    for (size_t index = 0; index + 100 < scales.size(); index += 7)
        EXPECT_NEAR(scales[index], scales[index + 100], 2e-3f) << index;

    // Clearing the news returns the scale to 0.7 within 40 updates.
    button.SetNew(false, true);
    for (int update = 0; update < 40; ++update)
        button.Update();
    EXPECT_FLOAT_EQ(button.scale, 0.7f);
}

TEST_F(QstBookTest, ANewRecordPlaysTheNotebookEffectOnceUntilItEnds)
{
    Tandry::QstBookButton button(nullptr);
    button.Resize(0, 0, 80, 80);
    // Passing false as the second argument starts the effect. Up to 5000 updates wait for it to
    // end and for the button to drop it to null.
    button.SetNew(true, false);
    Tandry::ParticlesCommon* effect = button.effect;
    ASSERT_NE(effect, nullptr);
    button.SetNew(true, false);
    EXPECT_EQ(button.effect, effect) << "a running effect is not started again";
    int updates = 0;
    while (button.effect != nullptr && updates < 5000) {
        button.Update();
        ++updates;
    }
    EXPECT_EQ(button.effect, nullptr);
}

} // namespace
