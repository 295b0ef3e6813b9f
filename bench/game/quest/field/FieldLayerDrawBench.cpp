// Item layers of a close-up field drawing one software frame at 1024 x 768:
// 40 translucent 200 x 200 item layers through QstFieldLayer::Draw (which
// builds each placement, the alpha colour and the distortion lookup) beside
// QstLayer::DrawLayer with the same placements made directly (goal: within
// 1.05 times), with pixman's OVER of the same pictures beside. The field row
// first checks once that it draws the pixels of the direct row.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "bench/graphics/image/MemoryImageDrawBench.h"
#include "game/quest/field/QstFieldItemLayer.h"
#include "game/quest/layers/QstImageLayer.h"
#include "game/quest/layers/QstImageLayerData.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/DDImage.h"
#include "graphics/types/Color.h"
#include "graphics/types/Transform.h"

namespace {

using namespace DrawBench;

constexpr int kItemSide = 200;
constexpr int kItems = 40;

struct ItemLayers {
    ItemLayers() : picture(Discs(kItemSide, kItemSide, 80, 200))
    {
        for (uint32_t i = 0; i < kItems; ++i) {
            auto* data = new Tandry::QstImageLayerData();
            data->image = new Tandry::DDImage();
            data->image->SetBits(picture.px.data(), picture.width, picture.height, true);
            data->width = static_cast<float>(picture.width);
            data->height = static_cast<float>(picture.height);
            auto* layer = new Tandry::QstImageLayer(data);
            layer->x = static_cast<float>(Hash(i * 2 + 1) % (kWidth - kItemSide));
            layer->y = static_cast<float>(Hash(i * 2 + 2) % (kHeight - kItemSide));
            // No state and no field: the drawing reads neither beyond the scene's distortion.
            layers.push_back(std::make_unique<Tandry::QstFieldItemLayer>(layer, nullptr));
        }
    }
    void DrawField(Tandry::Graphics& g)
    {
        for (const auto& layer : layers)
            layer->Draw(&g);
    }
    // The placements the field layer makes, built by hand.
    void DrawDirect(Tandry::Graphics& g)
    {
        for (const auto& item : layers) {
            Tandry::QstLayer* layer = item->layer;
            Tandry::Transform placement;
            placement.Translate(layer->x + kItemSide * 0.5f, layer->y + kItemSide * 0.5f);
            layer->DrawLayer(&g, placement, nullptr);
        }
    }
    Picture picture;
    std::vector<std::unique_ptr<Tandry::QstFieldItemLayer>> layers;
};

void BM_FieldLayerDraw_Items(benchmark::State& state)
{
    ItemLayers items;
    auto screen = MakeImage(Backdrop());
    auto direct = MakeImage(Backdrop());
    Tandry::Graphics g(screen.get());
    Tandry::Graphics d(direct.get());
    // As the field sets it before its layers.
    g.SetColor(Tandry::Color::White);
    d.SetColor(Tandry::Color::White);
    items.DrawField(g);
    items.DrawDirect(d);
    if (std::memcmp(screen->GetBits(), direct->GetBits(), size_t{kWidth} * kHeight * 4) != 0)
        std::abort(); // the field layers would not be drawing what the direct row draws
    for (auto _ : state) {
        items.DrawField(g);
        benchmark::DoNotOptimize(screen->mBits.get());
    }
    CountPixels(state, int64_t{kItems} * kItemSide * kItemSide);
}

void BM_FieldLayerDraw_ItemsDirectDrawLayer(benchmark::State& state)
{
    ItemLayers items;
    auto screen = MakeImage(Backdrop());
    Tandry::Graphics g(screen.get());
    g.SetColor(Tandry::Color::White);
    for (auto _ : state) {
        items.DrawDirect(g);
        benchmark::DoNotOptimize(screen->mBits.get());
    }
    CountPixels(state, int64_t{kItems} * kItemSide * kItemSide);
}

void BM_FieldLayerDraw_ItemsPixmanOver(benchmark::State& state)
{
    ItemLayers items;
    PixmanPicture dest(PIXMAN_a8r8g8b8, kWidth, kHeight, Backdrop().px);
    PixmanPicture picture(PIXMAN_a8r8g8b8, kItemSide, kItemSide, Premultiplied(items.picture));
    for (auto _ : state) {
        for (const auto& item : items.layers)
            pixman_image_composite32(PIXMAN_OP_OVER, picture.Get(), nullptr, dest.Get(), 0, 0, 0, 0,
                                     static_cast<int>(item->layer->x), static_cast<int>(item->layer->y), kItemSide,
                                     kItemSide);
        benchmark::DoNotOptimize(pixman_image_get_data(dest.Get()));
    }
    CountPixels(state, int64_t{kItems} * kItemSide * kItemSide);
}

} // namespace

BENCHMARK(BM_FieldLayerDraw_Items)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FieldLayerDraw_ItemsDirectDrawLayer)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FieldLayerDraw_ItemsPixmanOver)->Unit(benchmark::kMillisecond);
