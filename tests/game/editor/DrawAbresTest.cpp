// The selection outline read through a recording layer kind: eight shifted
// passes in draw mode 2 (black three pixels out on the diagonals, then the
// outline's colour one pixel out), each drawing the layer once, then the
// layer itself in the Normal mode and opaque white, the translation as it
// was; a pass entering the outline again draws nothing more. And the field
// layer's keeping of its extra drawer.
#include "game/app/ShellConstants.h"
#include "game/editor/DrawAbres.h"
#include "game/editor/EditorColors.h"
#include "tests/game/editor/RecordingLayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {
namespace draw_abres {

using EditorTest::CountingExtraDraw;
using EditorTest::DrawRecord;
using Tandry::Color;
using Tandry::DrawAbres;
using Tandry::QstFieldLayer;

constexpr float kX = 40.0f;
constexpr float kY = 25.5f;

TEST(DrawAbresTest, EightShiftedPassesThenTheLayerInNormalModeAndWhite)
{
    for (const Color& outline : {Tandry::kEditorPickRed, Tandry::UiEditorRedColor, Color::White}) {
        std::vector<DrawRecord> records;
        std::unique_ptr<QstFieldLayer> layer(EditorTest::MakeRecordingFieldLayer(&records));
        layer->SetExtraDraw(new DrawAbres(outline), true);
        Tandry::Graphics g;
        g.mTransX = kX;
        g.mTransY = kY;
        g.SetColor(Color(10, 20, 30, 255));
        g.SetDrawMode(Tandry::DRAWMODE_ADDITIVE);

        layer->DrawWithExtra(&g);

        const Color black = Color::Black;
        const std::vector<DrawRecord> expected = {
            {kX + 3, kY + 3, black, 2},   {kX - 3, kY + 3, black, 2},   {kX + 3, kY - 3, black, 2},
            {kX - 3, kY - 3, black, 2},   {kX + 1, kY + 1, outline, 2}, {kX - 1, kY + 1, outline, 2},
            {kX + 1, kY - 1, outline, 2}, {kX - 1, kY - 1, outline, 2}, {kX, kY, Color::White, 0},
        };
        ASSERT_EQ(records.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(records[i], expected[i]) << "draw " << i;
        EXPECT_EQ(g.mDrawMode, Tandry::DRAWMODE_NORMAL);
        EXPECT_EQ(g.mColor, Color::White);
        EXPECT_EQ(g.mTransX, kX);
        EXPECT_EQ(g.mTransY, kY);
        EXPECT_FALSE(static_cast<DrawAbres*>(layer->extraDrawer)->busy);
    }
}

TEST(DrawAbresTest, AnOutlineEnteredAgainWhileBusyDrawsNothing)
{
    std::vector<DrawRecord> records;
    std::unique_ptr<QstFieldLayer> layer(EditorTest::MakeRecordingFieldLayer(&records));
    auto* outline = new DrawAbres(Tandry::kEditorPickRed);
    layer->SetExtraDraw(outline, true);
    Tandry::Graphics g;
    g.SetColor(Color(1, 2, 3, 255));
    outline->busy = true;
    outline->DrawBefore(&g);
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(g.mColor, Color(1, 2, 3, 255)) << "a busy outline leaves the context alone";
    // While busy, the field layer's protocol draws the layer alone.
    layer->DrawWithExtra(&g);
    EXPECT_EQ(records.size(), 1u);
}

TEST(DrawAbresTest, ALayerFadedOutDrawsNeitherOutlineNorItself)
{
    std::vector<DrawRecord> records;
    std::unique_ptr<QstFieldLayer> layer(EditorTest::MakeRecordingFieldLayer(&records));
    layer->SetExtraDraw(new DrawAbres(Tandry::kEditorPickRed), true);
    layer->layer->alpha = 0.0f;
    Tandry::Graphics g;
    layer->DrawWithExtra(&g);
    EXPECT_TRUE(records.empty());
}

TEST(FieldLayerExtraDrawTest, SetExtraDrawLinksTheDrawerAndKeepsOwnership)
{
    std::vector<DrawRecord> records;
    std::unique_ptr<QstFieldLayer> layer(EditorTest::MakeRecordingFieldLayer(&records));
    int firstDeleted = 0;
    int secondDeleted = 0;
    int thirdDeleted = 0;
    auto* first = new CountingExtraDraw(&firstDeleted);
    layer->SetExtraDraw(first, true);
    EXPECT_EQ(first->owner, layer.get());
    EXPECT_EQ(first->layer, layer->layer);
    EXPECT_EQ(first->field, nullptr);

    // The one held, given again: nothing is deleted, only the flag follows.
    layer->SetExtraDraw(first, true);
    EXPECT_EQ(firstDeleted, 0);
    EXPECT_EQ(layer->extraDrawer, first);
    layer->SetExtraDraw(first, false);
    EXPECT_EQ(firstDeleted, 0);
    EXPECT_FALSE(layer->ownsExtraDrawer);
    layer->SetExtraDraw(first, true);

    // A new owned drawer deletes the owned one before it.
    auto* second = new CountingExtraDraw(&secondDeleted);
    layer->SetExtraDraw(second, true);
    EXPECT_EQ(firstDeleted, 1);
    EXPECT_EQ(layer->extraDrawer, second);

    // One given as not owned is left to its creator, now and when the layer goes.
    CountingExtraDraw third(&thirdDeleted);
    layer->SetExtraDraw(&third, false);
    EXPECT_EQ(secondDeleted, 1);
    layer->SetExtraDraw(nullptr, true);
    EXPECT_EQ(layer->extraDrawer, nullptr);
    layer->SetExtraDraw(&third, false);
    layer.reset();
    EXPECT_EQ(thirdDeleted, 0);

    // An owned drawer goes with its layer.
    int lastDeleted = 0;
    {
        std::unique_ptr<QstFieldLayer> owner(EditorTest::MakeRecordingFieldLayer(&records));
        owner->SetExtraDraw(new CountingExtraDraw(&lastDeleted), true);
    }
    EXPECT_EQ(lastDeleted, 1);
}

} // namespace draw_abres
} // namespace
