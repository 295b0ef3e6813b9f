// One idle frame of the first start's name box over the main menu, beside
// one idle frame of the menu alone, the box's reference: the game started
// headless on the sample data (2D path), per frame one update of the widget
// tree, its draw pass and the present of what it drew, as the game's loop
// runs them while nobody touches anything. Each row carries the area drawn
// per frame; the box's row, run after the menu's, also its time and area as
// ratios of the menu's. Goal: the box within 1.5 x the menu's time. Under
// callgrind, --toggle-collect='*NameBoxIdleFrame*' counts the timed frames
// alone.
#include "bench/game/support/SampleScenes.h"
#include "graphics/display/DDInterface.h"
#include "tests/game/support/NameBoxScene.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using ShellTest::NameBoxScene;

constexpr uint32_t kSeed = 20261212;
// Updates before timing, so that the effects and the caret are under way.
constexpr int kWarmUpdates = 300;

// One frame, presented as the game presents it; the area drawn.
int64_t PresentedFrame(NameBoxScene& scene, Tandry::DDInterface& display)
{
    const std::vector<Tandry::Rect> parts = scene.Frame();
    display.RedrawParts(parts);
    return NameBoxScene::Area(parts);
}

// Kept out of line for callgrind: the timed frames only.
[[gnu::noinline]] int64_t NameBoxIdleFrame(NameBoxScene& scene, Tandry::DDInterface& display)
{
    return PresentedFrame(scene, display);
}

// Per frame: milliseconds and pixels drawn.
struct FrameFigures {
    double ms = 0;
    double pixels = 0;
};
// The menu's row, for the box's.
FrameFigures gMenu;

void BM_NameBox_IdleFrame(benchmark::State& state)
{
    const bool withBox = state.range(0) != 0;
    BenchGame::SampleScenes scenes;
    if (!scenes.Ready()) {
        state.SkipWithError("the sample game did not start");
        return;
    }
    NameBoxScene scene(scenes.Game());
    if (const std::string missing = scene.OpenMenu(kSeed, withBox, true); !missing.empty()) {
        state.SkipWithError(missing.c_str());
        return;
    }
    if (withBox)
        scene.OpenBox(ShellTest::kFirstStartBox);
    Tandry::DDInterface& display = *scenes.Game().mDDInterface;
    for (int i = 0; i < kWarmUpdates; ++i)
        PresentedFrame(scene, display);

    int64_t pixels = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        pixels += NameBoxIdleFrame(scene, display);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double frames = static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
    const FrameFigures mine{ms / frames, static_cast<double>(pixels) / frames};
    state.counters["drawn_px"] = mine.pixels;
    if (!withBox) {
        gMenu = mine;
        return;
    }
    if (gMenu.ms > 0 && gMenu.pixels > 0) {
        state.counters["ratio_vs_menu"] = mine.ms / gMenu.ms;
        state.counters["area_vs_menu"] = mine.pixels / gMenu.pixels;
    }
}

} // namespace

BENCHMARK(BM_NameBox_IdleFrame)->ArgName("box")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
