// The inventory bar drawing one software frame at 1024 x 768: twelve slots
// magnified around a hovered one, eight of them holding the sample's item
// pictures, through QstPoolData::Draw beside the same Graphics calls made
// directly (goal: within 1.1 times), with pixman's OVER of the same pictures
// at the same places, unscaled, beside. The pool row first checks once that
// it draws the pixels of the direct row.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/game/support/SampleScenes.h"
#include "bench/graphics/image/MemoryImageDrawBench.h"
#include "app/TandryAppBase.h"
#include "game/layouts/GuiLayout.h"
#include "game/layouts/GuiLayoutEntry.h"
#include "game/quest/layers/QstImageLayer.h"
#include "game/quest/layers/QstImageLayerData.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemImage.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/layers/QstLayer.h"
#include "game/quest/layers/QstLayerData.h"
#include "game/quest/pool/QstPoolData.h"
#include "game/quest/pool/QstPoolPlace.h"
#include "game/quest/pool/QstPoolSlot.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/DDImage.h"
#include "graphics/types/Color.h"
#include "graphics/types/Transform.h"
#include "widgets/WidgetManager.h"

namespace {

using namespace DrawBench;

// Bar fills a pool from the interface layout with sample items and then hovers one slot until the
// bar settles. It also keeps five layout pictures at places relative to the pool's origin. The
// three rows share one Bar setup and differ only in what they draw. BM_PoolDraw_Bar draws through
// the pool, BM_PoolDraw_BarDirectGraphics replays the same Graphics calls by hand, and
// BM_PoolDraw_BarPixmanOver composites the same pictures with pixman, unscaled.
constexpr int kSlots = 12;
// An index into GetSlots(), so it must stay below kSlots.
constexpr int kHovered = 5;

// A layout picture with its place relative to the pool's origin, so it can be drawn after the
// Translate to that origin.
struct Entry {
    Tandry::Image* image = nullptr;
    int x = 0;
    int y = 0;
};

// The sample's bar with eight items and four empty slots, hovered and settled.
struct Bar {
    // If the rig is not ready, the constructor returns here, leaving ready false and entries
    // empty. Every row checks ready before it reads entries.
    Bar() : layout("data/gui/interface/", true)
    {
        if (!rig.Ready())
            return;
        // layout is declared before pool, so it is built first and destroyed last, and the pointer
        // the pool keeps stays valid for the pool's whole life.
        pool.SetLayoutData(&layout);
        // Each row is scene, item and state; an empty state means the item's current state, as
        // chosen below.
        const char* items[][3] = {{"lamphouse", "hearth", ""},  {"lamphouse", "dresser", ""},
                                  {"lamphouse", "door", ""},    {"lamphouse", "latch", ""},
                                  {"lamphouse", "key", "pool"}, {"millrace", "lamphouse", ""},
                                  {"millrace", "lantern", ""},  {"millrace", "gate", ""}};
        for (const auto& [sceneName, itemName, stateName] : items) {
            Tandry::QstItem* item = BenchGame::SampleScenes::Scene(sceneName)->FindItem(itemName);
            const std::string state = *stateName != '\0' ? stateName : item->currentState->name;
            pool.AddItem(item, state, "", nullptr, true, nullptr, nullptr);
        }
        // Four empty slots: an item put in with itself as destination while
        // the pool does not hold it appends one.
        Tandry::QstItem* mist = BenchGame::SampleScenes::Scene("millrace")->FindItem("mist");
        // Eight items leave four slots to fill, so this runs four times.
        while (pool.GetSlots().size() < kSlots)
            pool.AddItem(mist, mist->currentState->name, "", mist, true, nullptr, nullptr);
        pool.SetLayout();
        Tandry::WidgetManager* manager = Tandry::gApplication->mWidgetManager;
        // 400 updates of 0.01 s give four seconds of hovering. The centre is taken again on each
        // pass because the hovered slot's rectangle changes as it grows: a slot at x 100 and 60
        // wide gives x 130.
        for (int update = 0; update < 400; ++update) {
            const Tandry::FloatRect& slot = pool.GetSlots()[kHovered].current;
            const int x = static_cast<int>(slot.x + slot.width * 0.5f);
            const int y = static_cast<int>(slot.y + slot.height * 0.5f);
            // The widget manager takes screen coordinates (origin plus local), while MouseMove
            // takes coordinates local to the pool.
            manager->mouseX = pool.GetOriginX() + x;
            manager->mouseY = pool.GetOriginY() + y;
            pool.MouseMove(x, y);
            pool.UpdatePool(0.01f);
        }
        // The rows run only with twelve slots and a hide phase of zero.
        ready = pool.GetSlots().size() == kSlots && pool.GetHidePhase() == 0.0f;
        // DrawDirect and the pixman row read entries by index, so this order must not change: 0
        // arrow, 1 bar, 2 slot picture, 3 frame, 4 line.
        for (const char* name : {"inventory/lowarrow", "inventory/inventory", "inventory/1", "inventory/place",
                                 "inventory/lowerline"}) {
            Tandry::GuiLayoutEntry* entry = layout.FindEntry(name);
            entries.push_back({entry->image, entry->x - pool.GetOriginX(), entry->y - pool.GetOriginY()});
        }
    }
    // The push and pop keep the origin translation from building up, since the rows reuse one
    // Graphics for every frame.
    void DrawPool(Tandry::Graphics& g)
    {
        g.PushState();
        g.Translate(pool.GetOriginX(), pool.GetOriginY());
        pool.Draw(&g);
        g.PopState();
    }
    // The drawing's calls, made by hand from the layout and the row.
    void DrawDirect(Tandry::Graphics& g)
    {
        const Entry& arrow = entries[0];
        const Entry& bar = entries[1];
        const Entry& slotPicture = entries[2];
        const Entry& frame = entries[3];
        const Entry& line = entries[4];
        g.PushState();
        g.Translate(pool.GetOriginX(), pool.GetOriginY());
        g.DrawImage(arrow.image, arrow.x, arrow.y);
        // The bar picture goes at the pool's origin itself, not at its own layout place.
        g.DrawImageF(bar.image, 0.0f, 0.0f);
        // The inner state confines the clip to the slots; the frame and the line after it are
        // drawn unclipped.
        g.PushState();
        g.ClipRect(slotPicture.x - pool.GetGap(), slotPicture.y - pool.GetGap(), pool.GetStripWidth(),
                   pool.GetGap() + slotPicture.image->mHeight);
        g.SetColor(Tandry::Color::White);
        // This one width divides both axes. A slot 90 wide over a 60-pixel picture scales it by
        // 1.5.
        const float side = static_cast<float>(slotPicture.image->mWidth);
        for (const Tandry::QstPoolSlot& slot : pool.GetSlots()) {
            Tandry::Transform stretch;
            stretch.Scale(slot.current.width / side, slot.current.height / side);
            g.DrawImageTransformed(slotPicture.image, stretch, slot.current.x + slot.current.width * 0.5f,
                                   slot.current.y + slot.current.height * 0.5f);
            // A slot without a place gets only the slot picture.
            if (slot.place == nullptr)
                continue;
            const Tandry::QstItemImage& image = *slot.place->image;
            for (Tandry::QstLayer* copy : image.copies) {
                Tandry::Transform placement;
                placement.Scale(slot.place->drawScale, slot.place->drawScale);
                placement.Translate(image.offsetX + copy->x + copy->data->width * 0.5f,
                                    image.offsetY + copy->y + copy->data->height * 0.5f);
                copy->DrawLayer(&g, placement, nullptr);
            }
        }
        g.PopState();
        // The pixel check in BM_PoolDraw_Bar needs these calls to match the pool's own, down to
        // the float and int forms.
        g.DrawImageF(frame.image, static_cast<float>(frame.x), static_cast<float>(frame.y));
        g.DrawImage(line.image, line.x, line.y);
        g.PopState();
    }

