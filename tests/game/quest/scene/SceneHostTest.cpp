// The scene host as a board holds the scene, and what the pool keeps when a
// host goes with a picture on its way or in the hand.
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/pool/QstPoolData.h"
#include "game/quest/pool/QstPoolExtBoard.h"
#include "game/quest/pool/QstPoolPlace.h"
#include "game/quest/pool/QstPoolSlot.h"
#include "game/quest/pool/QstPoolWidget.h"
#include "game/quest/scene/QstScene.h"
#include "tests/game/quest/scene/SceneHost.h"
#include "tests/game/support/SampleSceneFixture.h"
#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"
#include "resources/images/ImageLib.h"
#include "resources/images/ImageWriters.h"
#include "tests/support/BuildPaths.h"
#include "widgets/WidgetManager.h"

#include <filesystem>

#include <memory>

namespace {

using QuestTest::SceneHost;

// Makes the lamphouse current for every test. Hosts are added to the game's manager on creation,
// and Drop takes them out before deleting, which SceneHost's destructor requires.
class SceneHostTest : public ShellTest::SampleSceneFixture {
protected:
    void SetUp() override
    {
        SampleSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
        Controller().SetCurrentName("lamphouse");
        Tandry::ResetQstPoolUpdateCount();
    }
    std::unique_ptr<SceneHost> Host()
    {
        auto host = std::make_unique<SceneHost>();
        started.Game().mWidgetManager->AddWidget(host.get());
        return host;
    }
    // Removal comes before reset, because the host must be out of the manager when it is
    // destroyed.
    void Drop(std::unique_ptr<SceneHost>& host)
    {
        started.Game().mWidgetManager->RemoveWidget(host.get());
        host.reset();
    }
};

TEST_F(SceneHostTest, TheHostWiresTheScenesClusterPoolLaidOutOnTheInterfaceWithItsOverlayInTheManager)
{
    auto host = Host();
    ASSERT_NE(host->scene, nullptr);
    EXPECT_EQ(host->scene->name, "lamphouse");
    // The host's pool is the controller's pool for the scene's cluster, not a copy.
    EXPECT_EQ(host->pool, Controller().GetPool(host->scene->GetClusterName()));
    EXPECT_EQ(host->scene->GetPool(), host->pool);
    ASSERT_EQ(host->pool->GetSlots().size(), 5u);
    // The sample's bar: 512 x 108 at (112, 660), slots 80 wide 16 apart.
    EXPECT_EQ(host->pool->GetOriginX(), 112);
    EXPECT_EQ(host->pool->GetOriginY(), 660);
    EXPECT_EQ(host->pool->GetSlotWidth(), 80);
    EXPECT_EQ(host->pool->GetGap(), 16);
    EXPECT_EQ(host->pool->GetStripWidth(), 480);
    EXPECT_EQ(host->poolWidget->x, 112);
    EXPECT_EQ(host->poolWidget->width, 512);
    EXPECT_EQ(host->poolWidget->zOrder, 1);
    // The overlay belongs to the game's manager, not to the host.
    EXPECT_EQ(host->Overlay()->manager, started.Game().mWidgetManager);
    Drop(host);
}

TEST_F(SceneHostTest, AHostDeletedDuringAFlightLeavesThePlaceVisibleForTheNextHost)
{
    auto host = Host();
    Tandry::QstItem* key = host->scene->FindItem("key");
    // Added with the fifth argument false, the item's place is still hidden after one step while
    // the overlay carries one picture.
    host->pool->AddItem(key, "pool", "", nullptr, false, nullptr, nullptr);
    host->Step(0.01f);
    ASSERT_EQ(host->Overlay()->GetItems().size(), 1u);
    ASSERT_FALSE(host->pool->FindSlot(key)->place->visible);
    // The host goes while that picture is still on its way.
    Drop(host);

    auto next = Host();
    // The pool stays with the controller, so the next host finds the same pool with the key still
    // in it.
    ASSERT_TRUE(next->pool->HasItem(key));
    EXPECT_TRUE(next->pool->FindSlot(key)->place->visible);
    EXPECT_TRUE(next->Overlay()->GetItems().empty());
    // Ten steps then run on the new host with the pool left as it was.
    for (int i = 0; i < 10; ++i)
        next->Step(0.01f);
    Drop(next);
}

TEST_F(SceneHostTest, AHostDeletedWithTheKeyInHandEmptiesTheHand)
{
    auto host = Host();
    Tandry::QstItem* key = host->scene->FindItem("key");
    host->pool->AddItem(key, "pool", "", nullptr, true, nullptr, nullptr);
    host->pool->StartDrag(key);
    ASSERT_EQ(host->pool->GetDraggedItem(), key);
    // Kept because the pool outlives the host that is dropped next.
    Tandry::QstPoolData* pool = host->pool;
    Drop(host);
    EXPECT_EQ(pool->GetDraggedItem(), nullptr);

    auto next = Host();
    // A mouse-down and a step on the new host do not bring a dragged item back.
    next->pool->MouseDown(0, 0, 0, 1);
    next->Step(0.01f);
    EXPECT_EQ(next->pool->GetDraggedItem(), nullptr);
    Drop(next);
}

// Drawn for review: the sample's bar up, the key and two more items in it,
// the first slot hovered, and the key in hand at (600, 400).
TEST_F(SceneHostTest, TheBarIsDrawnForReview)
{
    auto host = Host();
    Tandry::QstPoolData* pool = host->pool;
    Tandry::QstItem* key = host->scene->FindItem("key");
    pool->AddItem(key, "pool", "", nullptr, true, nullptr, nullptr);
    for (const char* name : {"latch", "door"})
        pool->AddItem(host->scene->FindItem(name), host->scene->FindItem(name)->currentState->name, "", nullptr, true,
                      nullptr, nullptr);
    Tandry::WidgetManager& manager = *started.Game().mWidgetManager;
    // The mouse is kept on slot 0's centre for 200 updates. The centre is recomputed each time
    // because the slot's rect changes while the bar rises.
    for (int update = 0; update < 200; ++update) {
        const Tandry::FloatRect& slot = pool->GetSlots()[0].current;
        manager.mouseX = pool->GetOriginX() + static_cast<int>(slot.x + slot.width * 0.5f);
        manager.mouseY = pool->GetOriginY() + static_cast<int>(slot.y + slot.height * 0.5f);
        pool->MouseMove(manager.mouseX - pool->GetOriginX(), manager.mouseY - pool->GetOriginY());
        host->Step(0.01f);
    }
    // A hide phase of 0 means the bar is fully raised.
    ASSERT_EQ(pool->GetHidePhase(), 0.0f);
    ASSERT_EQ(host->tooltips.back(), L"Grandfather's door key");
    pool->StartDrag(key);
    for (int update = 0; update < 40; ++update)
        host->Step(0.01f);
    manager.mouseX = 600;
    manager.mouseY = 400;

    Tandry::MemoryImage screen;
    screen.Create(1024, 768);
    Tandry::Graphics g(&screen);
    // The background is (40, 48, 56), which is 0xFF283038 as one ARGB pixel.
    g.SetColor(Tandry::Color(40, 48, 56));
    g.FillRect(0, 0, 1024, 768);
    g.PushState();
    // The pool draws in its own coordinates, so the origin is moved to the bar. The overlay is
    // drawn afterwards without the shift, on top of the bar.
    g.Translate(pool->GetOriginX(), pool->GetOriginY());
    pool->Draw(&g);
    g.PopState();
    host->Overlay()->Draw(&g);
    const std::filesystem::path review = std::filesystem::path(BuildPaths::LayoutReview()) / "pool";
    // The folder is created first, so the PNG can be written on a fresh build tree.
    std::filesystem::create_directories(review);
    EXPECT_TRUE(Tandry::SavePngToFile((review / "lamphouse-bar.png").string(), {1024, 768, screen.GetBits()}));
    // The key in the first slot: brass at the slot's centre.
    const Tandry::FloatRect& first = pool->GetSlots()[0].current;
    // Any colour other than the background at slot 0's centre shows that the slot's picture was
    // drawn there.
    EXPECT_NE(screen.GetPixel(pool->GetOriginX() + static_cast<int>(first.x + first.width * 0.5f),
                              pool->GetOriginY() + static_cast<int>(first.y + first.height * 0.5f)),
              0xFF283038u);
    // The drag is ended before the host is dropped.
    pool->EndDrag(true);
    Drop(host);
}

} // namespace
