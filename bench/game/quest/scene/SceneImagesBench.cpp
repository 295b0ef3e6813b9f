// QstScene::LoadImages of the sample's "lamphouse" on the started game (its
// pictures read from the game's pack and decoded), beside the same PNG files
// decoded with bare libpng from bytes already in memory. Goal: within
// 1.15 x. Which files those are is recorded from a first, untimed load on a
// fresh scene: every PNG file the file layer opened. The scene's FreeImages
// between loads is not timed.
#include "bench/game/support/BarePng.h"
#include "bench/game/support/RecordingPak.h"
#include "bench/game/support/SampleScenes.h"
#include "game/quest/scene/QstScene.h"
#include "resources/pak/PakFile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

const char* const kScene = "lamphouse";

// The bytes of every PNG file one load of the scene's pictures opens.
std::vector<std::vector<uint8_t>> ScenePngs()
{
    Tandry::PakInterface* shared = Tandry::GetSharedPakInterface();
    BenchGame::RecordingPak recorder;
    recorder.AddPakFile("game.dat");
    Tandry::PublishPakInterface(&recorder);
    {
        Tandry::QstScene scene(kScene);
        scene.Load();
        scene.LoadImages();
    }
    Tandry::PublishPakInterface(shared);
    std::vector<std::vector<uint8_t>> pngs;
    for (const std::string& name : recorder.Names()) {
        if (name.size() < 4 || name.compare(name.size() - 4, 4, ".png") != 0)
            continue;
        std::unique_ptr<char[]> whole(Tandry::PakReadWholeFile(name));
        if (whole == nullptr)
            continue;
        // The file layer's reader puts a NUL after the bytes; the size is the pack's.
        Tandry::PakFileHandle* file = Tandry::PakOpen(name, "rb");
        Tandry::PakSeek(file, 0, SEEK_END);
        const size_t size = static_cast<size_t>(Tandry::PakTell(file));
        Tandry::PakClose(file);
        pngs.emplace_back(whole.get(), whole.get() + size);
    }
    recorder.Reset();
    return pngs;
}

void Report(benchmark::State& state, const std::vector<std::vector<uint8_t>>& pngs)
{
    int64_t bytes = 0;
    for (const auto& png : pngs)
        bytes += static_cast<int64_t>(png.size());
    state.counters["png_files"] = static_cast<double>(pngs.size());
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_SceneImages_LoadImages(benchmark::State& state)
{
    BenchGame::SampleScenes rig;
    Tandry::QstScene* scene = rig.Ready() ? BenchGame::SampleScenes::Scene(kScene) : nullptr;
    const std::vector<std::vector<uint8_t>> pngs = rig.Ready() ? ScenePngs() : std::vector<std::vector<uint8_t>>{};
    if (scene == nullptr || pngs.empty()) {
        state.SkipWithError("lamphouse did not load its pictures");
        return;
    }
    for (auto _ : state) {
        scene->LoadImages();
        state.PauseTiming();
        scene->FreeImages();
        state.ResumeTiming();
    }
    Report(state, pngs);
}

void BM_SceneImages_BareLibpng(benchmark::State& state)
{
    BenchGame::SampleScenes rig;
    const std::vector<std::vector<uint8_t>> pngs = rig.Ready() ? ScenePngs() : std::vector<std::vector<uint8_t>>{};
    if (pngs.empty() || !BenchGame::DecodesAll(pngs)) {
        state.SkipWithError("the pictures did not decode");
        return;
    }
    BenchGame::TimeBareDecodes(state, pngs);
    Report(state, pngs);
}

} // namespace

BENCHMARK(BM_SceneImages_LoadImages)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SceneImages_BareLibpng)->Unit(benchmark::kMillisecond);
