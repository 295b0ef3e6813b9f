// Hidden-object paint elements drawing one software frame at 1024 x 768:
// 200 anti-aliased 80 x 80 pictures at whole-pixel places through
// TPaintElement::Draw beside the same DrawImageTransformedPart calls made
// directly (goal: within 1.1 times; the element adds no work of its own),
// with pixman's nearest-neighbour affine OVER of the same pictures beside;
// the same at the taken animation's scale 1.2 and alpha 128, with pixman's
// affine OVER through a constant alpha mask beside; and the picture's click
// search over 300 elements that all miss (goal: under 0.1 ms). Each element
// row first checks once that it draws the pixels of its direct row.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/BenchScratch.h"
#include "bench/graphics/image/MemoryImageDrawBench.h"
#include "game/hog/DeferredImageQueue.h"
#include "game/hog/Sprite.h"
#include "game/hog/TPaintElement.h"
#include "game/hog/TPicture.h"
#include "graphics/context/Graphics.h"
#include "graphics/types/Color.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessPlatform.h"
#include "resources/ini/IniFile.h"

namespace {

using namespace DrawBench;

constexpr int kElements = 200;
constexpr int kSide = 80;
constexpr float kTakenScale = 1.2f;
constexpr int kTakenAlpha = 128;

struct Place {
    int x;
    int y;
};

std::vector<Place> Places()
{
    std::vector<Place> places;
    for (uint32_t i = 0; i < kElements; ++i)
        places.push_back({static_cast<int>(Hash(i * 2 + 1) % (kWidth - kSide * 6 / 5)),
                          static_cast<int>(Hash(i * 2 + 2) % (kHeight - kSide * 6 / 5))});
    return places;
}

// 200 elements loaded as a picture loads them, each given its own copy of
// the picture (the element owns it).
struct ElementScene {
    explicit ElementScene(float scale)
        : picture(Discs(kSide, kSide, 34, 200)), places(Places())
    {
        Tandry::IniFile layers;
        Tandry::IniFile pic;
        std::string text = "[p]\n";
        for (int i = 0; i < kElements; ++i)
            text += "e" + std::to_string(i) + " = " + std::to_string(places[i].x) + " " +
                    std::to_string(places[i].y) + " 0 0 0 255 1\n";
        layers.LoadText(text);
        pic.LoadText("[p]\n");
        for (int i = 0; i < kElements; ++i) {
            layers.UseSection("p");
            pic.UseSection("p");
            auto element = std::make_unique<Tandry::TPaintElement>("e" + std::to_string(i), "", layers, pic, false);
            element->frames[0].sprite->SetImage(MakeImage(picture).release());
            element->ResetToFirstFrame();
            element->scaleA = scale;
            elements.push_back(std::move(element));
        }
        Tandry::ResetDeferredImageQueue();
    }
    void Draw(Tandry::Graphics& g, const Tandry::Color& colour)
    {
        for (const auto& element : elements)
            element->Draw(&g, Tandry::Point(), colour);
    }
    // The calls the elements come down to, with the transforms they built.
    void DrawDirect(Tandry::Graphics& g, const Tandry::Color& colour)
    {
        g.SetColorizeImages(true);
        g.SetColor(colour);
        for (size_t i = 0; i < elements.size(); ++i) {
            Tandry::Sprite& sprite = *elements[i]->current;
            g.DrawImageTransformedPart(sprite.image, transforms[i], sprite.sourceRect, 0.0f, 0.0f, true);
        }
        g.SetColorizeImages(false);
    }
    void KeepTransforms()
    {
        for (const auto& element : elements)
            transforms.push_back(element->current->transform);
    }
    Picture picture;
    std::vector<Place> places;
    std::vector<std::unique_ptr<Tandry::TPaintElement>> elements;
    std::vector<Tandry::Transform> transforms;
};

bool SameFrame(Tandry::MemoryImage& a, Tandry::MemoryImage& b)
{
    return std::memcmp(a.GetBits(), b.GetBits(), sizeof(uint32_t) * kWidth * kHeight) == 0;
}

void RunElements(benchmark::State& state, float scale, const Tandry::Color& colour)
{
    ElementScene scene(scale);
    auto screen = MakeImage(Backdrop());
    auto direct = MakeImage(Backdrop());
    Tandry::Graphics g(screen.get());
    Tandry::Graphics d(direct.get());
    scene.Draw(g, colour);
    scene.KeepTransforms();
    scene.DrawDirect(d, colour);
    if (!SameFrame(*screen, *direct))
        std::abort(); // the elements would not be drawing what the direct row draws
    for (auto _ : state) {
        scene.Draw(g, colour);
        benchmark::DoNotOptimize(screen->GetBits());
    }
    CountPixels(state, int64_t{kElements} * kSide * kSide);
}

void RunDirect(benchmark::State& state, float scale, const Tandry::Color& colour)
{
    ElementScene scene(scale);
    auto screen = MakeImage(Backdrop());
    Tandry::Graphics g(screen.get());
    scene.Draw(g, colour);
    scene.KeepTransforms();
    for (auto _ : state) {
        scene.DrawDirect(g, colour);
        benchmark::DoNotOptimize(screen->GetBits());
    }
    CountPixels(state, int64_t{kElements} * kSide * kSide);
}

// The same pictures at the same places (scaled about their top-left corner),
// sampled nearest through the inverse, optionally through a constant mask.
void RunPixman(benchmark::State& state, float scale, int alpha)
{
    const Picture picture = Discs(kSide, kSide, 34, 200);
    const std::vector<Place> places = Places();
    PixmanPicture dest(PIXMAN_a8r8g8b8, kWidth, kHeight, Backdrop().px);
    PixmanPicture source(PIXMAN_a8r8g8b8, kSide, kSide, Premultiplied(picture));
    pixman_image_set_filter(source.Get(), PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_transform_t t;
    pixman_transform_init_scale(&t, pixman_double_to_fixed(1.0 / scale), pixman_double_to_fixed(1.0 / scale));
    pixman_image_set_transform(source.Get(), &t);
    pixman_color_t maskColour = {0, 0, 0, static_cast<uint16_t>(alpha * 257)};
    pixman_image_t* mask = alpha < 255 ? pixman_image_create_solid_fill(&maskColour) : nullptr;
    const int side = static_cast<int>(kSide * scale);
    for (auto _ : state) {
        for (const Place& place : places)
            pixman_image_composite32(PIXMAN_OP_OVER, source.Get(), mask, dest.Get(), 0, 0, 0, 0, place.x, place.y,
                                     side, side);
        benchmark::DoNotOptimize(pixman_image_get_data(dest.Get()));
    }
    if (mask != nullptr)
        pixman_image_unref(mask);
    CountPixels(state, int64_t{kElements} * kSide * kSide);
}

const Tandry::Color kOpaqueWhite(255, 255, 255, 255);
const Tandry::Color kHalf(255, 255, 255, kTakenAlpha);

void BM_HogElements_Draw(benchmark::State& state)
{
    RunElements(state, 1.0f, kOpaqueWhite);
}
void BM_HogElements_DirectTransformedPart(benchmark::State& state)
{
    RunDirect(state, 1.0f, kOpaqueWhite);
}
void BM_HogElements_PixmanNearestOver(benchmark::State& state)
{
    RunPixman(state, 1.0f, 255);
}
void BM_HogElements_TakenDraw(benchmark::State& state)
{
    RunElements(state, kTakenScale, kHalf);
}
void BM_HogElements_TakenDirectTransformedPart(benchmark::State& state)
{
    RunDirect(state, kTakenScale, kHalf);
}
void BM_HogElements_TakenPixmanOverMask(benchmark::State& state)
{
    RunPixman(state, kTakenScale, kTakenAlpha);
}

// 300 findable elements on one spot; the click falls on a transparent
// pixel of every one of them, so each is mapped at all nine probe points.
void BM_HogPicture_FindElementAtMiss(benchmark::State& state)
{
    static Bench::ScratchFolder scratch("moorglen-hog-bench");
    Bench::WorkingFolder inside(scratch.Path());
    Platform::InstallHeadlessPlatform();
    std::filesystem::create_directories("data/hog/many");
    {
        std::ofstream layers("data/hog/many/layers.ini");
        std::ofstream pic("data/hog/many/pic.ini");
        layers << "[many]\n";
        pic << "[many]\n";
        for (int i = 0; i < 300; ++i) {
            layers << "trash/e" << i << " = 0 0 0 0 0 255 " << (i + 1) << "\n";
            pic << "trash/e" << i << " = item" << (i % 20) << "\n";
        }
    }
    const Picture disc = Discs(kSide, kSide, 34, 200);
    {
        Tandry::TPicture picture("many", nullptr);
        for (const auto& element : picture.GetFindables())
            element->frames[0].sprite->SetImage(MakeImage(disc).release());
        Tandry::ResetDeferredImageQueue();
        picture.BuildItemList();
        if (picture.GetElements().size() != 301 || picture.FindElementAt(kSide - 3, kSide - 3) != nullptr)
            std::abort(); // the click must reach every element and miss
        for (auto _ : state)
            benchmark::DoNotOptimize(picture.FindElementAt(kSide - 3, kSide - 3));
    }
    Platform::ResetPlatform();
}

} // namespace

BENCHMARK(BM_HogElements_Draw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HogElements_DirectTransformedPart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HogElements_PixmanNearestOver)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HogElements_TakenDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HogElements_TakenDirectTransformedPart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HogElements_TakenPixmanOverMask)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HogPicture_FindElementAtMiss)->Unit(benchmark::kMicrosecond);
