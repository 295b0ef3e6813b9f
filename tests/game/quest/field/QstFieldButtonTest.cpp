/*
 * Tests QstFieldButton, a button built from up to four layout entries (plate, inactive, active and
 * down pictures) and a caption, which reports presses to a ButtonListener. The fixture gives each
 * picture its own solid colour in a DDImage and keeps the images and entries in vectors, so the
 * button's pointers stay valid for the whole test. Tests then set the button's public state
 * (hovered, pressed, hover, press, alpha, chargeTime, chargedTime) directly. They check the
 * rectangle and offsets, the hit tests, the down and click events, the fading and charging in
 * Update, and which colours Draw leaves on an opaque black MemoryImage.
 */
#include "game/quest/field/QstFieldButton.h"

#include "game/layouts/GuiLayoutEntry.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/DDImage.h"
#include "widgets/ButtonListener.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Tandry;

// Stores each callback as "down id clicks" or "click id clicks" in call order, so a test can check
// the whole sequence with one vector comparison.
class RecordingListener : public ButtonListener {
public:
    void OnButtonDown(int id, int clicks) override
    {
        events.push_back("down " + std::to_string(id) + " " + std::to_string(clicks));
    }
    void OnButtonClick(int id, int clicks) override
    {
        events.push_back("click " + std::to_string(id) + " " + std::to_string(clicks));
    }
    std::vector<std::string> events;
};

class QstFieldButtonTest : public ::testing::Test {
protected:
    // Creates the image first and points the entry at it; the returned pointer lives as long as
    // the fixture.
    GuiLayoutEntry* Entry(int x, int y, int width, int height, uint32_t argb)
    {
        images.push_back(std::make_unique<DDImage>(nullptr));
        // Casting width to size_t makes the multiplication happen in size_t rather than int.
        const std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, argb);
        images.back()->SetBits(pixels.data(), width, height, true);
        entries.push_back(std::make_unique<GuiLayoutEntry>());
        entries.back()->x = x;
        entries.back()->y = y;
        entries.back()->image = images.back().get();
        return entries.back().get();
    }

    // Plate (10, 20) 30 x 10, inactive (14, 22) 9 x 6, active (13, 21) 11 x 8,
    // down (12, 28) 9 x 6.
    std::unique_ptr<QstFieldButton> Make(int id = QstFieldButton::kSkipId)
    {
        // The four colours are distinct, so a pixel read after Draw shows which picture covered
        // it.
        return std::make_unique<QstFieldButton>(&listener, id, Entry(10, 20, 30, 10, 0xFF804020u),
                                                Entry(14, 22, 9, 6, 0xFF0000FFu), Entry(13, 21, 11, 8, 0xFF00FF00u),
                                                Entry(12, 28, 9, 6, 0xFFFF0000u), L"Skip");
    }

    // An opaque black canvas; any pixel that is not 0xFF000000 was painted by Draw.
    static std::unique_ptr<MemoryImage> Canvas(int width, int height)
    {
        auto canvas = std::make_unique<MemoryImage>(nullptr);
        const std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, 0xFF000000u);
        canvas->SetBits(pixels.data(), width, height, true);
        return canvas;
    }

    RecordingListener listener;
    // Declared before entries, so the entries, which point into these images, are destroyed first.
    std::vector<std::unique_ptr<DDImage>> images;
    std::vector<std::unique_ptr<GuiLayoutEntry>> entries;
};

TEST_F(QstFieldButtonTest, TheRectangleIsTheUnionOfItsPicturesWithOffsets)
{
    auto button = Make();
    // The union of the rectangles runs from x 10 to 40 and from y 20 to 34 (the down picture ends
    // at 28 + 6), giving 30 x 14 at (10, 20).
    EXPECT_EQ(button->x, 10);
    EXPECT_EQ(button->y, 20);
    EXPECT_EQ(button->width, 30);
    EXPECT_EQ(button->height, 14);
    // Each offset is the entry's position minus the corner; for example, the down picture gives
    // (12 - 10, 28 - 20) = (2, 8).
    EXPECT_EQ(button->plate.x, 0);
    EXPECT_EQ(button->plate.y, 0);
    EXPECT_EQ(button->inactive.x, 4);
    EXPECT_EQ(button->inactive.y, 2);
    EXPECT_EQ(button->active.x, 3);
    EXPECT_EQ(button->active.y, 1);
    EXPECT_EQ(button->down.x, 2);
    EXPECT_EQ(button->down.y, 8);
    EXPECT_EQ(button->caption, L"Skip");
    // A new button starts fully faded in, fully charged, with its caption ready and shown.
    EXPECT_EQ(button->alpha, 1.0f);
    EXPECT_EQ(button->readyFade, 1.0f);
    EXPECT_EQ(button->charge, 1.0f);
    EXPECT_TRUE(button->shown);
}

