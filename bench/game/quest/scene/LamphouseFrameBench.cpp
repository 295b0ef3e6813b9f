// One frame of the sample's "lamphouse" scene on the software path into a
// 1024 x 768 memory image: one UpdateScene (the embers running) and the
// scene's whole draw, with "main" under the "dresser" popup open at full fade
// over its dark back. Goals: within 2 ms on one core, and within 8 x the
// memcpy of the frame (BM_LayerDraw_FrameMemcpy of the same program). Beside
// it, pixman compositing the same picture layers at the same places with OVER
// through a constant mask for the fades and the dark back; the embers'
// particles are not in the pixman row. Its alpha254 row holds every layer's
// alpha at 254 at most, so that pixman blends every pixel as the float-placed
// draw does.
#include "bench/game/support/PlacedPictures.h"
#include "bench/game/support/SampleScenes.h"
#include "bench/graphics/image/MemoryImageDrawBench.h"
#include "game/controls/DarkBack.h"
#include "game/quest/field/QstField.h"
#include "game/quest/field/QstFieldLayer.h"
#include "game/quest/layers/QstImageLayer.h"
#include "game/quest/layers/QstImageLayerData.h"
#include "game/quest/scene/QstScene.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/DDImage.h"
#include "graphics/image/MemoryImage.h"
#include "widgets/WidgetFlag.h"
#include "widgets/WidgetFlagState.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace DrawBench;

constexpr float kFrameSeconds = 0.01f;

// The scene with the dresser open, its fade and its dark back at their ends.
Tandry::QstScene* OpenDresser()
{
    Tandry::QstScene* scene = BenchGame::SampleScenes::Scene("lamphouse");
    if (scene == nullptr)
        return nullptr;
    scene->LoadImages();
    scene->Resize(0, 0, kWidth, kHeight);
    Tandry::QstField* dresser = scene->OpenField("dresser", true);
    if (dresser == nullptr)
        return nullptr;
    for (int update = 0; update < 1000 && dresser->fade < 1.0f; ++update)
        scene->UpdateScene(kFrameSeconds);
    for (Tandry::Widget* child : scene->children)
        if (auto* back = dynamic_cast<Tandry::DarkBack*>(child))
            back->level = back->target;
    return dresser->fade >= 1.0f ? scene : nullptr;
}

Tandry::QstScene* OpenDresser(benchmark::State& state, const BenchGame::SampleScenes& rig)
{
    Tandry::QstScene* scene = rig.Ready() ? OpenDresser() : nullptr;
    if (scene == nullptr)
        state.SkipWithError("lamphouse did not open with its dresser");
    return scene;
}

void BM_LamphouseFrame_Scene(benchmark::State& state)
{
    BenchGame::SampleScenes rig;
    Tandry::QstScene* scene = OpenDresser(state, rig);
    if (scene == nullptr)
        return;
    const Picture backdrop = Backdrop();
    auto screen = MakeImage(backdrop);
    Tandry::WidgetFlagState flags;
    flags.flags = Tandry::WIDGETFLAGS_DRAW | Tandry::WIDGETFLAGS_CLIP;
    const auto frame = [&] {
        scene->UpdateScene(kFrameSeconds);
        Tandry::Graphics g(screen.get());
        scene->DrawAll(&flags, &g);
    };
    frame();
    if (std::memcmp(screen->GetBits(), backdrop.px.data(), backdrop.px.size() * 4) == 0)
        std::abort(); // the scene would be drawing nothing
    for (auto _ : state) {
        frame();
        benchmark::DoNotOptimize(screen->mBits.get());
    }
    CountPixels(state, int64_t{kWidth} * kHeight);
}

// Every shown picture layer of the drawn fields, the dark back between them;
// with `neverOpaque` the layers, which the scene draws at float places, blend
// every pixel.
std::vector<BenchGame::Placed> SceneLayers(Tandry::QstScene& scene, bool neverOpaque)
{
    std::vector<BenchGame::Placed> layers;
    for (Tandry::Widget* child : scene.children) {
        if (auto* back = dynamic_cast<Tandry::DarkBack*>(child)) {
            if (auto* dark = dynamic_cast<Tandry::MemoryImage*>(Tandry::IMAGE_DARK_BACK))
                layers.push_back(BenchGame::Place(dark, 0, 0, back->level * 0.5f));
            continue;
        }
        auto* field = dynamic_cast<Tandry::QstField*>(child);
        if (field == nullptr)
            continue;
        for (Tandry::QstFieldLayer* layer : field->layers) {
            auto* image = dynamic_cast<Tandry::QstImageLayer*>(layer->layer);
            if (image == nullptr || !image->IsVisibleNow() || image->imageData == nullptr ||
                image->imageData->image == nullptr)
                continue;
            layers.push_back(BenchGame::Place(image->imageData->image, field->x + static_cast<int>(image->x),
                                   field->y + static_cast<int>(image->y), image->alpha * field->fade,
                                   neverOpaque));
        }
    }
    return layers;
}

void BM_LamphouseFrame_PixmanOverMask(benchmark::State& state)
{
    BenchGame::SampleScenes rig;
    Tandry::QstScene* scene = OpenDresser(state, rig);
    if (scene == nullptr)
        return;
    const std::vector<BenchGame::Placed> layers = SceneLayers(*scene, state.range(0) != 0);
    BenchGame::CompositeOverRow(state, layers, Backdrop().px, kWidth, kHeight);
    state.counters["layers"] = static_cast<double>(layers.size());
}

} // namespace

BENCHMARK(BM_LamphouseFrame_Scene)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LamphouseFrame_PixmanOverMask)->ArgName("alpha254")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
