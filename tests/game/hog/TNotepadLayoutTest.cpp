// The panel's lines and their places: the display text from the item's five
// parts and the number word, and the columns of ArrangeItems with their gaps
// and the two shuffles of the 15-bit generator (predicted by a model of the
// shuffle written from its formula). Box fonts: 6 pixels a character, 13 high.
#include "game/hog/TNotepad.h"

#include "resources/ini/IniDocument.h"
#include "resources/ini/GameIni.h"
#include "tests/game/hog/ClassicRand.h"
#include "tests/game/support/GameWidgetFixture.h"
#include "util/RandomGenerator.h"

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

// Box-font advance: every expected width below is characters × 6, so a column's width is its
// longest text's length times this.
constexpr int kCharWidth = 6;
// Box-font height, the step between rows of one column.
constexpr int kRowHeight = 13;

// Each test starts and ends with the game ini and the panel's line settings reset, so a SetGame in
// one test cannot leak into the next.
class TNotepadLayoutTest : public GameWidgetTest::GameWidgetFixture {
protected:
    void SetUp() override
    {
        GameWidgetFixture::SetUp();
        Tandry::ResetGameIni();
        Tandry::ResetNotepadLines();
    }
    void TearDown() override
    {
        Tandry::ResetGameIni();
        Tandry::ResetNotepadLines();
        GameWidgetFixture::TearDown();
    }
    static void SetGame(const std::string& lines)
    {
        Tandry::gGameIni.Clear();
        Tandry::gGameIni.LoadText("[Game]\n" + lines);
        Tandry::ResetNotepadLines();
    }
    static std::wstring DisplayOf(const Tandry::TNotepad& notepad, const std::wstring& itemText)
    {
        for (const Tandry::TNotepad::TRecord& record : notepad.GetRecords())
            if (record.itemText == itemText)
                return record.displayText;
        return L"<none>";
    }
};

// The shuffle as the C runtime's library does it, from its formula.
template <typename T>
void ModelShuffle(std::vector<T>& values, HogTest::ClassicRand& rand)
{
    // i runs from size − 1 down to 1, so n values take n − 1 draws and zero or one value takes
    // none. Here columns of 5, 5 and 2 take 4, 4 and 1 draws, then 2 more for the three columns,
    // all from one sequence.
    for (size_t i = values.size(); i-- > 1;)
        std::swap(values[i], values[static_cast<size_t>(rand.Next()) % (i + 1)]);
}

TEST_F(TNotepadLayoutTest, DisplayTextTakesTheEndingForTheCountAfterTheNumberWord)
{
    SetLangTexts(L"Keys", {{"Num_2", L"tw|M|W|O|N"}, {"Num_3", L"three||||"}, {"Num_5", L"five||||"},
                           {"Num_7", L"seven"}, {"Num_1000", L"many|a|b|c|d"}});
    // Item text is stem|ending at 1|ending at 2|ending at 5|gender: s|1|2|5|m at 2 gives s2 and at
    // 1000 gives s5. A number word Num_n is its stem plus the ending its gender letter picks, so
    // tw|M|W|O|N with m gives twM. Counts 1 and 0 use no number word, so candl|e|es|es|n shows
    // candle.
    const struct {
        const wchar_t* item;
        int count;
        const wchar_t* shown;
    } cases[] = {
        {L"candl|e|es|es|n", 3, L"three candles"},
        {L"candl|e|es|es|n", 1, L"candle"},
        {L"candl|e|es|es|n", 0, L"candle"},
        {L"candl|e|es|es|n", 5, L"five candles"},
        // The gender letter picks the number word's ending; any other
        // letter the first.
        {L"s|1|2|5|m", 2, L"twM s2"},
        {L"s|1|2|5|w", 2, L"twW s2"},
        {L"s|1|2|5|o", 2, L"twO s2"},
        {L"s|1|2|5|n", 2, L"twN s2"},
        {L"s|1|2|5|x", 2, L"twM s2"},
        {L"s|1|2|5|", 2, L"twM s2"},
        {L"s|1|2|5|m", 1000, L"manya s5"},
        // Missing parts are empty; a "|" past the fifth stays in the last.
        {L"stem", 7, L"seven stem"},
        {L"stem", 1, L"stem"},
        {L"s|1|2|5|n|x", 2, L"twM s2"},
        {L"", 1, L""},
    };
    // A fresh panel per case, so each lookup sees only that case's record.
    for (const auto& c : cases) {
        Tandry::TNotepad notepad;
        notepad.AddRecord(c.item, c.count);
        EXPECT_EQ(DisplayOf(notepad, c.item), c.shown) << c.item << " at " << c.count;
    }
}

