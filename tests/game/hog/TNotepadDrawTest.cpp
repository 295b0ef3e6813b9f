// The panel's drawing and a record's end: the title, the lines fading in, the
// strike-through laid over a done line and its animators on the process
// list, and emptying the panel while those animators still run. DrawnBox fonts (6
// pixels a character, ascent 10, 13 high) and a white "IMAGE_LINE" fixture;
// the panel draws into a memory image with opaque black under it.
#include "game/hog/TNotepad.h"

#include "game/animation/ProcessList.h"
#include "game/hog/HogMessageCodes.h"
#include "game/hog/TMessenger.h"
#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"
#include "resources/ini/GameIni.h"
#include "tests/game/support/GameWidgetFixture.h"

#include <memory>
#include <string>

namespace {

constexpr int kDrawCharWidth = 6;
constexpr int kTargetWidth = 400;
constexpr int kTargetHeight = 200;

// Counts the codes it hears.
class FadedCounter : public Tandry::TMessenger {
public:
    explicit FadedCounter(int code) { Subscribe(this, code); }
    void OnMessage(int /*code*/, Tandry::TMessenger* /*sender*/, Tandry::MessageParam* /*param*/) override
    {
        ++heard;
    }
    int heard = 0;
};

struct DrawnBox {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    bool Empty() const { return right < left; }
};

class TNotepadDrawTest : public GameWidgetTest::GameWidgetFixture {
protected:
    void SetUp() override
    {
        GameWidgetFixture::SetUp();
        Tandry::ResetMessageBus();
        Tandry::FreeAllProcesses();
        // Green ink, a red strike; the panel at (40, 60), 320 wide; one
        // column of five records, rows from y + 20.
        SetGame("Notepad=FF00FF00,FFFF0000\nNotepadPosition=40,60,320,100\nNotepadItemsInCol=5\n"
                "NotepadLines=11,20\n");
        SetLangTexts(L"Interface", {{"NotepadTitle", L"Find"}});
        line.Create(256, 4);
        for (int i = 0; i < 256 * 4; ++i)
            line.GetBits()[i] = 0xFFFFFFFFu;
        Tandry::IMAGE_LINE = &line;
        target.Create(kTargetWidth, kTargetHeight);
    }
    void TearDown() override
    {
        Tandry::FreeAllProcesses();
        Tandry::ResetMessageBus();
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

    void Draw(Tandry::TNotepad& panel)
    {
        Tandry::Graphics g(&target);
        g.SetColor(Tandry::Color::Black);
        g.FillRect(0, 0, kTargetWidth, kTargetHeight);
        panel.Draw(&g);
    }
    uint32_t Pixel(int x, int y) { return target.GetBits()[y * kTargetWidth + x]; }
    // The pixels whose channel (shift 16 red, 8 green) is above the floor.
    DrawnBox Extent(int shift, uint32_t floor = 0)
    {
        DrawnBox box{kTargetWidth, kTargetHeight, -1, -1};
        for (int y = 0; y < kTargetHeight; ++y)
            for (int x = 0; x < kTargetWidth; ++x)
                if (((Pixel(x, y) >> shift) & 0xFFu) > floor) {
                    box.left = std::min(box.left, x);
                    box.top = std::min(box.top, y);
                    box.right = std::max(box.right, x);
                    box.bottom = std::max(box.bottom, y);
                }
        return box;
    }
    static Tandry::TNotepad::TRecord& RecordOf(Tandry::TNotepad& panel, const std::wstring& text)
    {
        for (const Tandry::TNotepad::TRecord& record : panel.GetRecords())
            if (record.itemText == text)
                return const_cast<Tandry::TNotepad::TRecord&>(record);
        ADD_FAILURE() << "no record";
        return const_cast<Tandry::TNotepad::TRecord&>(panel.GetRecords().front());
    }
    // A panel of the records, all shown and arranged.
    static void Fill(Tandry::TNotepad& panel, const std::vector<std::pair<std::wstring, int>>& records)
    {
        for (const auto& [text, count] : records)
            panel.AddRecord(text, count);
        panel.ShowFirstRecords();
        panel.ArrangeItems();
    }

    Tandry::MemoryImage line;
    Tandry::MemoryImage target;
};

TEST_F(TNotepadDrawTest, AShownLineFadesInByAFortiethPerDrawAndStaysAtOne)
{
    Tandry::TNotepad panel;
    Fill(panel, {{L"cup", 2}, {L"coin", 1}});
    panel.SetRecordShown(1, false);
    Tandry::TNotepad::TRecord& cup = RecordOf(panel, L"cup");
    Draw(panel);
    EXPECT_FLOAT_EQ(cup.fade, 0.025f);
    Draw(panel);
    EXPECT_FLOAT_EQ(cup.fade, 0.05f);
    // The line's alpha is the fade: green of 0.05 × 255 over black.
    const int green = static_cast<int>((Pixel(cup.x + 1, cup.y - 5) >> 8) & 0xFFu);
    EXPECT_NEAR(green, 12, 1);
    for (int i = 0; i < 60; ++i)
        Draw(panel);
    EXPECT_FLOAT_EQ(cup.fade, 1.0f);
    EXPECT_FALSE(cup.appearing);
    // A record not shown does not fade in.
    EXPECT_FLOAT_EQ(RecordOf(panel, L"coin").fade, 0.0f);
}

TEST_F(TNotepadDrawTest, ADoneRecordStrikesThroughThenDimsAndTellsThePanelOnce)
{
    Tandry::TNotepad panel;
    // The coin stays open: a panel whose every count is 0 draws nothing
    // past its title's place.
    Fill(panel, {{L"cup", 1}, {L"coin", 2}});
    FadedCounter faded(Tandry::kHogRecordFaded);
    Tandry::TNotepad::TRecord& cup = RecordOf(panel, L"cup");
    for (int i = 0; i < 40; ++i)
        Draw(panel);
    ASSERT_TRUE(panel.CountDown(L"cup"));
    EXPECT_FALSE(cup.done);
    EXPECT_EQ(Tandry::CountProcesses(), 0);

    Draw(panel);
    EXPECT_TRUE(cup.done);
    EXPECT_FALSE(cup.appearing);
    EXPECT_EQ(Tandry::CountProcesses(), 1);
    Tandry::UpdateProcesses(0.25f);
    EXPECT_NEAR(cup.strike, 0.5f, 1e-5f);
    EXPECT_FLOAT_EQ(cup.fade, 1.0f);
    Tandry::UpdateProcesses(0.25f);
    EXPECT_FLOAT_EQ(cup.strike, 1.0f);
    // The fade-out starts as the strike ends, and the process list ticks it
    // in the same pass.
    EXPECT_NEAR(cup.fade, 0.75f, 1e-5f);
    EXPECT_EQ(faded.heard, 0);
    Tandry::UpdateProcesses(0.25f);
    EXPECT_NEAR(cup.fade, 0.5f, 1e-5f);
    EXPECT_EQ(faded.heard, 1);
    for (int i = 0; i < 4; ++i) {
        Tandry::UpdateProcesses(0.25f);
        Draw(panel);
    }
    EXPECT_EQ(faded.heard, 1);
    EXPECT_EQ(Tandry::CountProcesses(), 0);
}

TEST_F(TNotepadDrawTest, TheStrikeLiesOverTheTextCentredInItsColumn)
{
    Tandry::TNotepad panel;
    // One column 8 characters wide; the cup's line is 3 wide.
    Fill(panel, {{L"cup", 0}, {L"lanterns", 1}});
    const Tandry::TNotepad::TRecord& cup = RecordOf(panel, L"cup");
    ASSERT_EQ(cup.columnWidth, 8 * kDrawCharWidth);
    struct Case {
        float strike;
        int width;
    };
    // (int)(strike × text width) + 10 wide, from x + (column − text) / 2 − 5.
    for (const Case& c : {Case{1.0f, 18 + 10}, Case{0.5f, 9 + 10}, Case{0.25f, 4 + 10}}) {
        RecordOf(panel, L"cup").strike = c.strike;
        Draw(panel);
        const DrawnBox red = Extent(16, 8);
        ASSERT_FALSE(red.Empty()) << c.strike;
        EXPECT_EQ(red.left, cup.x + (48 - 18) / 2 - 5) << c.strike;
        EXPECT_EQ(red.right - red.left + 1, c.width) << c.strike;
        EXPECT_EQ(red.top, cup.y - 15) << c.strike;
        EXPECT_EQ(red.bottom - red.top + 1, 20) << c.strike;
    }
}

TEST_F(TNotepadDrawTest, ARecordLoadedDoneIsStruckAndHalfDimmedFromTheFirstDraw)
{
    Tandry::TNotepad panel;
    Fill(panel, {{L"cup", 0}, {L"coin", 2}});
    const Tandry::TNotepad::TRecord& cup = RecordOf(panel, L"cup");
    Draw(panel);
    EXPECT_EQ(Tandry::CountProcesses(), 0);
    // The strike at half alpha over the whole text, in the strike colour.
    const DrawnBox red = Extent(16, 8);
    EXPECT_EQ(red.right - red.left + 1, 3 * kDrawCharWidth + 10);
    const uint32_t middle = Pixel(red.left + 3, cup.y - 14);
    EXPECT_NEAR(static_cast<int>((middle >> 16) & 0xFFu), 127, 6);
    EXPECT_EQ(middle & 0xFFu, 0u);
}

TEST_F(TNotepadDrawTest, TheTitleShowsWhileARecordIsOpenAndADisabledPanelDrawsNothing)
{
    Tandry::TNotepad panel;
    Fill(panel, {{L"cup", 1}});
    Tandry::TNotepad::TRecord& cup = RecordOf(panel, L"cup");
    cup.shown = false;
    Draw(panel);
    // "Find" centred in the 320-wide area at x 40, baseline 60.
    const DrawnBox title = Extent(8);
    // A box glyph leaves a pixel of its cell blank at each side.
    EXPECT_NEAR(title.left, 40 + (320 - 4 * kDrawCharWidth) / 2, 1);
    EXPECT_NEAR(title.right - title.left + 1, 4 * kDrawCharWidth, 2);
    EXPECT_LE(title.bottom, 63);

    panel.SetDisabled(true);
    Draw(panel);
    EXPECT_TRUE(Extent(8).Empty());
    panel.SetDisabled(false);

    // Every count 0: the title is gone, and with it the whole panel.
    Tandry::TNotepad done;
    Fill(done, {{L"cup", 0}});
    Draw(done);
    EXPECT_TRUE(Extent(8).Empty());
    EXPECT_TRUE(Extent(16).Empty());
}

// Emptying the panel deletes the records while their animators still run:
// the animators lose their listener and end without touching freed memory.
TEST_F(TNotepadDrawTest, AttachDuringAStrikeOrAFadeLeavesNoAnimatorReportingToAFreedRecord)
{
    FadedCounter faded(Tandry::kHogRecordFaded);
    {
        Tandry::TNotepad panel;
        Fill(panel, {{L"cup", 1}, {L"coin", 2}});
        ASSERT_TRUE(panel.CountDown(L"cup"));
        Draw(panel);
        Tandry::UpdateProcesses(0.1f);
        ASSERT_EQ(Tandry::CountProcesses(), 1);
        panel.Attach(nullptr);
        EXPECT_TRUE(panel.GetRecords().empty());
        Tandry::UpdateProcesses(0.1f);
        Tandry::UpdateProcesses(1.0f);
        EXPECT_EQ(Tandry::CountProcesses(), 0);
    }
    {
        // A paused board: the process list stands still through the fade
        // while the level reloads its state.
        Tandry::TNotepad panel;
        Fill(panel, {{L"cup", 1}, {L"coin", 2}});
        ASSERT_TRUE(panel.CountDown(L"cup"));
        Draw(panel);
        Tandry::UpdateProcesses(0.3f);
        Tandry::UpdateProcesses(0.3f);
        ASSERT_EQ(Tandry::CountProcesses(), 1);
        ASSERT_LT(RecordOf(panel, L"cup").fade, 1.0f);
        panel.Attach(nullptr);
        Draw(panel);
        Tandry::UpdateProcesses(1.0f);
        EXPECT_EQ(Tandry::CountProcesses(), 0);
    }
    EXPECT_EQ(faded.heard, 0);
}

} // namespace
