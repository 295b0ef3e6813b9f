// The inventory pool on a fixture layout: its geometry, the magnified row,
// sliding, highlights, removal and compaction, hits and the saved form.
#include "tests/game/quest/pool/PoolTestSupport.h"

#include "game/quest/items/QstItemImage.h"
#include "game/quest/pool/QstPoolPlace.h"
#include "platform/debug/DebugOutput.h"

#include <cmath>

namespace {

using namespace QuestTest;
using Tandry::QstPoolData;
using Tandry::QstPoolSlot;

using QstPoolDataTest = PoolFixture;

// Tests of QstPoolData on the fixture layout, each laying the pool out with SetLayout, filling it
// with Put or AddItem, stepping time with Updates and reading slot rectangles, scales, the hide
// phase and the scroll back through getters. Mouse, MouseAway, ShowBar and HoverSlot move the
// pointer, and the order of SetLayout against filling matters, as the magnification cases show.
// FitItemScale and the Save and Load text are checked apart from any layout.
TEST_F(QstPoolDataTest, TheLayoutGivesFiveSlotsTheGapAndTheStripAndSevenFarSlotsFillFiveFull)
{
    pool->SetLayout();
    ASSERT_EQ(pool->GetSlots().size(), 5u);
    for (const QstPoolSlot& slot : pool->GetSlots()) {
        EXPECT_EQ(slot.layoutWidth, kSlot);
        EXPECT_EQ(slot.layoutHeight, kSlot);
        EXPECT_EQ(slot.place, nullptr);
    }
    EXPECT_EQ(pool->GetOriginX(), kBarX);
    EXPECT_EQ(pool->GetOriginY(), kBarY);
    EXPECT_EQ(pool->GetGap(), kGap);
    EXPECT_EQ(pool->GetStripWidth(), kStrip);
    // Seven far-scaled slots span the width of five full ones, so the far scale is (5 × (kSlot +
    // kGap) / 7 − kGap) / kSlot; with the 60-pixel slots and 20-pixel gaps of the slot-hit test
    // that is (400 / 7 − 20) / 60 ≈ 0.619.
    EXPECT_FLOAT_EQ(7.0f * (kSlot * pool->GetFarScale() + kGap), 5.0f * (kSlot + kGap));
    // The near scale lies halfway between the far scale and 1, about 0.81 for a far scale of
    // 0.619.
    EXPECT_FLOAT_EQ(pool->GetNearScale(), 1.0f - (1.0f - pool->GetFarScale()) * 0.5f);
}

TEST_F(QstPoolDataTest, OnlyAPoolLaidOutWithEightSlotsOrMoreMagnifiesAroundTheHoveredSlot)
{
    struct Case {
        size_t items;
        bool layoutAfterFilling;
        bool magnifies;
    };
    // Magnification follows the slot count at the last SetLayout: eight items laid out after
    // filling magnify, but eight put into a pool laid out while empty do not.
    for (const Case c : {Case{5, true, false}, Case{6, true, false}, Case{7, true, false}, Case{8, true, true},
                         Case{8, false, false}, Case{10, true, true}}) {
        SCOPED_TRACE(::testing::Message() << c.items << " items, layout after filling " << c.layoutAfterFilling);
        // A fresh pool for each case, so no layout or hover carries over from the case before.
        pool = std::make_unique<QstPoolData>();
        pool->SetLayoutData(layout.get());
        pool->SetLayout();
        Updates(1);
        Put(Items(c.items));
        if (c.layoutAfterFilling)
            pool->SetLayout();
        ShowBar();
        HoverSlot(3, 300);
        const float far = c.magnifies ? pool->GetFarScale() : 1.0f;
        const float near = c.magnifies ? pool->GetNearScale() : 1.0f;
        for (size_t index = 0; index < pool->GetSlots().size(); ++index) {
            // The hovered slot is at full size, its two neighbours at the near scale and the rest
            // at the far scale; without magnification every slot stays at 1.
            const float expected = index == 3 ? 1.0f : (index == 2 || index == 4) ? near : far;
            EXPECT_FLOAT_EQ(Slot(index).currentScale, expected) << index;
            EXPECT_FLOAT_EQ(Slot(index).current.width, kSlot * expected) << index;
        }
        if (c.magnifies) {
            EXPECT_LT(far, near);
            EXPECT_LT(near, 1.0f);
        }
    }
}

TEST_F(QstPoolDataTest, TheBarStartsHiddenRisesUnderTheMouseAndStartsDownThreeSecondsAfterItLeaves)
{
    pool->SetLayout();
    // A new pool starts fully hidden, slid down by 100.
    EXPECT_EQ(pool->GetHidePhase(), 1.0f);
    EXPECT_FLOAT_EQ(pool->GetSlide(), 100.0f);
    Updates(50);
    EXPECT_EQ(pool->GetHidePhase(), 1.0f) << "stays down without the mouse";

    // The hidden bar shows its top ten rows. The slide turns from down to
    // up in four updates of 0.3.
    Mouse(590.0f, 105.0f);
    ASSERT_TRUE(pool->IsMouseOver());
    Updates(3);
    EXPECT_EQ(pool->GetHidePhase(), 1.0f);
    Updates(1);
    EXPECT_LT(pool->GetHidePhase(), 1.0f);
    ShowBar();

    MouseAway();
    // Each update is 0.01 s, as the messages count it, so 290 updates fall short of the
    // three-second hold and 310 pass it.
    Updates(290);
    EXPECT_EQ(pool->GetHidePhase(), 0.0f) << "2.9 s after leaving";
    Updates(20);
    EXPECT_GT(pool->GetHidePhase(), 0.0f) << "3.1 s after leaving";
    // Two more seconds finish the slide down.
    Updates(200);
    EXPECT_EQ(pool->GetHidePhase(), 1.0f);
}

TEST_F(QstPoolDataTest, AHighlightKeepsTheBarUpForThreeSecondsAndCentresItsSlot)
{
    const std::vector<Tandry::QstItem*> items = Items(12);
    Put(items);
    pool->SetLayout();
    // A second with no mouse leaves the bar down before the highlight.
    Updates(100);
    pool->Highlight(items[6]);
    EXPECT_EQ(pool->GetHighlightedItem(), items[6]);
    // After 2.5 s of highlight the bar is fully up.
    Updates(250);
    EXPECT_EQ(pool->GetHidePhase(), 0.0f);
    // No slot is hovered: every one is at the far scale.
    const float width = kSlot * pool->GetFarScale();
    // The scroll that puts slot 6's centre in the middle of the strip: its left edge is six far
    // widths plus six gaps in, then half a slot, less half the strip.
    const float centred = 6.0f * (width + kGap) + width * 0.5f - kStrip * 0.5f;
    ASSERT_GT(centred, 0.0f);
    // The upper bound is the whole row's length less the strip, the largest scroll, so the
    // expected value is not a clamped one.
    ASSERT_LT(centred, 12.0f * width + 11.0f * kGap - kStrip) << "not at the clamp";
    EXPECT_NEAR(pool->GetScroll(), centred, 0.01f);
    const Tandry::FloatRect& slot = Slot(6).current;
    // Centred on a strip's width measured from the first slot's edge, where the row starts.
    EXPECT_NEAR(slot.x + slot.width * 0.5f, 20.0f + kStrip * 0.5f, 0.01f);

    // 0.6 s more makes 3.1 s since the highlight: it has ended and the bar has begun to go down.
    Updates(60);
    EXPECT_EQ(pool->GetHighlightedItem(), nullptr) << "over after 3 s";
    EXPECT_GT(pool->GetHidePhase(), 0.0f);
}

TEST_F(QstPoolDataTest, AHighlightOfAnItemNotInThePoolChangesNothing)
{
    Put(Items(2));
    pool->SetLayout();
    // Neither an item the pool lacks nor null starts a highlight.
    pool->Highlight(Item("millrace", "gate"));
    pool->Highlight(nullptr);
    EXPECT_EQ(pool->GetHighlightedItem(), nullptr);
    EXPECT_EQ(pool->GetHighlightTime(), 0.0f);
    // A second later nothing has raised the bar or scrolled it.
    Updates(100);
    EXPECT_EQ(pool->GetHidePhase(), 1.0f);
    EXPECT_EQ(pool->GetScroll(), 0.0f);
}

TEST_F(QstPoolDataTest, ARemovalLeavesAGapWhileTheBarShowsAndTheGapClosesOnceItIsDown)
{
    const std::vector<Tandry::QstItem*> items = Items(7);
    Put(items);
    pool->SetLayout();
    ShowBar();
    // While the bar shows, a removal empties the slot's place but keeps the slot, so the others do
    // not shift under the pointer.
    pool->RemoveItem(items[1]);
    pool->RemoveItem(items[4]);
    Updates(100);
    EXPECT_EQ(Slot(1).place, nullptr);
    EXPECT_EQ(Slot(4).place, nullptr);
    EXPECT_EQ(Slot(2).place->item, items[2]);
    ASSERT_EQ(pool->GetSlots().size(), 7u);
    EXPECT_FALSE(pool->HasItem(items[1]));

    // Once the hide phase reaches 1 the empty slots are dropped, leaving five in the old order.
    MouseAway();
    Updates(400);
    ASSERT_EQ(pool->GetHidePhase(), 1.0f);
    ASSERT_EQ(pool->GetSlots().size(), 5u);
    const std::vector<Tandry::QstItem*> kept = {items[0], items[2], items[3], items[5], items[6]};
    for (size_t index = 0; index < kept.size(); ++index)
        EXPECT_EQ(Slot(index).place->item, kept[index]) << index;
}

TEST_F(QstPoolDataTest, TheBarHitsWhereItsAlphaIsAtLeast0x15AndAtTheSlide)
{
    pool->SetLayout();
    // The hidden bar's slide, 100 at the start.
    const int slide = static_cast<int>(pool->GetSlide());
    // Hits follow the bar picture's alpha: at x 0 it is 0x14, below the threshold, and at x 1 it
    // is 0x15.
    EXPECT_FALSE(pool->HitTest(0, slide)) << "alpha 0x14";
    EXPECT_TRUE(pool->HitTest(1, slide)) << "alpha 0x15";
    // The picture is tested at its slid place, so a row above the slide misses.
    EXPECT_FALSE(pool->HitTest(300, slide - 1)) << "above the slid bar";
    EXPECT_TRUE(pool->HitTest(300, 109));
    EXPECT_TRUE(pool->HitTest(280, -16 + 29)) << "the low arrow does not slide";
    EXPECT_TRUE(pool->HitTest(5, 104 + 5)) << "nor the lower line";
    EXPECT_FALSE(pool->HitTest(600, 109));
    ShowBar();
    // Raised, the bar's top row hits.
    EXPECT_TRUE(pool->HitTest(300, 0));
}

TEST_F(QstPoolDataTest, ASlotTakesItsOwnHalfOfEachGapInsideTheStrip)
{
    pool->SetLayout();
    ShowBar();
    // Slots at x 20, 100, 180, ... 60 wide, y 16 to 76.
    struct Case {
        float x;
        float y;
        int slot;
    };
    // Each slot widens by half a gap on each side, so x 89.9 is still slot 0 and x 90 is slot 1;
    // it does not widen upward, so y 15 misses, and x 10 and x 400 fall in a half gap but outside
    // the strip.
    for (const Case c : {Case{20, 16, 0}, Case{79.9f, 75.9f, 0}, Case{89.9f, 40, 0}, Case{90, 40, 1},
                         Case{10, 40, -1}, Case{100, 15, -1}, Case{89.9f, 15, -1}, Case{340, 40, 4},
                         Case{399.9f, 40, 4}, Case{400, 40, -1}}) {
        const QstPoolSlot* found = pool->SlotAt(c.x, c.y);
        // The slot's index is its distance from the start of the slot array.
        const int index = found != nullptr ? static_cast<int>(found - pool->GetSlots().data()) : -1;
        EXPECT_EQ(index, c.slot) << c.x << "," << c.y;
    }
}

TEST_F(QstPoolDataTest, AnItemKeepsATenPixelMarginIsNeverEnlargedAndANothingWidePictureTakesTheSlotScale)
{
    Tandry::QstItem item(nullptr, "probe");
    Tandry::QstPoolPlace place(pool.get());
    place.image = new Tandry::QstItemImage(&item, "");
    struct Case {
        float width;
        float height;
        float slotWidth;
        float slotHeight;
        float slotScale;
        float expected;
    };
    // The rule the cases hold: slotScale × min(1, (slotWidth − 20) / width, (slotHeight − 20) /
    // height), leaving out a side of zero; 100 by 50 in an 80 by 40 slot gives min(1, 0.6, 0.4) =
    // 0.4.
    for (const Case c : {Case{120, 60, 80, 80, 1.0f, 0.5f}, Case{60, 120, 80, 80, 0.5f, 0.25f},
                         Case{30, 30, 80, 80, 1.0f, 1.0f}, Case{60, 60, 80, 80, 0.7f, 0.7f},
                         Case{0, 50, 80, 80, 0.7f, 0.7f}, Case{50, 0, 80, 80, 0.6f, 0.6f},
                         Case{100, 50, 80, 40, 1.0f, 0.4f}}) {
        place.image->width = c.width;
        place.image->height = c.height;
        QstPoolData::FitItemScale(place, c.slotScale, c.slotWidth, c.slotHeight);
        EXPECT_FLOAT_EQ(place.drawScale, c.expected) << c.width << "x" << c.height;
    }
}

TEST_F(QstPoolDataTest, TheSavedFormListsThePlacesAndLoadsBackToTheSameText)
{
    // An empty pool saves to the empty text, and loading it adds no slots.
    EXPECT_EQ(pool->Save(), "");
    pool->Load("");
    EXPECT_TRUE(pool->GetSlots().empty()) << "the empty text changes nothing";

    Tandry::QstItem* key = Item("lamphouse", "key");
    pool->AddItem(key, "pool", "", nullptr, true, nullptr, nullptr);
    const std::string saved = pool->Save();
    // One PoolPlace per held item, with its reference and its state.
    EXPECT_EQ(saved, "<Pool>\n    <PoolPlace item=\"lamphouse:key\" item_state=\"pool\" />\n</Pool>\n");

    QstPoolData fresh;
    // Loading the saved text into a new pool saves back to the same text; the place comes back
    // visible with its tooltip taken from the item.
    fresh.Load(saved);
    EXPECT_EQ(fresh.Save(), saved);
    ASSERT_TRUE(fresh.HasItem(key));
    EXPECT_TRUE(fresh.FindSlot(key)->place->visible);
    EXPECT_EQ(fresh.FindSlot(key)->place->tooltip, L"Grandfather's door key");
}

TEST_F(QstPoolDataTest, APlaceNamingNoItemIsDroppedWithOneDebugLineAndTheRestLoads)
{
    std::vector<std::string> lines;
    // The sink captures this local vector by reference, so it is cleared right after the load.
    Platform::SetDebugSink([&lines](const std::string& text) { lines.push_back(text); });
    pool->Load("<Pool><PoolPlace item=\"lamphouse:nothing\" item_state=\"pool\"/>"
               "<PoolPlace item=\"lamphouse:key\" item_state=\"pool\"/></Pool>");
    Platform::SetDebugSink({});
    // The unknown item costs exactly one debug line, naming it, and the key after it still loads.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("lamphouse:nothing"), std::string::npos) << lines[0];
    ASSERT_EQ(pool->GetSlots().size(), 1u);
    EXPECT_EQ(pool->GetSlots()[0].place->item, Item("lamphouse", "key"));
    EXPECT_EQ(pool->Save(), "<Pool>\n    <PoolPlace item=\"lamphouse:key\" item_state=\"pool\" />\n</Pool>\n");
}

TEST_F(QstPoolDataTest, AnAddWithItselfAsDestinationChangesOnlyStateAndPictureAndOneOutsideThePoolAddsAnEmptySlot)
{
    Tandry::QstItem* key = Item("lamphouse", "key");
    pool->SetLayout();
    pool->AddItem(key, "pool", "", nullptr, true, nullptr, nullptr);
    const Tandry::QstPoolPlace* place = pool->FindSlot(key)->place;
    // With the item itself as destination, the existing place keeps its slot and only its state,
    // on both picture and item, changes.
    pool->AddItem(key, "normal", "", key, true, nullptr, nullptr);
    EXPECT_EQ(pool->FindSlot(key)->place, place);
    EXPECT_EQ(place->image->state->name, "normal");
    EXPECT_EQ(key->currentState->name, "normal");
    // The one item still sits in the five laid-out slots.
    EXPECT_EQ(pool->GetSlots().size(), 5u);

    // Every slot taken, then a destination the pool does not hold.
    Put(Items(5));
    const size_t before = pool->GetSlots().size();
    Tandry::QstItem* gate = Item("millrace", "gate");
    ASSERT_FALSE(pool->HasItem(gate));
    // With every slot full, a destination the pool does not hold adds one slot with no place, and
    // the item's state still changes.
    pool->AddItem(gate, "open", "", gate, true, nullptr, nullptr);
    ASSERT_EQ(pool->GetSlots().size(), before + 1);
    EXPECT_EQ(pool->GetSlots().back().place, nullptr);
    EXPECT_FALSE(pool->HasItem(gate));
    EXPECT_EQ(gate->currentState->name, "open");
}

} // namespace
