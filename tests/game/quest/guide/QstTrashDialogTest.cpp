// The trash dialog on the sample's "closeup_trash" layout and the key's
// "pool" picture: its text, the picture resting in its placeholder, the
// flight at half speed, the fade over its last 30 %, and the leave that
// waits for both the shrink and the flight.
#include "game/controls/DarkBack.h"
#include "game/layouts/GuiLayout.h"
#include "game/quest/guide/QstTrashDialog.h"
#include "game/quest/pool/QstPoolItemFly.h"
#include "graphics/image/MemoryImage.h"
#include "resources/ini/LangTable.h"
#include "tests/game/quest/guide/ChildUpdates.h"
#include "tests/game/support/SampleSceneFixture.h"
#include "tests/game/support/WidgetFrame.h"
#include "util/Format.h"
#include "widgets/Widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

namespace {

using Tandry::QstTrashDialog;

constexpr const char* kKey = "lamphouse:key";

class QstTrashDialogTest : public ShellTest::SampleSceneFixture {
protected:
    void SetUp() override
    {
        SampleSceneFixture::SetUp();
        board.Resize(0, 0, 1024, 768);
        savedWidth = started.Game().mWidth;
        savedHeight = started.Game().mHeight;
        started.Game().mWidth = 1024;
        started.Game().mHeight = 768;
        Tandry::WideIniDocument& table = Tandry::GetLangTable();
        table.FindOrAddKey(table.FindOrAddSection(L"TrashDialog"), L"lamphouse:key_pool").SetValue(L"a rusty key");
    }
    void TearDown() override
    {
        board.RemoveAllWidgets(true);
        started.Game().mWidth = savedWidth;
        started.Game().mHeight = savedHeight;
        SampleSceneFixture::TearDown();
    }
    void Open(const std::string& reference)
    {
        back = new Tandry::DarkBack(nullptr, 0);
        dialog = new QstTrashDialog(Tandry::BoundCall<void()>(this, &QstTrashDialogTest::OnClosed), back, reference);
        board.AddWidget(back);
        board.AddWidget(dialog);
    }
    void Update()
    {
        QuestTest::UpdateChildren(board);
        started.Game().ProcessDeferredDeletes();
    }
    bool Shown() const { return board.HasWidget(dialog); }
    // The centre of "placeholders/item" on the screen, from the raw layout.
    static void PlaceholderCentre(float out[2])
    {
        Tandry::GuiLayout raw("data/gui/closeup_trash/", true);
        const Tandry::Rect panel = Tandry::Rect::Union(raw.GetEntryRect("back", false), raw.GetEntryRect("bottom", false));
        const Tandry::Rect place = raw.GetEntryRect("placeholders/item", false);
        // The panel sits on its rectangle, so layout and screen coordinates agree.
        out[0] = static_cast<float>(panel.x) + static_cast<float>(place.x - panel.x) + place.width * 0.5f;
        out[1] = static_cast<float>(panel.y) + static_cast<float>(place.y - panel.y) + place.height * 0.5f;
    }
    // A screen whose bar point lies `pixels` straight below the placeholder.
    void ScreenWithFlightOf(float pixels)
    {
        float centre[2];
        PlaceholderCentre(centre);
        started.Game().mWidth = static_cast<int>(std::lround(centre[0] * 2.0f));
        started.Game().mHeight = static_cast<int>(std::lround(centre[1] + 50.0f + pixels));
    }
    static float NominalSeconds(float pixels) { return pixels / 500.0f; }

    // The screen drawn with the dialog at a moment of its pop-in.
    void DrawAt(float progress, Tandry::MemoryImage& screen)
    {
        dialog->alpha = progress;
        ShellTest::DrawWidgetFrame(board, screen);
    }
    // Where the text's ink lies at that moment: the pixels that drawing the
    // dialog with its text changes against drawing it without.
    Tandry::Rect InkAt(float progress)
    {
        const std::wstring text = dialog->text;
        Tandry::MemoryImage with;
        DrawAt(progress, with);
        dialog->text.clear();
        Tandry::MemoryImage without;
        DrawAt(progress, without);
        dialog->text = text;
        int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x)
                if (with.GetPixel(x, y) != without.GetPixel(x, y)) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x + 1);
                    bottom = std::max(bottom, y + 1);
                }
        return left > right ? Tandry::Rect() : Tandry::Rect(left, top, right - left, bottom - top);
    }

public:
    void OnClosed()
    {
        ++calls;
        inBoardAtCall = board.HasWidget(dialog);
    }

    Tandry::Widget board;
    Tandry::DarkBack* back = nullptr;
    QstTrashDialog* dialog = nullptr;
    int calls = 0;
    bool inBoardAtCall = true;
    int savedWidth = 0;
    int savedHeight = 0;
};