TEST_F(TNotepadLayoutTest, TheTextFollowsTheCountAsItFallsAndOnlyUsedNumberWordsAreLookedUp)
{
    SetLangTexts(L"Keys", {{"Num_2", L"two||||"}, {"Num_3", L"three||||"}});
    Tandry::TNotepad notepad;
    notepad.AddRecord(L"cup||s|s|m", 4);
    notepad.ShowFirstRecords();
    EXPECT_EQ(DisplayOf(notepad, L"cup||s|s|m"), L"??? cups");
    // Each count-down rebuilds the display text for the new count: 4 to 3 gives three cups, then 3
    // to 2 gives two cups.
    notepad.CountDown(L"cup||s|s|m");
    EXPECT_EQ(DisplayOf(notepad, L"cup||s|s|m"), L"three cups");
    notepad.CountDown(L"cup||s|s|m");
    EXPECT_EQ(DisplayOf(notepad, L"cup||s|s|m"), L"two cups");
    notepad.CountDown(L"cup||s|s|m");
    // Two more take it through 1 to 0, where, as at 1, only the stem and its empty first ending
    // remain: cup.
    notepad.CountDown(L"cup||s|s|m");
    EXPECT_EQ(DisplayOf(notepad, L"cup||s|s|m"), L"cup");
    // Added at 0, so building its text needs no number word.
    notepad.AddRecord(L"bell||s|s|m", 0);
    // A missing number word would be added to the file as "???"; the counts
    // 0 and 1 use none, so none of theirs is.
    Tandry::WideIniDocument file;
    // Reads the language file back from disk. Num_4 is there because the count of 4 asked for it.
    ASSERT_TRUE(Tandry::WideIniDocument::LoadUtf16("res\\lang.ini", file));
    EXPECT_FALSE(file.FindKey(L"Keys", L"Num_4") == Tandry::WideIniDocument::NotFound());
    EXPECT_TRUE(file.FindKey(L"Keys", L"Num_0") == Tandry::WideIniDocument::NotFound());
    EXPECT_TRUE(file.FindKey(L"Keys", L"Num_1") == Tandry::WideIniDocument::NotFound());
}

