// Items flying into the bar: the eased path and its timing, the arrival's
// group and place, and what happens when the place, the pool or the overlay
// goes while a picture is on its way or in the hand.
#include "tests/game/quest/pool/PoolTestSupport.h"

#include "game/quest/pool/FlyToPoolListener.h"
#include "game/quest/pool/QstFlyPath.h"
#include "game/quest/pool/QstPoolExtBoard.h"
#include "game/quest/pool/QstPoolItemFly.h"
#include "game/quest/pool/QstPoolPlace.h"
#include "game/quest/pool/QstPoolWidget.h"
#include "tests/game/quest/actions/TestActionKinds.h"

#include <cmath>
#include <numbers>

namespace {

using namespace QuestTest;

// Tests of the flight of a picture into the bar. QstFlyPath alone: Start fixes a duration from the
// distance and Update moves an eased point, calling the listener's OnArrive once. In the fixture,
// AddItem with the false flag hands a QstPoolItemFly to the newest picture receiver, a widget's
// overlay or one added by AddPictureReceiver; the place stays invisible until UpdateItems lands
// the flight, and then the arrival group's actions start. Losing the widget, the place or the pool
// mid-flight is checked for what the arrival still does.
struct ArrivalCounter : Tandry::FlyToPoolListener {
    void OnStart() override { ++starts; }
    void OnArrive() override { ++arrivals; }
    int starts = 0;
    int arrivals = 0;
};

TEST(QstFlyPathTest, ThreeHundredPixelsArriveOnTheUpdateTheFloatSumReachesPointSix)
{
    ArrivalCounter listener;
    Tandry::QstFlyPath path;
    const float from[2] = {10.0f, 500.0f};
    const float to[2] = {190.0f, 260.0f};
    path.Start(&listener, from, to);
    EXPECT_EQ(listener.starts, 1);
    // The distance is 300 (180 across, 240 down), and 300 / 500 gives 0.6 s, so the path moves 500
    // pixels per second.
    EXPECT_FLOAT_EQ(path.duration, 0.6f);
    // The reference: the same float sum of 0.01 s steps.
    int expectedUpdates = 0;
    // A float sum of 0.01 steps does not reach 0.6 exactly, so the expected count is found by the
    // same sum rather than taken as 60.
    for (float sum = 0.0f; sum < 300.0f / 500.0f; sum += 0.01f)
        ++expectedUpdates;
    for (int update = 1; update < expectedUpdates; ++update) {
        path.Update(0.01f);
        ASSERT_FALSE(path.arrived) << update;
    }
    path.Update(0.01f);
    EXPECT_TRUE(path.arrived);
    EXPECT_FALSE(path.running);
    EXPECT_EQ(listener.arrivals, 1);
    // On arrival the point is exactly the end point.
    EXPECT_EQ(path.current[0], 190.0f);
    EXPECT_EQ(path.current[1], 260.0f);
    // A further update does not arrive again.
    path.Update(0.01f);
    EXPECT_EQ(listener.arrivals, 1) << "once";
}

TEST(QstFlyPathTest, HalfWayTheSidewaysPartIsEasedTwiceAndTheDropOnce)
{
    Tandry::QstFlyPath path;
    const float from[2] = {40.0f, 30.0f};
    const float to[2] = {440.0f, 330.0f};
    path.Start(nullptr, from, to);
    path.Update(path.duration * 0.5f);
    // At half time the sideways offset is sin(π/4) × 400 ≈ 282.8 while the drop is a plain half,
    // 150.
    EXPECT_NEAR(path.current[0], 40.0f + std::sin(std::numbers::pi / 4.0) * 400.0, 1e-3);
    EXPECT_NEAR(path.current[1], 30.0f + 0.5 * 300.0, 1e-3);
    EXPECT_FALSE(path.arrived);
}

TEST(QstFlyPathTest, AFlightOfLengthZeroArrivesOnItsFirstUpdate)
{
    ArrivalCounter listener;
    Tandry::QstFlyPath path;
    const float point[2] = {5.0f, 6.0f};
    path.Start(&listener, point, point);
    // A zero distance gives a zero duration, and Start does not arrive by itself; the first Update
    // does.
    EXPECT_EQ(path.duration, 0.0f);
    EXPECT_EQ(listener.arrivals, 0);
    path.Update(0.01f);
    EXPECT_EQ(listener.arrivals, 1);
}

class QstPoolFlightTest : public PoolFixture {
protected:
    void SetUp() override
    {
        PoolFixture::SetUp();
        // If the base SetUp failed fatally, the rest would work on a pool that was not built.
        if (HasFatalFailure())
            return;
        key = Item("lamphouse", "key");
        pool->SetLayout();
        // The log is cleared before and after so each test sees only the groups it started.
        ActionLog::Get().started.clear();
    }
    void TearDown() override
    {
        ActionLog::Get().started.clear();
        PoolFixture::TearDown();
    }
    void FlyKey(const std::string& action = "")
    {
        // The false flag, unlike the true one the other tests pass, sends the item by flight.
        pool->AddItem(key, "pool", action, nullptr, false, nullptr, nullptr);
    }
    const Tandry::QstPoolPlace* KeyPlace() { return pool->FindSlot(key)->place; }

