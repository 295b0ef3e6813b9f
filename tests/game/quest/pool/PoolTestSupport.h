// What the inventory pool tests share: the sample game started on a copy of
// its folder (its scenes give the items, with the key's "pool" picture), a
// fixture interface layout of other sizes than the sample's, so geometry
// comes from the layout and not from constants, a pool laid out on it, the
// mouse put where a test wants it, and a recording tutorial.
//
// The fixture bar: "inventory/inventory" 600 x 110 at (100, 600), opaque but
// for its top-left pixels (alpha 0x14, then 0x15); slots 60 x 60, the first
// at (120, 616) and the second at (200, 616): a gap of 20 and a strip of
// 5 x 80 = 400 pixels.
#pragma once

#include "app/TandryAppBase.h"
#include "game/layouts/GuiLayout.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/pool/QstPoolData.h"
#include "game/quest/pool/QstPoolSlot.h"
#include "game/quest/scene/QstScene.h"
#include "game/quest/guide/QstTutorial.h"
#include "resources/images/ImageLib.h"
#include "platform/Platform.h"
#include "resources/images/ImageWriters.h"
#include "tests/game/support/SampleSceneFixture.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace QuestTest {

constexpr int kBarX = 100;
constexpr int kBarY = 600;
constexpr int kSlot = 60;
constexpr int kGap = 20;
constexpr int kStrip = 400;

// Records what the pool tells it and answers as a tutorial still running.
class RecordingTutorial : public Tandry::QstTutorial {
public:
    RecordingTutorial() : QstTutorial(nullptr) {}
    bool OnItemTaken(const std::string& itemReference, const std::string& stateName) override
    {
        calls.push_back("taken " + itemReference + " " + stateName);
        return true;
    }
    void StepBack() override { calls.push_back("back"); }
    void OnHogWon() override { calls.push_back("hog"); }
    std::vector<std::string> calls;
};

class PoolFixture : public ShellTest::SampleSceneFixture {
protected:
    void SetUp() override
    {
        SampleSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
        Controller().SetCurrentName("lamphouse");
        scene = Controller().GetCurrent();
        ASSERT_NE(scene, nullptr);
        WriteLayout();
        layout = std::make_unique<Tandry::GuiLayout>("data/gui/pooltest/", true);
        pool = std::make_unique<Tandry::QstPoolData>();
        pool->SetLayoutData(layout.get());
        pool->SetTutorialGetter(Tandry::BoundCall<Tandry::QstTutorial*()>(this, &PoolFixture::Tutorial));
        Tandry::ResetQstPoolUpdateCount();
    }
    void TearDown() override
    {
        pool.reset();
        layout.reset();
        Tandry::ResetQstPoolUpdateCount();
        SampleSceneFixture::TearDown();
    }

    static void SavePicture(const std::string& path, int width, int height, const std::vector<uint32_t>& argb)
    {
        const std::string full = Platform::GetCurrentFolder() + "/" + path;
        std::filesystem::create_directories(std::filesystem::path(full).parent_path());
        ASSERT_TRUE(Tandry::SavePngToFile(full, {width, height, argb.data()}));
    }
    static std::vector<uint32_t> Solid(int width, int height, uint32_t argb)
    {
        return std::vector<uint32_t>(static_cast<size_t>(width) * height, argb);
    }
    static void WriteLayout()
    {
        std::vector<uint32_t> bar = Solid(600, 110, 0xFF604020u);
        bar[0] = 0x14604020u;
        bar[1] = 0x15604020u;
        SavePicture("data/gui/pooltest/inventory/inventory.png", 600, 110, bar);
        SavePicture("data/gui/pooltest/inventory/1.png", kSlot, kSlot, Solid(kSlot, kSlot, 0xFF301808u));
        SavePicture("data/gui/pooltest/inventory/2.png", kSlot, kSlot, Solid(kSlot, kSlot, 0xFF301808u));
        SavePicture("data/gui/pooltest/inventory/place.png", kSlot, kSlot, Solid(kSlot, kSlot, 0x00000000u));
        SavePicture("data/gui/pooltest/inventory/lowarrow.png", 40, 30, Solid(40, 30, 0xFFC0A040u));
        SavePicture("data/gui/pooltest/inventory/lowerline.png", 600, 6, Solid(600, 6, 0xFFC0A040u));
        const std::string ini = "[layers]\n"
                                "inventory/inventory=100 600 0 0 0 0 1\n"
                                "inventory/1=120 616 0 0 0 0 1\n"
                                "inventory/2=200 616 0 0 0 0 1\n"
                                "inventory/place=120 616 0 0 0 0 2\n"
                                "inventory/lowarrow=380 584 0 0 0 0 2\n"
                                "inventory/lowerline=100 704 0 0 0 0 2\n";
        TestSupport::WriteFile(Platform::GetCurrentFolder() + "/data/gui/pooltest/layers.ini", ini);
    }