TEST_F(TNotepadLayoutTest, RecordsAreCutIntoColumnsByWidthAndBothShufflesFollowTheGenerator)
{
    // Five records per column. Rows start 4 below the area's top (500 + 4 = 504), and the area is
    // 900 wide from x 20.
    SetGame("NotepadItemsInCol=5\nNotepadLines=13,4\nNotepadPosition=20,500,900,100\n");
    // Twelve records, added widest first; equal widths keep list order.
    std::vector<std::wstring> texts;
    // Text i is 14 − i copies of the letter a + i: widths from 14 down to 3 characters.
    for (int i = 0; i < 12; ++i)
        texts.push_back(std::wstring(static_cast<size_t>(14 - i), static_cast<wchar_t>(L'a' + i)));
    // The eighth text becomes 8 z's, tying with g × 8. The stable sort keeps g first because it
    // was added first.
    texts[7] = std::wstring(texts[6].size(), L'z');
    Tandry::TNotepad notepad;
    for (const std::wstring& text : texts)
        notepad.AddRecord(text, 1);
    // Seeds the generator that ArrangeItems shuffles with. The model replays the same seed through
    // ClassicRand.
    Tandry::CrtSeed(1234);
    notepad.ArrangeItems();

    // The model: ordered by width (stable), cut, shuffled inside, then the
    // columns shuffled; placed from the area's x with the truncated gap.
    std::vector<std::wstring> byWidth = texts;
    // Ascending: l3 k4 j5 i6 g8 z8 f9 e10 d11 c12 b13 a14, cut into [l k j i g], [z f e d c] and
    // [b a].
    std::stable_sort(byWidth.begin(), byWidth.end(),
                     [](const std::wstring& a, const std::wstring& b) { return a.size() < b.size(); });
    std::vector<std::vector<std::wstring>> columns;
    for (size_t i = 0; i < byWidth.size(); i += 5)
        columns.emplace_back(byWidth.begin() + static_cast<std::ptrdiff_t>(i),
                             byWidth.begin() + static_cast<std::ptrdiff_t>(std::min(i + 5, byWidth.size())));
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].size(), 5u);
    EXPECT_EQ(columns[2].size(), 2u);
    HogTest::ClassicRand rand(1234);
    for (auto& column : columns)
        ModelShuffle(column, rand);
    ModelShuffle(columns, rand);
    std::map<std::wstring, std::pair<int, int>> expectedPlace;
    std::map<std::wstring, int> expectedWidth;
    int widths = 0;
    for (const auto& column : columns) {
        size_t widest = 0;
        for (const auto& text : column)
            widest = std::max(widest, text.size());
        widths += static_cast<int>(widest) * kCharWidth;
    }
    // The widest texts of 8, 12 and 14 characters give 34 × 6 = 204 pixels, so the gap is (900 −
    // 204) / 2 = 348. The divisor 2 is the number of gaps between three columns.
    const int gap = (900 - widths) / 2;
    int x = 20;
    for (const auto& column : columns) {
        size_t widest = 0;
        for (const auto& text : column)
            widest = std::max(widest, text.size());
        // The area's top 500 plus the NotepadLines offset 4.
        int y = 504;
        for (const auto& text : column) {
            expectedPlace[text] = {x, y};
            expectedWidth[text] = static_cast<int>(widest) * kCharWidth;
            y += kRowHeight;
        }
        // The next column starts after this one's widest text and the gap.
        x += static_cast<int>(widest) * kCharWidth + gap;
    }
    for (const Tandry::TNotepad::TRecord& record : notepad.GetRecords()) {
        // The wide text is narrowed to bytes only for the failure message; the texts are plain
        // letters.
        EXPECT_EQ(std::make_pair(record.x, record.y), expectedPlace[record.itemText]) << std::string(
            record.itemText.begin(), record.itemText.end());
        EXPECT_EQ(record.columnWidth, expectedWidth[record.itemText]);
    }
    // The five narrowest share one column whatever the shuffles did; of the
    // two of equal width, the one added first.
    std::map<int, std::vector<std::wstring>> textsByColumn;
    // Records of one column share an x, so grouping by x rebuilds the columns without relying on
    // the shuffle model.
    for (const Tandry::TNotepad::TRecord& record : notepad.GetRecords())
        textsByColumn[record.x].push_back(record.itemText);
    std::vector<std::wstring> narrowest = {texts[6], texts[8], texts[9], texts[10], texts[11]};
    std::sort(narrowest.begin(), narrowest.end());
    bool narrowestTogether = false;
    for (auto& [columnX, columnTexts] : textsByColumn) {
        std::sort(columnTexts.begin(), columnTexts.end());
        narrowestTogether |= columnTexts == narrowest;
    }
    EXPECT_TRUE(narrowestTogether);
}

