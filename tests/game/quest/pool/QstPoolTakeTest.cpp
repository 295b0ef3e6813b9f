// Taking an item from the inventory into the hand, the picture that follows
// the mouse, dropping it back and ending a drag.
#include "tests/game/quest/pool/PoolTestSupport.h"

#include "game/app/GlobalResources.h"
#include "game/quest/items/QstItemImage.h"
#include "game/quest/layers/QstLayer.h"
#include "game/quest/layers/QstLayerData.h"
#include "game/quest/pool/QstPoolExtBoard.h"
#include "game/quest/pool/QstPoolItemDrag.h"
#include "game/quest/pool/QstPoolPlace.h"
#include "game/quest/pool/QstPoolWidget.h"
#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"
#include "graphics/types/Color.h"
#include "graphics/types/Transform.h"

#include <algorithm>

namespace {

using namespace QuestTest;

// Tests of taking the key from the bar into the hand. The fixture sets PickUpAnswer as the pool's
// pick-up call, adds the key visibly, lays out and raises the bar, so a MouseDown on the key's
// slot asks the call and, on yes, starts a drag, tells the fixture's tutorial and puts a
// QstPoolItemDrag on the widget's overlay. The drag fades by UpdateItems and is drawn on the
// manager's mouse under the item cursor; EndDrag empties the hand, and only an end without a drop
// adds the tutorial's back step.
struct PickUpAnswer {
    bool Ask(Tandry::QstItem* item, const std::string& state)
    {
        asked.push_back(item->reference + " " + state);
        return answer;
    }
    bool answer = true;
    std::vector<std::string> asked;
};

class QstPoolTakeTest : public PoolFixture {
protected:
    void SetUp() override
    {
        PoolFixture::SetUp();
        if (HasFatalFailure())
            return;
        key = Item("lamphouse", "key");
        // pickUp is a fixture member, so the object the call is bound to lasts as long as the
        // pool.
        pool->SetPickUpCall(Tandry::BoundCall<bool(Tandry::QstItem*, const std::string&)>(&pickUp, &PickUpAnswer::Ask));
        pool->AddItem(key, "pool", "", nullptr, true, nullptr, nullptr);
        pool->SetLayout();
        ShowBar();
    }
    // A click on the centre of the first slot, in the bar's coordinates.
    void ClickFirstSlot()
    {
        const Tandry::FloatRect& rect = Slot(0).current;
        // The centre of the slot's current rectangle, which ShowBar has raised.
        pool->MouseDown(static_cast<int>(rect.x + rect.width * 0.5f), static_cast<int>(rect.y + rect.height * 0.5f), 0, 1);
    }