    Tandry::QstItem* key = nullptr;
    TestKindsInstalled kinds;
};

TEST_F(QstPoolFlightTest, TheFlightBringsAnInvisiblePlaceThatShowsOnArrivalAfterItsOwnerlessGroup)
{
    scene->AddActionsGroup(new TestActionData("key_arrived"));
    Tandry::QstPoolWidget widget(pool.get());
    Tandry::QstPoolExtBoard* overlay = widget.GetOverlay();
    FlyKey("key_arrived");
    ASSERT_TRUE(pool->HasItem(key));
    EXPECT_FALSE(KeyPlace()->visible);
    EXPECT_EQ(key->currentState->name, "pool");
    ASSERT_EQ(overlay->GetItems().size(), 1u);
    auto* flight = dynamic_cast<Tandry::QstPoolItemFly*>(overlay->GetItems()[0]);
    ASSERT_NE(flight, nullptr);
    // It ends in the bar: its middle, nine tenths down to the screen's foot.
    EXPECT_EQ(flight->endPoint[0], kBarX + 300.0f);
    EXPECT_FLOAT_EQ(flight->endPoint[1], kBarY + (768.0f - kBarY) * 0.9f);

    // A click on an invisible place takes nothing.
    ShowBar();
    const Tandry::FloatRect& rect = Slot(0).current;
    // The flying key's slot already exists, but a click on its invisible place does not take it.
    pool->MouseDown(static_cast<int>(rect.x + 30), static_cast<int>(rect.y + 30), 0, 1);
    EXPECT_EQ(pool->GetDraggedItem(), nullptr);

    // At most five seconds of updates, so a flight that never ends fails the test instead of
    // hanging it.
    for (int i = 0; i < 500 && !overlay->GetItems().empty(); ++i)
        overlay->UpdateItems(0.01f);
    EXPECT_TRUE(overlay->GetItems().empty());
    EXPECT_TRUE(KeyPlace()->visible);
    EXPECT_EQ(ActionLog::Get().started, std::vector<std::string>{"key_arrived@0"});
}

TEST_F(QstPoolFlightTest, EachPictureGoesOnlyToTheNewestOfTwoRegisteredWidgets)
{
    auto older = std::make_unique<Tandry::QstPoolWidget>(pool.get());
    auto newer = std::make_unique<Tandry::QstPoolWidget>(pool.get());
    // Only the newest of the two widgets gets the flight.
    FlyKey();
    EXPECT_TRUE(older->GetOverlay()->GetItems().empty());
    EXPECT_EQ(newer->GetOverlay()->GetItems().size(), 1u);

    // The newest board goes with the flight: its place shows at once.
    newer.reset();
    EXPECT_TRUE(KeyPlace()->visible);
    pool->RemoveItem(key);
    FlyKey();
    EXPECT_EQ(older->GetOverlay()->GetItems().size(), 1u) << "the older widget takes over";
}

TEST_F(QstPoolFlightTest, ARemovalDuringTheFlightLeavesTheArrivalNothingToTouch)
{
    Tandry::QstPoolWidget widget(pool.get());
    FlyKey();
    // The place goes while its picture is in the air; the arrival then neither brings the key back
    // nor fails.
    pool->RemoveItem(key);
    EXPECT_FALSE(pool->HasItem(key));
    for (int i = 0; i < 500 && !widget.GetOverlay()->GetItems().empty(); ++i)
        widget.GetOverlay()->UpdateItems(0.01f);
    EXPECT_TRUE(widget.GetOverlay()->GetItems().empty());
    EXPECT_FALSE(pool->HasItem(key));
}

TEST_F(QstPoolFlightTest, APoolDeletedBeforeItsFlightArrivesIsNotCalledBack)
{
    // An overlay on its own, as one that outlives the pool's scenes.
    Tandry::QstPoolExtBoard overlay;
    pool->AddPictureReceiver(nullptr,
                             Tandry::QstPoolData::PictureReceiver(&overlay, &Tandry::QstPoolExtBoard::AddItem));
    FlyKey();
    auto* flight = dynamic_cast<Tandry::QstPoolItemFly*>(overlay.GetItems().at(0));
    ASSERT_NE(flight, nullptr);
    // Deleting the pool empties the flight's arrival call, so the landing calls nothing on the
    // deleted pool.
    pool.reset();
    EXPECT_TRUE(flight->arrivalCall.IsEmpty());
    for (int i = 0; i < 500 && !overlay.GetItems().empty(); ++i)
        overlay.UpdateItems(0.01f);
    EXPECT_TRUE(overlay.GetItems().empty());
}

TEST_F(QstPoolFlightTest, WithoutAnyWidgetTheFlightArrivesAtOnce)
{
    scene->AddActionsGroup(new TestActionData("key_arrived"));
    // With no receiver there is nothing to fly on: the place shows and the group starts inside
    // AddItem.
    FlyKey("key_arrived");
    EXPECT_TRUE(KeyPlace()->visible);
    EXPECT_EQ(ActionLog::Get().started, std::vector<std::string>{"key_arrived@0"});
}

TEST_F(QstPoolFlightTest, TheOverlayGoingWithTheKeyInHandEmptiesTheHand)
{
    pool->AddItem(key, "pool", "", nullptr, true, nullptr, nullptr);
    auto widget = std::make_unique<Tandry::QstPoolWidget>(pool.get());
    pool->StartDrag(key);
    ASSERT_EQ(pool->GetDraggedItem(), key);
    // Destroying the widget while the key is in hand empties the hand; a later EndDrag and a click
    // then take nothing.
    widget.reset();
    EXPECT_EQ(pool->GetDraggedItem(), nullptr);
    pool->EndDrag(false);
    pool->MouseDown(0, 0, 0, 1);
    EXPECT_EQ(pool->GetDraggedItem(), nullptr);
}

} // namespace