// Texts of 33, 25 and 17 characters each get a column. The gap is (area − 450) / 2 with division
// toward zero: 151 / 2 = 75, and −7 / 2 = −3 rather than −4, so the columns overlap.
TEST_F(TNotepadLayoutTest, TheGapBetweenColumnsIsTruncated)
{
    // Columns of one record each, 198, 150 and 102 pixels wide (450 in all).
    const struct {
        int areaWidth;
        int gap;
    } cases[] = {{600, 75}, {601, 75}, {450, 0}, {443, -3}};
    for (const auto& c : cases) {
        SetGame("NotepadItemsInCol=1\nNotepadLines=5,12\nNotepadPosition=10,400," + std::to_string(c.areaWidth) +
                ",100\n");
        Tandry::TNotepad notepad;
        for (size_t characters : {33u, 25u, 17u})
            notepad.AddRecord(std::wstring(characters, L'w'), 1);
        notepad.ArrangeItems();
        std::vector<std::pair<int, int>> columns;
        for (const Tandry::TNotepad::TRecord& record : notepad.GetRecords()) {
            // The area's top 400 plus the NotepadLines offset 12.
            EXPECT_EQ(record.y, 412);
            columns.emplace_back(record.x, record.columnWidth);
        }
        // Sorted by x so that neighbours in the list are neighbours on screen, whatever order the
        // shuffle left.
        std::sort(columns.begin(), columns.end());
        ASSERT_EQ(columns.size(), 3u);
        EXPECT_EQ(columns[0].first, 10) << c.areaWidth;
        for (size_t i = 1; i < columns.size(); ++i)
            EXPECT_EQ(columns[i].first - (columns[i - 1].first + columns[i - 1].second), c.gap) << c.areaWidth;
    }
}

TEST_F(TNotepadLayoutTest, BelowOneItemPerColumnEveryRecordHasAColumnOfItsOwn)
{
    // Zero, a negative count and an empty value all give one record per column.
    for (const char* itemsInColumn : {"0", "-4", ""}) {
        SetGame(std::string("NotepadItemsInCol=") + itemsInColumn + "\nNotepadPosition=0,300,800,60\n");
        Tandry::TNotepad notepad;
        for (const wchar_t* text : {L"one", L"three", L"four"})
            notepad.AddRecord(text, 1);
        notepad.ArrangeItems();
        std::vector<int> xs;
        for (const Tandry::TNotepad::TRecord& record : notepad.GetRecords()) {
            // Without "NotepadLines" the rows start at the area's top.
            EXPECT_EQ(record.y, 300) << itemsInColumn;
            xs.push_back(record.x);
        }
        std::sort(xs.begin(), xs.end());
        // On the sorted xs no two neighbours are equal, so every record has an x of its own.
        EXPECT_TRUE(std::adjacent_find(xs.begin(), xs.end()) == xs.end()) << itemsInColumn;
    }
}

TEST_F(TNotepadLayoutTest, ASingleColumnHasNoGapAndRowsOneFontHeightApart)
{
    // Four per column with three records gives one column, so no gap is added. The offset −6 puts
    // the rows above the area's top: 200 − 6 = 194.
    SetGame("NotepadItemsInCol=4\nNotepadLines=5,-6\nNotepadPosition=50,200,300,60\n");
    Tandry::TNotepad notepad;
    for (const wchar_t* text : {L"ab", L"abcd", L"abc"})
        notepad.AddRecord(text, 1);
    notepad.ArrangeItems();
    std::vector<int> ys;
    for (const Tandry::TNotepad::TRecord& record : notepad.GetRecords()) {
        EXPECT_EQ(record.x, 50);
        // The widest text, abcd: 4 × 6 = 24.
        EXPECT_EQ(record.columnWidth, 4 * kCharWidth);
        ys.push_back(record.y);
    }
    // Sorted because the in-column shuffle may reorder the rows.
    std::sort(ys.begin(), ys.end());
    EXPECT_EQ(ys, (std::vector<int>{194, 194 + kRowHeight, 194 + 2 * kRowHeight}));
}

} // namespace