TEST_F(QstFieldButtonTest, MissingEntriesAndPicturesCountAsAbsent)
{
    GuiLayoutEntry* pictureless = Entry(0, 0, 1, 1, 0xFFFFFFFFu);
    pictureless->image = nullptr;
    // The plate and down entries are null and the active entry has no picture, so only the
    // inactive entry's 4 x 3 at (50, 60) forms the rectangle.
    QstFieldButton some(&listener, QstFieldButton::kCloseId, nullptr, Entry(50, 60, 4, 3, 0xFFFFFFFFu), pictureless,
                        nullptr, L"Close");
    EXPECT_EQ(some.x, 50);
    EXPECT_EQ(some.y, 60);
    EXPECT_EQ(some.width, 4);
    EXPECT_EQ(some.height, 3);
    EXPECT_EQ(some.active.image, nullptr);

    // With no pictures at all the rectangle stays empty at the origin, neither hit test succeeds,
    // and Draw must leave every canvas pixel black.
    QstFieldButton none(&listener, QstFieldButton::kCloseId, nullptr, nullptr, nullptr, nullptr, L"Close");
    EXPECT_EQ(none.x, 0);
    EXPECT_EQ(none.width, 0);
    EXPECT_EQ(none.height, 0);
    EXPECT_FALSE(none.InactiveHit(0, 0));
    EXPECT_FALSE(none.PlateHit(0, 0));
    auto canvas = Canvas(8, 8);
    Graphics g(canvas.get());
    none.Draw(&g);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            ASSERT_EQ(canvas->GetPixel(x, y), 0xFF000000u);
}

TEST_F(QstFieldButtonTest, HoverNeedsAnInactivePixelAboveAlphaTenEvenWhileHidden)
{
    auto button = Make();
    std::vector<uint32_t> pixels(9 * 6, 0x00FFFFFFu);
    // Row 1 and column 2 of the 9-wide inactive picture; every other pixel is fully transparent.
    pixels[1 * 9 + 2] = 0x0BFFFFFFu; // alpha 11
    pixels[1 * 9 + 3] = 0x0AFFFFFFu; // alpha 10
    button->inactive.image->SetBits(pixels.data(), 9, 6, true);
    // The inactive picture lies at the corner (10, 20) plus (4, 2).
    EXPECT_TRUE(button->InactiveHit(16, 23));
    EXPECT_FALSE(button->InactiveHit(17, 23));
    // A true second argument switches at once, so alpha drops straight to 0, yet the inactive hit
    // test still succeeds.
    button->SetShown(false, true);
    EXPECT_EQ(button->alpha, 0.0f);
    EXPECT_TRUE(button->InactiveHit(16, 23));
    // The plate is tested at the corner, without its offset.
    EXPECT_TRUE(button->PlateHit(10, 20));
    EXPECT_FALSE(button->PlateHit(9, 20));
    // The plate covers x 10 to 39, so x 40 falls outside it.
    EXPECT_FALSE(button->PlateHit(40, 29));
}

TEST_F(QstFieldButtonTest, PressAndRelease)
{
    auto button = Make();
    button->hovered = true;
    // The button is hidden at once, so this press is refused and nothing reaches the listener.
    button->SetShown(false, false);
    button->Press(1);
    EXPECT_FALSE(button->pressed) << "a hidden button is never pressed";
    EXPECT_TRUE(listener.events.empty());

    button->SetShown(true, true);
    button->Press(2);
    EXPECT_TRUE(button->pressed);
    button->hovered = false;
    // The pointer is no longer over the button when it is released, so the press ends without a
    // click.
    button->Release(2);
    EXPECT_FALSE(button->pressed);
    EXPECT_EQ(listener.events, std::vector<std::string>{"down 326 2"}) << "released away: no click";

    button->hovered = true;
    button->Press(1);
    button->Release(1);
    // A second release with nothing pressed adds no event.
    button->Release(1);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"down 326 2", "down 326 1", "click 326 1"}));
}

