// The tutor dialog on the sample's "closeup_trash" layout: its pop-in, the
// entries it leaves undrawn, its close button following the pop-in curve,
// and the close that fades it with its backdrop and calls back once.
#include "game/controls/DarkBack.h"
#include "game/controls/ScaleButton.h"
#include "game/layouts/GuiLayout.h"
#include "game/quest/guide/QstTutorDialog.h"
#include "graphics/types/PopScaleCurve.h"
#include "resources/ini/LangTable.h"
#include "tests/game/quest/guide/ChildUpdates.h"
#include "tests/game/support/SampleSceneFixture.h"
#include "widgets/Widget.h"

#include <gtest/gtest.h>

#include <vector>

#include <cmath>

namespace {

using Tandry::QstTutorDialog;

// Holds a 1024 by 768 board that carries the backdrop and the dialog; Update runs one frame and
// then frees the widgets deleted during it.
class QstTutorDialogTest : public ShellTest::SampleSceneFixture {
protected:
    void SetUp() override
    {
        SampleSceneFixture::SetUp();
        board.Resize(0, 0, 1024, 768);
    }
    void TearDown() override
    {
        // The board is emptied before the base fixture tears the scene down.
        board.RemoveAllWidgets(true);
        SampleSceneFixture::TearDown();
    }
    void Update()
    {
        QuestTest::UpdateChildren(board);
        started.Game().ProcessDeferredDeletes();
    }
public:
    // Counts the callbacks and records whether the dialog was still on the board at that moment,
    // so the tests can check that the callback comes after the dialog has left the board.
    void OnClosed()
    {
        ++calls;
        inBoardAtCall = board.HasWidget(dialog);
    }

    Tandry::Widget board;
    QstTutorDialog* dialog = nullptr;
    int calls = 0;
    bool inBoardAtCall = true;
};

TEST_F(QstTutorDialogTest, ItPopsInOverThirtyFourUpdatesWithItsButtonOnTheCurve)
{
    auto* back = new Tandry::DarkBack(nullptr, 0);
    dialog = new QstTutorDialog(back, "safe_intro");
    board.AddWidget(back);
    board.AddWidget(dialog);
    EXPECT_EQ(dialog->text, Tandry::GetLangString("safe_intro", Tandry::GetLangTable(), L"Tutor"));
    // The layout's dark and item-placeholder entries are switched off while its back is still
    // drawn.
    EXPECT_FALSE(dialog->Layout()->FindEntry("dark")->drawFlag);
    EXPECT_FALSE(dialog->Layout()->FindEntry("placeholders/item")->drawFlag);
    EXPECT_TRUE(dialog->Layout()->FindEntry("back")->drawFlag);
    // The panel is the union of "back" and "bottom", and the layout is moved into it.
    Tandry::GuiLayout raw("data/gui/closeup_trash/", true);
    const Tandry::Rect backRect = raw.GetEntryRect("back", false);
    const Tandry::Rect bottomRect = raw.GetEntryRect("bottom", false);
    EXPECT_EQ(dialog->GetRect(), Tandry::Rect::Union(backRect, bottomRect));
    // The text rectangle is kept relative to the dialog: the layout x of placeholders/text minus
    // the dialog's own x.
    EXPECT_EQ(dialog->textRect.x, raw.GetEntryRect("placeholders/text", false).x - dialog->x);

    int updates = 0;
    // The bound of 100 stops the loop if alpha never reaches 1; the expected 34 fits a step of
    // 0.03 per update, where 33 steps reach 0.99 and the 34th reaches 1.
    while (dialog->alpha < 1.0f && updates < 100) {
        Update();
        ++updates;
        const Tandry::ScaleButton* close = dialog->Buttons().front();
        // Each frame the close button's scale must equal PopScaleCurve at the dialog's current
        // alpha.
        ASSERT_FLOAT_EQ(close->scale, Tandry::PopScaleCurve(dialog->alpha));
        // Scaled about the dialog's centre: the unscaled centre moves towards it.
        const float expectedX = Tandry::PopScaleCurve(dialog->alpha) * (close->center.x - dialog->width / 2) +
                                dialog->width / 2 - close->width / 2;
        // For example, with a dialog width of 400, a button centre x of 380, a button width of 40
        // and a curve value of 1.2: 1.2 * (380 - 200) + 200 - 20 = 396.
        EXPECT_NEAR(close->x + close->subPixelOffset.x, expectedX, 1e-3f);
    }
    EXPECT_EQ(updates, 34);
}

TEST_F(QstTutorDialogTest, CloseFadesItWithItsBackdropAndCallsBackOnceAfterTheHandOver)
{
    auto* back = new Tandry::DarkBack(nullptr, 0);
    dialog = new QstTutorDialog(back, "safe_intro");
    dialog->closeCallback = Tandry::BoundCall<void()>(this, &QstTutorDialogTest::OnClosed);
    board.AddWidget(back);
    board.AddWidget(dialog);
    // Forty frames are more than the 34 the pop-in needs, so the close starts from a fully shown
    // dialog.
    for (int update = 0; update < 40; ++update)
        Update();
    // Button 0 closes the dialog: it sends the backdrop's target to 0 and sets the backdrop
    // closing.
    dialog->OnButtonClick(0, 0);
    EXPECT_EQ(back->target, 0.0f);
    EXPECT_TRUE(back->closing);
    // For 33 frames the dialog's alpha equals the backdrop's level, so the two fade together.
    for (int update = 0; update < 33; ++update) {
        Update();
        ASSERT_EQ(dialog->alpha, back->level) << update;
    }
    EXPECT_EQ(calls, 0);
    // The 34th frame ends the fade, takes the dialog off the board and only then calls back.
    Update();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(inBoardAtCall);
    // Five more frames bring no second callback and leave the board empty.
    for (int update = 0; update < 5; ++update)
        Update();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(board.children.empty());
}

} // namespace
