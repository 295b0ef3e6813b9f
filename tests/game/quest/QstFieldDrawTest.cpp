/*
 * Tests how a field draws. A layer at half fade must match one colourised, translucent blit of its
 * image at the record's position. The frame overlay appears only when frameDrawn is set. A field's
 * particle widgets are finished when it closes, and are deleted either with the field or through
 * the host's deferred list.
 */
#include "tests/game/quest/FieldTestSupport.h"

#include "game/quest/QstImageLayer.h"
#include "game/quest/QstImageLayerData.h"
#include "graphics/types/FadeGreyColor.h"
#include "particles/FakeEffect.h"
#include "particles/ParticlesWidget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace Tandry;
using QuestTest::FieldFixture;
using QuestTest::PatternPicture;
using QuestTest::PixelsOf;
using QuestTest::SolidPicture;
using TandryTest::FakeEffect;

class QstFieldDrawTest : public FieldFixture {
protected:
    // Makes a fresh canvas of the given size, used both to draw on and as the blank reference.
    static std::unique_ptr<MemoryImage> Clear(int width, int height)
    {
        auto canvas = std::make_unique<MemoryImage>();
        canvas->Create(width, height);
        return canvas;
    }
};

TEST_F(QstFieldDrawTest, ALayerAtHalfFadeIsOneGreyTranslucentBlitUnscaled)
{
    AddRecord("desk/pattern", 30, 40, 100, PatternPicture(13, 9));
    QstField* desk = MakeField(R"(<Field name="desk" mask="desk/"/>)");
    // The fixture places the desk at (10, 15). The drawing is translated by that offset, as when
    // the field is drawn in its parent.
    ASSERT_EQ(desk->x, 10);
    ASSERT_EQ(desk->y, 15);
    desk->fade = 0.5f;
    auto drawn = Clear(80, 80);
    Graphics g(drawn.get());
    g.Translate(desk->x, desk->y);
    desk->Draw(&g);

    auto direct = Clear(80, 80);
    Graphics d(direct.get());
    d.SetColorizeImages(true);
    // This is the blit the field should make at fade 0.5: images colourised by grey 177 with alpha
    // 127, drawn unscaled at the record's (30, 40).
    d.SetColor(Color(177, 177, 177, 127));
    auto* image = static_cast<QstImageLayer*>(desk->layers[0]->layer)->imageData->image;
    d.DrawImageF(image, 30.0f, 40.0f);
    EXPECT_EQ(PixelsOf(*drawn), PixelsOf(*direct));
    // Guards against both canvases being blank, which would make the comparison above pass
    // trivially.
    EXPECT_NE(PixelsOf(*drawn), PixelsOf(*Clear(80, 80)));
}

TEST_F(QstFieldDrawTest, TheMainFieldDrawsNoFrame)
{
    UseStandardFrame();
    AddRecord("desk/back", 30, 40, 100, SolidPicture(40, 30, 0xFF000000u));
    QstField* desk = MakeField(R"(<Field name="desk" mask="desk/"/>)");
    desk->closeEnabled = false;
    desk->Show();
    desk->fade = 1.0f;
    // With frameDrawn off, as for the main field, the overlay must leave the canvas untouched.
    desk->frameDrawn = false;
    auto canvas = Clear(120, 120);
    {
        Graphics g(canvas.get());
        g.Translate(desk->x, desk->y);
        desk->DrawOverlay(&g);
    }
    EXPECT_EQ(PixelsOf(*canvas), PixelsOf(*Clear(120, 120)));

    // A popup's frame: its corner at (0, top inset) of the desk.
    desk->frameDrawn = true;
    Graphics g(canvas.get());
    g.Translate(desk->x, desk->y);
    desk->DrawOverlay(&g);
    // Colourised by opaque white: within one step per channel.
    const uint32_t corner = canvas->GetPixel(desk->x, desk->y + desk->topInset);
    // Compares each of the four 8-bit channels of the corner pixel, allowing one step of
    // difference from colourisation rounding.
    for (int shift = 0; shift < 32; shift += 8)
        EXPECT_NEAR(static_cast<int>(corner >> shift & 0xFFu), static_cast<int>(0xFFC08040u >> shift & 0xFFu), 1);
    // The frame leaves the middle of the field untouched.
    EXPECT_EQ(canvas->GetPixel(desk->x + desk->width / 2, desk->y + desk->height / 2), 0u);
}

TEST_F(QstFieldDrawTest, ClosingFinishesTheParticleWidgetsTintedByTheField)
{
    QstField* desk = MakeField(R"(<Field name="desk" mask="desk/"/>)");
    scene->AddWidget(desk);
    auto* effect = new FakeEffect;
    auto* widget = new ParticlesWidget(effect, desk);
    desk->AddWidget(widget);
    desk->particleWidgets.push_back(widget);
    desk->fade = 0.5f;
    // The board tint is the scene colour multiplied by the fade grey for the field's fade of 0.5.
    EXPECT_EQ(ComputeBoardTint(desk), Color::Multiply(scene->GetSceneColor(), FadeGreyColor(0.5f)));

    desk->Close(true);
    // Updates until the close animation ends. By then the widget must be out of the field's list
    // and children, finishing, and queued on the host for deferred deletion.
    while (!desk->closed)
        desk->UpdateField(0.01f);
    EXPECT_TRUE(desk->particleWidgets.empty());
    EXPECT_TRUE(widget->IsFinishing());
    EXPECT_FALSE(desk->HasWidget(widget));
    EXPECT_EQ(host.deferred, std::vector<Widget*>{widget});
    // Deletes the queued widget so it does not outlive the fixture.
    host.DeleteDeferred();
}

TEST_F(QstFieldDrawTest, AFieldDeletedWithParticleWidgetsLeavesNoneBehind)
{
    QstField* desk = MakeField(R"(<Field name="desk" mask="desk/"/>)");
    bool waitingDeleted = false;
    bool runningDeleted = false;
    auto* waitingEffect = new FakeEffect(&waitingDeleted);
    auto* waiting = new ParticlesWidget(waitingEffect, desk);
    auto* running = new ParticlesWidget(new FakeEffect(&runningDeleted), desk);
    for (ParticlesWidget* widget : {waiting, running}) {
        desk->AddWidget(widget);
        desk->particleWidgets.push_back(widget);
    }
    // Its effect ended in this update: it waits for the deferred delete.
    waitingEffect->finished = true;
    // The update after its effect finishes queues the widget for deferred deletion instead of
    // deleting it.
    waiting->Update();
    ASSERT_EQ(host.deferred, std::vector<Widget*>{waiting});

    // Clearing the fixture's fields deletes the desk. The running widget's effect goes with it,
    // while the queued widget survives until the deferred delete.
    fields.clear();
    EXPECT_TRUE(runningDeleted) << "a running widget goes with its desk";
    EXPECT_FALSE(waitingDeleted);
    // After the update, as usual; it no longer reaches the desk (ASan sees any write).
    host.DeleteDeferred();
    EXPECT_TRUE(waitingDeleted);
}

} // namespace