    BenchGame::SampleScenes rig;
    Tandry::GuiLayout layout;
    Tandry::QstPoolData pool;
    std::vector<Entry> entries;
    bool ready = false;
};

void BM_PoolDraw_Bar(benchmark::State& state)
{
    Bar bar;
    if (!bar.ready) {
        state.SkipWithError("the sample game is not built");
        return;
    }
    // Both images start from the same backdrop, so any difference after one draw comes from the
    // drawing.
    auto screen = MakeImage(Backdrop());
    auto direct = MakeImage(Backdrop());
    Tandry::Graphics g(screen.get());
    Tandry::Graphics d(direct.get());
    bar.DrawPool(g);
    bar.DrawDirect(d);
    // 1024 × 768 × 4 is 3,145,728 bytes, the whole frame. A mismatch aborts the run rather than
    // skipping this one row.
    if (std::memcmp(screen->GetBits(), direct->GetBits(), size_t{kWidth} * kHeight * 4) != 0)
        std::abort(); // the pool would not be drawing what the direct row draws
    // Each pass draws over the previous frame on the same screen.
    for (auto _ : state) {
        bar.DrawPool(g);
        benchmark::DoNotOptimize(screen->mBits.get());
    }
}

void BM_PoolDraw_BarDirectGraphics(benchmark::State& state)
{
    Bar bar;
    if (!bar.ready) {
        state.SkipWithError("the sample game is not built");
        return;
    }
    auto screen = MakeImage(Backdrop());
    Tandry::Graphics g(screen.get());
    for (auto _ : state) {
        bar.DrawDirect(g);
        benchmark::DoNotOptimize(screen->mBits.get());
    }
}

// Premultiplied pixman pictures of the bar's images, placed where the row
// puts them, unscaled.
struct PixmanBar {
    struct Placed {
        std::unique_ptr<PixmanPicture> picture;
        int x;
        int y;
        int width;
        int height;
    };
    // Images that are not MemoryImage are skipped, so fewer pictures than were passed may be
    // composited. The float places are truncated toward zero.
    void Add(Tandry::Image* image, float x, float y)
    {
        auto* bits = dynamic_cast<Tandry::MemoryImage*>(image);
        if (bits == nullptr)
            return;
        Picture p{bits->mWidth, bits->mHeight,
                  std::vector<uint32_t>(bits->GetBits(), bits->GetBits() + size_t(bits->mWidth) * bits->mHeight)};
        placed.push_back({std::make_unique<PixmanPicture>(PIXMAN_a8r8g8b8, p.width, p.height, Premultiplied(p)),
                          static_cast<int>(x), static_cast<int>(y), p.width, p.height});
    }
    std::vector<Placed> placed;
};

// This row composites every picture at its top-left corner with no magnification, and only image
// layers of the items, so it does different work from the two Graphics rows.
void BM_PoolDraw_BarPixmanOver(benchmark::State& state)
{
    Bar bar;
    if (!bar.ready) {
        state.SkipWithError("the sample game is not built");
        return;
    }
    PixmanBar pictures;
    const int ox = bar.pool.GetOriginX();
    const int oy = bar.pool.GetOriginY();
    // The bar pictures go first and the frame and line last, in the same stacking order DrawDirect
    // uses.
    for (size_t index : {size_t{0}, size_t{1}})
        pictures.Add(bar.entries[index].image, float(ox + bar.entries[index].x), float(oy + bar.entries[index].y));
    for (const Tandry::QstPoolSlot& slot : bar.pool.GetSlots()) {
        pictures.Add(bar.entries[2].image, ox + slot.current.x, oy + slot.current.y);
        if (slot.place == nullptr)
            continue;
        for (Tandry::QstLayer* copy : slot.place->image->copies)
            if (auto* layer = dynamic_cast<Tandry::QstImageLayer*>(copy); layer != nullptr)
                pictures.Add(layer->imageData->image, ox + slot.place->image->offsetX + copy->x,
                             oy + slot.place->image->offsetY + copy->y);
    }
    for (size_t index : {size_t{3}, size_t{4}})
        pictures.Add(bar.entries[index].image, float(ox + bar.entries[index].x), float(oy + bar.entries[index].y));
    // dest is filled once, so every pass blends over the result of the previous ones.
    PixmanPicture dest(PIXMAN_a8r8g8b8, kWidth, kHeight, Backdrop().px);
    for (auto _ : state) {
        // With no mask and a source offset of zero, each picture is blended whole at its place.
        for (const PixmanBar::Placed& p : pictures.placed)
            pixman_image_composite32(PIXMAN_OP_OVER, p.picture->Get(), nullptr, dest.Get(), 0, 0, 0, 0, p.x, p.y,
                                     p.width, p.height);
        benchmark::DoNotOptimize(pixman_image_get_data(dest.Get()));
    }
}

} // namespace

// All three rows report in milliseconds so they can be set side by side.
BENCHMARK(BM_PoolDraw_Bar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PoolDraw_BarDirectGraphics)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PoolDraw_BarPixmanOver)->Unit(benchmark::kMillisecond);