    Tandry::QstTutorial* Tutorial() { return &tutorial; }
    Tandry::WidgetManager& Manager() { return *started.Game().mWidgetManager; }
    Tandry::QstItem* Item(const std::string& sceneName, const std::string& itemName)
    {
        Tandry::QstScene* owner = Scene(sceneName);
        return owner != nullptr ? owner->FindItem(itemName) : nullptr;
    }
    // Items of both sample scenes (ten), from the first again when more are
    // asked for: a pool may hold one item in two places.
    std::vector<Tandry::QstItem*> Items(size_t count)
    {
        std::vector<Tandry::QstItem*> all;
        for (const char* sceneName : {"lamphouse", "millrace"})
            for (const auto& [itemName, item] : Scene(sceneName)->GetItems())
                all.push_back(item);
        std::vector<Tandry::QstItem*> found;
        for (size_t index = 0; index < count && !all.empty(); ++index)
            found.push_back(all[index % all.size()]);
        return found;
    }
    // Each in its current state, straight into the pool.
    void Put(const std::vector<Tandry::QstItem*>& items)
    {
        for (Tandry::QstItem* item : items)
            pool->AddItem(item, item->currentState != nullptr ? item->currentState->name : "", "", nullptr, true,
                          nullptr, nullptr);
    }
    // The mouse at a point of the bar's coordinates, as the manager and the
    // pool's widget see it.
    void Mouse(float x, float y)
    {
        Manager().mouseX = kBarX + static_cast<int>(x);
        Manager().mouseY = kBarY + static_cast<int>(y);
        pool->MouseMove(static_cast<int>(x), static_cast<int>(y));
    }
    void MouseAway()
    {
        Manager().mouseX = 0;
        Manager().mouseY = 0;
        pool->MouseLeave();
    }
    void Updates(int count)
    {
        for (int i = 0; i < count; ++i)
            pool->UpdatePool(0.01f);
    }
    // The bar up, the mouse left on its lower edge, away from the slots.
    void ShowBar()
    {
        for (int i = 0; i < 200 && pool->GetHidePhase() > 0.0f; ++i) {
            Mouse(590.0f, 109.0f);
            pool->UpdatePool(0.01f);
        }
        ASSERT_EQ(pool->GetHidePhase(), 0.0f);
    }
    // The mouse follows the slot's centre while the row settles.
    void HoverSlot(size_t index, int updates)
    {
        for (int i = 0; i < updates; ++i) {
            const Tandry::FloatRect& rect = pool->GetSlots().at(index).current;
            Mouse(rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f);
            pool->UpdatePool(0.01f);
        }
    }
    const Tandry::QstPoolSlot& Slot(size_t index) { return pool->GetSlots().at(index); }

    Tandry::QstScene* scene = nullptr;
    std::unique_ptr<Tandry::GuiLayout> layout;
    std::unique_ptr<Tandry::QstPoolData> pool;
    RecordingTutorial tutorial;
};

} // namespace QuestTest