TEST_F(QstTrashDialogTest, TheTextNamesTheItemThroughItsPoolKey)
{
    Open(kKey);
    const std::wstring format = Tandry::GetLangString("TrashDialog", Tandry::GetLangTable(), L"Interface");
    ASSERT_NE(format.find(L"%s"), std::wstring::npos);
    std::wstring expected = format;
    expected.replace(expected.find(L"%s"), 2, L"a rusty key");
    EXPECT_EQ(dialog->text, expected);
}

struct PopInCase {
    float progress;
    // The pop-in's scale there: a quarter sine up to 1.2 at 0.8, then a half
    // cosine back to 1.
    float scale;
};

// The text grows and shrinks with its panel while the panel pops in: its ink
// is the ink of the finished dialog scaled about the panel's centre, never
// only what the unscaled text box would hold.
TEST_F(QstTrashDialogTest, TheTextPopsInWithThePanelAndIsNeverCut)
{
    Open(kKey);
    const Tandry::Rect whole = InkAt(1.0f);
    ASSERT_GT(whole.width, 0);
    const float centreX = static_cast<float>(dialog->x) + static_cast<float>(dialog->width) * 0.5f;
    const float centreY = static_cast<float>(dialog->y) + static_cast<float>(dialog->height) * 0.5f;
    const auto scaled = [](int edge, float centre, float scale) {
        return centre + (static_cast<float>(edge) - centre) * scale;
    };
    // Glyphs land on whole pixels: a few pixels either way.
    constexpr float kSlack = 3.0f;
    const PopInCase cases[] = {{0.4f, 1.2f * std::sqrt(0.5f)}, {0.8f, 1.2f}, {0.9f, 1.1f}};
    for (const PopInCase& c : cases) {
        SCOPED_TRACE(c.progress);
        const Tandry::Rect ink = InkAt(c.progress);
        EXPECT_NEAR(ink.x, scaled(whole.x, centreX, c.scale), kSlack);
        EXPECT_NEAR(ink.y, scaled(whole.y, centreY, c.scale), kSlack);
        EXPECT_NEAR(ink.x + ink.width, scaled(whole.x + whole.width, centreX, c.scale), kSlack);
        EXPECT_NEAR(ink.y + ink.height, scaled(whole.y + whole.height, centreY, c.scale), kSlack);
    }
}

TEST_F(QstTrashDialogTest, ThePictureRestsInThePlaceholderUntilTheClose)
{
    Open(kKey);
    ASSERT_NE(dialog->Flight(), nullptr);
    float centre[2];
    PlaceholderCentre(centre);
    for (int update = 0; update < 60; ++update)
        Update();
    const Tandry::QstPoolItemFly& flight = *dialog->Flight();
    EXPECT_FLOAT_EQ(flight.path.current[0], centre[0]);
    EXPECT_FLOAT_EQ(flight.path.current[1], centre[1]);
    EXPECT_EQ(flight.path.elapsed, 0.0f);
    EXPECT_FLOAT_EQ(flight.endPoint[0], 512.0f);
    EXPECT_FLOAT_EQ(flight.endPoint[1], 768.0f - 50.0f);
    EXPECT_FLOAT_EQ(dialog->PictureAlpha(), 1.0f);
    dialog->StartClose();
    Update();
    EXPECT_GT(dialog->Flight()->path.elapsed, 0.0f);
    EXPECT_NE(dialog->Flight()->path.current[1], centre[1]);
}

TEST_F(QstTrashDialogTest, TheFlightTakesTwiceItsNominalTime)
{
    const float pixels = 300.0f;
    ScreenWithFlightOf(pixels);
    Open(kKey);
    for (int update = 0; update < 40; ++update)
        Update();
    dialog->StartClose();
    int updates = 0;
    while (calls == 0 && !dialog->HasArrived() && updates < 1000) {
        Update();
        ++updates;
    }
    ASSERT_EQ(calls, 0) << "gone before its picture arrived";
    // 100 updates a second: the nominal time would take seconds * 100.
    const float expected = NominalSeconds(pixels) * 100.0f * 2.0f;
    EXPECT_NEAR(updates, expected, 1.0f);
}

struct FadeCase {
    float progress;
    float alpha;
};

