// The tower's iron plate as the sample makes it: a key from the bag let go
// over a keyhole stays in that keyhole, and the keyhole shows that key,
// whichever key goes into whichever keyhole.
#include "game/layouts/GuiLayout.h"
#include "game/layouts/GuiLayoutEntry.h"
#include "game/minigames/QstFieldLock15.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/pool/QstPoolData.h"
#include "game/quest/scene/QstScene.h"
#include "graphics/display/DDImage.h"
#include "graphics/image/MemoryImage.h"
#include "tests/game/minigames/MinigameFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

namespace {

using MinigameTest::MinigameFixture;
using Tandry::QstFieldLock15;

constexpr int kKeys = QstFieldLock15::kKeyholes;

// A key's metal: the commonest colour of the opaque pixels of its picture
// in the bag.
uint32_t Metal(Tandry::DDImage& picture)
{
    std::map<uint32_t, int> counts;
    for (int y = 0; y < picture.mHeight; ++y)
        for (int x = 0; x < picture.mWidth; ++x) {
            const uint32_t pixel = picture.GetPixel(x, y);
            if ((pixel >> 24) == 255u)
                ++counts[pixel & 0xFFFFFFu];
        }
    const auto most = std::max_element(counts.begin(), counts.end(),
                                       [](const auto& a, const auto& b) { return a.second < b.second; });
    return most == counts.end() ? 0u : most->first;
}

class TowerKeyholesTest : public MinigameFixture {
protected:
    // The tower afresh, its tile lock open at full strength.
    QstFieldLock15* OpenTheLock()
    {
        ForgetScenes();
        OpenHost("tower");
        QstFieldLock15* lock = OpenGame<QstFieldLock15>("tiles");
        Run(60);
        return lock;
    }
    // The key from the bag let go over the middle of the keyhole, as the
    // player's hand lets it go.
    void DropInto(QstFieldLock15& lock, Tandry::QstItem& key, int keyhole)
    {
        host->pool->AddItem(&key, "pool", "", nullptr, true, nullptr, nullptr);
        host->pool->StartDrag(&key);
        const Tandry::MinigameImage& ring = *lock.keys[static_cast<size_t>(keyhole)].ring;
        const int px = FieldX(lock, ring.x) + ring.HalfWidth();
        const int py = FieldY(lock, ring.y) + ring.HalfHeight();
        lock.MouseMove(px, py);
        lock.MouseDown(px, py, 0, 1);
        lock.MouseUp(px, py, 0, 1);
    }
    // Whether the key's use in the bag takes it into the keyhole.
    static bool Takes(Tandry::QstItem& key, int keyhole)
    {
        const Tandry::QstItemState* inBag = key.FindState("pool");
        const std::string hole = "hole" + std::to_string(keyhole + 1);
        return inBag != nullptr &&
               std::any_of(inBag->onUseEntries.begin(), inBag->onUseEntries.end(),
                           [&](const Tandry::QstOnUseEntry& use) {
                               return use.targetItem == hole || use.targetItem == "tower:" + hole;
                           });
    }
};

// Each round puts every key into the keyhole as many places on as the
// round's number, so that four rounds try each key in each keyhole. The
// lock is drawn once the keyholes' pictures have faded in, and the metal
// shown in each keyhole, on either side of the key's turning ridge, is the
// metal of the key put into it.
TEST_F(TowerKeyholesTest, EveryKeyInEveryKeyholeThatTakesItShowsThatKeysMetal)
{
    Tandry::GuiLayout pictures("data/scenes/tower/", true);
    std::array<uint32_t, kKeys> metals{};
    for (int k = 0; k < kKeys; ++k) {
        const Tandry::GuiLayoutEntry* inBag = pictures.FindEntry("inv/key" + std::to_string(k + 1));
        ASSERT_TRUE(inBag != nullptr && inBag->image != nullptr) << k;
        metals[static_cast<size_t>(k)] = Metal(*inBag->image);
    }
    int shown = 0;
    for (int round = 0; round < kKeys; ++round) {
        QstFieldLock15* lock = OpenTheLock();
        ASSERT_NE(lock, nullptr);
        ASSERT_TRUE(lock->Playable());
        std::array<int, kKeys> keyIn{-1, -1, -1, -1};
        for (int k = 0; k < kKeys; ++k) {
            Tandry::QstItem* key = host->scene->FindItem("key" + std::to_string(k + 1));
            ASSERT_NE(key, nullptr);
            const int keyhole = (k + round) % kKeys;
            if (!Takes(*key, keyhole))
                continue;
            DropInto(*lock, *key, keyhole);
            EXPECT_TRUE(lock->keys[static_cast<size_t>(keyhole)].inserted) << "key " << k + 1 << ", keyhole "
                                                                           << keyhole + 1;
            EXPECT_FALSE(host->pool->HasItem(key)) << "key " << k + 1 << " stays in the lock";
            keyIn[static_cast<size_t>(keyhole)] = k;
        }
        Run(80);

        Tandry::MemoryImage canvas;
        DrawField(*lock, canvas);
        for (int keyhole = 0; keyhole < kKeys; ++keyhole) {
            const int k = keyIn[static_cast<size_t>(keyhole)];
            if (k < 0)
                continue;
            const Tandry::MinigameImage& ring = *lock->keys[static_cast<size_t>(keyhole)].ring;
            const int cx = FieldX(*lock, ring.x) + ring.HalfWidth();
            const int cy = FieldY(*lock, ring.y) + ring.HalfHeight();
            for (const int side : {-6, 6}) {
                const uint32_t pixel = canvas.GetPixel(cx + side, cy);
                int nearest = 0;
                for (int m = 1; m < kKeys; ++m)
                    if (MinigameTest::ColourDistance(pixel, metals[static_cast<size_t>(m)]) <
                        MinigameTest::ColourDistance(pixel, metals[static_cast<size_t>(nearest)]))
                        nearest = m;
                ++shown;
                EXPECT_EQ(nearest + 1, k + 1) << "keyhole " << keyhole + 1 << " holds key " << k + 1
                                              << " and shows the metal of key " << nearest + 1 << " at "
                                              << cx + side << "," << cy;
            }
        }
    }
    EXPECT_EQ(shown, 2 * kKeys * kKeys) << "every key taken by every keyhole";
}

} // namespace