    Tandry::QstItem* key = nullptr;
    PickUpAnswer pickUp;
};

TEST_F(QstPoolTakeTest, AVetoFromThePickUpCallLeavesTheHandEmptyAndTheTutorialUntouched)
{
    pickUp.answer = false;
    ClickFirstSlot();
    // The call gets the item's reference and its state; a false answer stops the take before the
    // tutorial hears of it.
    EXPECT_EQ(pickUp.asked, std::vector<std::string>{"lamphouse:key pool"});
    EXPECT_EQ(pool->GetDraggedItem(), nullptr);
    EXPECT_TRUE(tutorial.calls.empty());
}

TEST_F(QstPoolTakeTest, ATakeTellsTheTutorialAndASecondClickDropsItBackTakingNothing)
{
    Tandry::QstPoolWidget widget(pool.get());
    Tandry::QstPoolExtBoard* overlay = widget.GetOverlay();
    ClickFirstSlot();
    EXPECT_EQ(tutorial.calls, std::vector<std::string>{"taken lamphouse:key pool"});
    ASSERT_EQ(pool->GetDraggedItem(), key);
    ASSERT_EQ(overlay->GetItems().size(), 1u);
    auto* drag = dynamic_cast<Tandry::QstPoolItemDrag*>(overlay->GetItems()[0]);
    ASSERT_NE(drag, nullptr);

    overlay->UpdateItems(0.1f);
    // 0.1 s at 3 per second is 0.3.
    EXPECT_FLOAT_EQ(drag->alpha, 0.3f) << "fades in at 3 per second";
    // The second click lands on the key's slot again.
    ClickFirstSlot();
    EXPECT_EQ(pool->GetDraggedItem(), nullptr);
    EXPECT_EQ(tutorial.calls.size(), 1u) << "nothing taken";
    EXPECT_TRUE(drag->released);
    // Fading out starts from 0.3, not from 1: 0.05 s takes it to 0.15.
    overlay->UpdateItems(0.05f);
    EXPECT_FLOAT_EQ(drag->alpha, 0.15f) << "fades out from where it was";
    // 0.04 s more leaves 0.03, still on the overlay; 0.02 s more takes it past zero and it goes.
    overlay->UpdateItems(0.04f);
    ASSERT_EQ(overlay->GetItems().size(), 1u);
    overlay->UpdateItems(0.02f);
    EXPECT_TRUE(overlay->GetItems().empty()) << "gone once faded out";

    // A take needs a visible place under the point.
    pool->MouseDown(10, 40, 0, 1);
    EXPECT_EQ(pool->GetDraggedItem(), nullptr);
}

// The carried item acts at the pointer's point, so that is where its
// picture lies: a key hung beside the pointer was aimed with the arrow while
// the player watched the key.
TEST_F(QstPoolTakeTest, TheDragPictureIsScaledToSixtyPixelsAndCentredOnThePointerUnderTheItemCursor)
{
    Tandry::QstPoolWidget widget(pool.get());
    ClickFirstSlot();
    auto* drag = dynamic_cast<Tandry::QstPoolItemDrag*>(widget.GetOverlay()->GetItems().at(0));
    ASSERT_NE(drag, nullptr);
    const float w = drag->image->width;
    const float h = drag->image->height;
    ASSERT_EQ(w, 72.0f) << "the sample's key picture";
    // The picture's larger side is fitted to 60 pixels and never enlarged; for the 72-wide key
    // that is at most 60 / 72 ≈ 0.83.
    EXPECT_FLOAT_EQ(drag->scale, std::min({60.0f / w, 60.0f / h, 1.0f}));
    // 0.4 s at 3 per second saturates the alpha at 1.
    for (int i = 0; i < 40; ++i)
        widget.GetOverlay()->UpdateItems(0.01f);
    ASSERT_EQ(drag->alpha, 1.0f);

    // The overlay places the picture at the manager's mouse when it draws.
    Manager().mouseX = 300;
    Manager().mouseY = 200;
    Tandry::MemoryImage drawn;
    drawn.Create(1024, 768);
    Tandry::Graphics g(&drawn);
    widget.GetOverlay()->Draw(&g);

    // The same picture placed by hand: centred at the mouse, each layer
    // scaled about its own centre, then the cursor at (x - 1, y - 3).
    Tandry::MemoryImage expected;
    expected.Create(1024, 768);
    Tandry::Graphics reference(&expected);
    reference.SetColorizeImages(true);
    reference.SetColor(Tandry::Color::White);
    ASSERT_FALSE(drag->image->copies.empty());
    // Each layer is scaled, then moved to its own centre within a picture whose top left is half a
    // picture up and left of the mouse.
    for (Tandry::QstLayer* copy : drag->image->copies) {
        Tandry::Transform placement;
        placement.Scale(drag->scale, drag->scale);
        placement.Translate(300.0f - w * 0.5f + copy->x + copy->data->width * 0.5f,
                            200.0f - h * 0.5f + copy->y + copy->data->height * 0.5f);
        copy->DrawLayer(&reference, placement, nullptr);
    }
    EXPECT_GT(expected.GetPixel(300, 200) >> 24, 0u) << "the key's picture covers the pointer's point";
    ASSERT_NE(Tandry::IMAGE_CURSOR_ITEM, nullptr);
    reference.SetColorizeImages(false);
    // The cursor goes on top, uncoloured, at (299, 197), one left of and three above the pointer.
    reference.DrawImageF(Tandry::IMAGE_CURSOR_ITEM, 299.0f, 197.0f);
    const uint32_t* got = drawn.GetBits();
    const uint32_t* want = expected.GetBits();
    // The whole frame must match the hand-placed one pixel for pixel.
    EXPECT_TRUE(std::equal(got, got + 1024 * 768, want));
    // 70 pixels right of and below the pointer, beyond the reach of a picture at most 60 wide
    // centred on it.
    EXPECT_EQ(drawn.GetPixel(370, 270), 0u) << "nothing hangs below and right of the pointer";
}

TEST_F(QstPoolTakeTest, TheItemCursorFadesWithTheDraggedPicture)
{
    Tandry::QstPoolWidget widget(pool.get());
    ClickFirstSlot();
    auto* drag = dynamic_cast<Tandry::QstPoolItemDrag*>(widget.GetOverlay()->GetItems().at(0));
    ASSERT_NE(drag, nullptr);
    Tandry::Image* cursor = Tandry::IMAGE_CURSOR_ITEM;
    ASSERT_NE(cursor, nullptr);
    Manager().mouseX = 300;
    Manager().mouseY = 200;
    // Where the mark lies: one left of and three above the mouse.
    const Tandry::Rect mark(299, 197, cursor->mWidth, cursor->mHeight);

    for (const float alpha : {0.25f, 0.5f, 1.0f}) {
        SCOPED_TRACE(alpha);
        drag->alpha = alpha;
        Tandry::MemoryImage drawn;
        Tandry::MemoryImage expected;
        for (Tandry::MemoryImage* screen : {&drawn, &expected})
            screen->Create(1024, 768);
        {
            Tandry::Graphics overlayPass(&drawn);
            widget.GetOverlay()->Draw(&overlayPass);
        }
        // The key under the pointer, then the mark over it, both drawn
        // under white at the drag's alpha.
        Tandry::Graphics markPass(&expected);
        markPass.SetColorizeImages(true);
        // The colour's alpha is truncated, 0.25 giving 63.
        markPass.SetColor(Tandry::Color(255, 255, 255, static_cast<int>(alpha * 255.0f)));
        drag->image->Draw(&markPass, 300.0f - drag->image->width * 0.5f, 200.0f - drag->image->height * 0.5f,
                          drag->scale);
        markPass.DrawImageF(cursor, static_cast<float>(mark.x), static_cast<float>(mark.y));

        bool anyMark = false;
        // Only the cursor's rectangle is compared, and at least one pixel there must be drawn, so
        // a blank pair of frames cannot pass.
        for (int y = mark.y; y < mark.y + mark.height; ++y)
            for (int x = mark.x; x < mark.x + mark.width; ++x) {
                ASSERT_EQ(drawn.GetPixel(x, y), expected.GetPixel(x, y)) << x << "," << y;
                anyMark = anyMark || expected.GetPixel(x, y) != 0u;
            }
        EXPECT_TRUE(anyMark);
    }
}

TEST_F(QstPoolTakeTest, ADragEndedWithoutADropStepsTheTutorialBackAndOneDroppedDoesNot)
{
    // Each pass takes the key again, which works because EndDrag emptied the hand the pass before.
    for (const bool dropped : {true, false}) {
        tutorial.calls.clear();
        ClickFirstSlot();
        ASSERT_EQ(pool->GetDraggedItem(), key);
        pool->EndDrag(dropped);
        EXPECT_EQ(pool->GetDraggedItem(), nullptr);
        const std::vector<std::string> expected =
            dropped ? std::vector<std::string>{"taken lamphouse:key pool"}
                    : std::vector<std::string>{"taken lamphouse:key pool", "back"};
        EXPECT_EQ(tutorial.calls, expected) << dropped;
    }
}

} // namespace