TEST_F(QstFieldButtonTest, AlphaFadesAtDtAndTheRestAtThreeTimesDt)
{
    auto button = Make();
    // Hiding with a false second argument fades instead: one Update of 0.25 lowers alpha from 1 to
    // 0.75.
    button->SetShown(false, false);
    button->Update(0.25f);
    EXPECT_FLOAT_EQ(button->alpha, 0.75f);
    button->SetShown(true, false);
    button->hovered = true;
    button->Update(0.1f);
    // Shown again, alpha rises by dt (0.75 + 0.1 = 0.85), while hover rises three times as fast (3
    // x 0.1 = 0.3). Press stays at 0 because the button is not pressed.
    EXPECT_FLOAT_EQ(button->alpha, 0.85f);
    EXPECT_FLOAT_EQ(button->hover, 0.3f);
    EXPECT_EQ(button->press, 0.0f);
    button->pressed = true;
    button->Update(0.1f);
    EXPECT_FLOAT_EQ(button->press, 0.3f);
    // After one more step of 0.1, one large step clamps alpha, hover and press at 1.
    button->Update(1.0f);
    EXPECT_EQ(button->alpha, 1.0f);
    EXPECT_EQ(button->hover, 1.0f);
    EXPECT_EQ(button->press, 1.0f);
}

TEST_F(QstFieldButtonTest, AChargingButtonFillsFromTheLeftAndIsReadyOnlyWhenFull)
{
    auto button = Make();
    // The default Make button starts fully charged, so setting a charge time must restart the
    // charge, as the 0.5 below shows.
    button->chargeTime = 120.0f;
    for (int i = 0; i < 60; ++i)
        button->Update(1.0f);
    // Sixty one-second updates against 120 seconds give 60 / 120 = 0.5.
    EXPECT_FLOAT_EQ(button->charge, 0.5f);
    EXPECT_EQ(button->readyFade, 0.0f) << "the caption is gone while charging";
    button->hovered = true;
    // A button that is not fully charged refuses the press even while hovered.
    button->Press(1);
    EXPECT_FALSE(button->pressed);

    // The inactive picture is 9 wide: trunc(4.5) columns are drawn.
    auto canvas = Canvas(60, 60);
    Graphics g(canvas.get());
    g.SetColorizeImages(true);
    g.SetColor(Color::White);
    // With hover at 0 the active picture is not drawn over the partly drawn inactive one.
    button->hover = 0.0f;
    button->Draw(&g);
    for (int column = 0; column < 9; ++column)
        EXPECT_EQ(canvas->GetPixel(14 + column, 24), column < 4 ? 0xFF0000FFu : 0xFF804020u) << column;

    // Hidden, it does not charge.
    button->SetShown(false, true);
    button->Update(10.0f);
    EXPECT_FLOAT_EQ(button->charge, 0.5f);
    button->SetShown(true, true);
    for (int i = 0; i < 59; ++i)
        button->Update(1.0f);
    EXPECT_EQ(button->readyFade, 0.0f);
    // Setting the elapsed charge to 119.95 means the next step of 0.1 passes 120, so charge clamps
    // at 1 and readyFade starts at 0 + 3 x 0.1.
    button->chargedTime = 119.95f;
    button->Update(0.1f);
    EXPECT_EQ(button->charge, 1.0f);
    EXPECT_FLOAT_EQ(button->readyFade, 0.3f) << "the caption fades in at 3 x dt once full";
    button->Press(1);
    EXPECT_TRUE(button->pressed);
}

TEST_F(QstFieldButtonTest, AChargeTimeThatIsNoPositiveNumberMeansNoCharging)
{
    // Zero, a negative number, NaN and infinity are each treated as no charge time.
    for (const float seconds :
         {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        auto button = Make();
        button->chargeTime = seconds;
        button->Update(1.0f);
        EXPECT_EQ(button->charge, 1.0f) << seconds;
        EXPECT_EQ(button->readyFade, 1.0f) << seconds;
        button->Press(1);
        EXPECT_TRUE(button->pressed) << seconds;
    }
}

TEST_F(QstFieldButtonTest, HoverAndPressShowTheActiveAndDownPictures)
{
    auto button = Make();
    auto canvas = Canvas(60, 60);
    Graphics g(canvas.get());
    g.SetColorizeImages(true);
    g.SetColor(Color::White);
    button->hover = 1.0f;
    button->Draw(&g);
    // (14, 23) lies in both the inactive and the active picture, so hover 1 shows the active
    // picture's colour there.
    EXPECT_EQ(canvas->GetPixel(14, 23), 0xFF00FF00u) << "active over the inactive place";
    // (13, 30) lies only in the down picture (y 28 to 33); the plate ends at y 29.
    EXPECT_EQ(canvas->GetPixel(13, 30), 0xFF000000u) << "no down picture yet";
    button->press = 1.0f;
    button->Draw(&g);
    EXPECT_EQ(canvas->GetPixel(13, 30), 0xFFFF0000u);

    // Alpha 0 draws nothing at all.
    auto empty = Canvas(60, 60);
    Graphics h(empty.get());
    button->alpha = 0.0f;
    button->Draw(&h);
    // (20, 25) lies inside the plate, so alpha 0 suppresses even the plate.
    EXPECT_EQ(empty->GetPixel(20, 25), 0xFF000000u);
}

} // namespace