TEST_F(QstTrashDialogTest, ThePictureFadesOverTheLastThirtyPercent)
{
    Open(kKey);
    Tandry::QstPoolItemFly& flight = *dialog->Flight();
    ASSERT_GT(flight.path.duration, 0.0f);
    // alpha = 1 - (p - 0.7) / 0.3 above 0.7.
    const FadeCase cases[] = {{0.0f, 1.0f}, {0.5f, 1.0f}, {0.7f, 1.0f}, {0.85f, 0.5f}, {0.94f, 0.2f}, {1.0f, 0.0f}};
    for (const FadeCase& c : cases) {
        flight.path.elapsed = c.progress * flight.path.duration;
        EXPECT_NEAR(dialog->PictureAlpha(), c.alpha, 1e-4f) << c.progress;
    }
}

TEST_F(QstTrashDialogTest, AZeroLengthFlightArrivesOnTheFirstUpdateAfterTheClose)
{
    ScreenWithFlightOf(0.0f);
    Open(kKey);
    ASSERT_EQ(dialog->Flight()->path.duration, 0.0f);
    for (int update = 0; update < 40; ++update)
        Update();
    EXPECT_FALSE(dialog->HasArrived());
    // A flight without length is at its end: the picture is gone.
    EXPECT_EQ(dialog->PictureAlpha(), 0.0f);
    dialog->StartClose();
    Update();
    EXPECT_TRUE(dialog->HasArrived());
}

struct LeaveCase {
    const char* name;
    int updatesBeforeClose;
    float flightPixels;
    bool shrinkEndsFirst;
};

TEST_F(QstTrashDialogTest, ItLeavesOnlyWhenBothTheShrinkAndTheFlightHaveEnded)
{
    // A full shrink takes 34 updates; the flight takes pixels / 500 / 0.005.
    const LeaveCase cases[] = {
        {"shrink first", 40, 300.0f, true},          // 120 updates of flight
        {"flight first", 40, 25.0f, false},          // 10 updates of flight
        {"closed while popping in", 10, 150.0f, true} // shrink from 0.3: 10 updates; flight 60
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.name);
        board.RemoveAllWidgets(true);
        calls = 0;
        inBoardAtCall = true;
        ScreenWithFlightOf(c.flightPixels);
        Open(kKey);
        for (int update = 0; update < c.updatesBeforeClose; ++update)
            Update();
        const float alphaAtClose = std::min(1.0f, 0.03f * static_cast<float>(c.updatesBeforeClose));
        EXPECT_NEAR(dialog->alpha, alphaAtClose, 1e-4f);
        dialog->StartClose();
        EXPECT_TRUE(back->closing);
        int shrinkEnd = -1;
        int arrival = -1;
        int update = 0;
        while (calls == 0 && update < 1000) {
            ++update;
            Update();
            if (shrinkEnd < 0 && dialog != nullptr && calls == 0 && dialog->alpha == 0.0f)
                shrinkEnd = update;
            if (arrival < 0 && calls == 0 && dialog->HasArrived())
                arrival = update;
            if (calls == 0) {
                // Still there while either is going on.
                ASSERT_TRUE(Shown()) << update;
            }
        }
        ASSERT_EQ(calls, 1);
        EXPECT_FALSE(inBoardAtCall);
        const float flightUpdates = NominalSeconds(c.flightPixels) / 0.005f;
        const float shrinkUpdates = alphaAtClose / 0.03f;
        if (c.shrinkEndsFirst) {
            EXPECT_NEAR(shrinkEnd, shrinkUpdates, 1.0f);
            EXPECT_NEAR(arrival, flightUpdates, 1.0f);
        } else {
            // The shrink's last update is the one that removes it.
            EXPECT_NEAR(arrival, flightUpdates, 1.0f);
            EXPECT_EQ(shrinkEnd, -1);
        }
        EXPECT_GE(update, static_cast<int>(std::floor(std::max(flightUpdates, shrinkUpdates))));
        EXPECT_LE(update, static_cast<int>(std::ceil(std::max(flightUpdates, shrinkUpdates))) + 2);
        for (int more = 0; more < 5; ++more)
            Update();
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(board.children.empty());
        dialog = nullptr;
    }
}

TEST_F(QstTrashDialogTest, WithoutAPoolPictureItStillClosesAndCallsBack)
{
    const char* references[] = {"lamphouse:no_such_item", "lamphouse:dresser", "no colon", ""};
    for (const char* reference : references) {
        SCOPED_TRACE(reference);
        board.RemoveAllWidgets(true);
        calls = 0;
        Open(reference);
        EXPECT_EQ(dialog->Flight(), nullptr);
        EXPECT_EQ(dialog->text.find(L"%s"), std::wstring::npos);
        for (int update = 0; update < 40; ++update)
            Update();
        dialog->StartClose();
        for (int update = 0; update < 40; ++update)
            Update();
        EXPECT_EQ(calls, 1);
        EXPECT_TRUE(board.children.empty());
        dialog = nullptr;
    }
}

} // namespace
