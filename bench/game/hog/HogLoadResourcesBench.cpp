// The hidden-object board's LoadResources on a picture of 120 layers (the
// attic's pictures in turn, each copied under a layer name of its own) on the
// started game, beside the same PNG files decoded with bare libpng from bytes
// already in memory (goal: within 1.15 x). A second reference has libpng read
// the same files from disk itself, as the board must. Which files those are
// is recorded from a first, untimed load. The picture's making (which queues
// its images) and its deletion are not timed.
#include "bench/game/hog/AtticHeap.h"
#include "bench/game/support/BarePng.h"
#include "bench/game/support/RecordingPak.h"
#include "bench/game/support/SampleScenes.h"
#include "game/hog/DeferredImageQueue.h"
#include "game/hog/ISpy.h"
#include "game/hog/Sprite.h"
#include "game/hog/TMessenger.h"
#include "game/hog/TPaintElement.h"
#include "game/hog/TPicture.h"
#include "platform/fs/PathResolver.h"
#include "resources/pak/PakFile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kLayers = 120;
std::vector<uint8_t> PakBytes(const std::string& name)
{
    Tandry::PakFileHandle* file = Tandry::PakOpen(name, "rb");
    if (file == nullptr)
        return {};
    Tandry::PakSeek(file, 0, SEEK_END);
    const size_t size = static_cast<size_t>(Tandry::PakTell(file));
    Tandry::PakClose(file);
    std::unique_ptr<char[]> whole(Tandry::PakReadWholeFile(name));
    if (whole == nullptr)
        return {};
    return std::vector<uint8_t>(whole.get(), whole.get() + size);
}

// The heap's images queued, as the level's picture queues them for the board.
std::unique_ptr<Tandry::TPicture> QueueHeap()
{
    Tandry::ResetDeferredImageQueue();
    return std::make_unique<Tandry::TPicture>("heap", nullptr, false);
}

// The names of every PNG file one load of the heap opens.
std::vector<std::string> HeapPngNames(Tandry::ISpy& board)
{
    Tandry::PakInterface* shared = Tandry::GetSharedPakInterface();
    BenchGame::RecordingPak recorder;
    recorder.AddPakFile("game.dat");
    Tandry::PublishPakInterface(&recorder);
    {
        const std::unique_ptr<Tandry::TPicture> picture = QueueHeap();
        board.LoadResources();
    }
    Tandry::PublishPakInterface(shared);
    std::vector<std::string> names;
    for (const std::string& name : recorder.Names())
        if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".png") == 0)
            names.push_back(name);
    recorder.Reset();
    return names;
}

// Their bytes.
std::vector<std::vector<uint8_t>> HeapPngs(Tandry::ISpy& board)
{
    std::vector<std::vector<uint8_t>> pngs;
    for (const std::string& name : HeapPngNames(board))
        pngs.push_back(PakBytes(name));
    return pngs;
}

// Every layer came with its picture.
bool AllLoaded(const Tandry::TPicture& picture)
{
    int loaded = 0;
    for (const auto* list : {&picture.GetScenery(), &picture.GetFindables()})
        for (const auto& element : *list)
            for (const auto& frame : element->frames)
                loaded += frame.sprite != nullptr && frame.sprite->image != nullptr ? 1 : 0;
    return loaded == kLayers;
}

void Report(benchmark::State& state, const std::vector<std::vector<uint8_t>>& pngs)
{
    int64_t bytes = 0;
    for (const auto& png : pngs)
        bytes += static_cast<int64_t>(png.size());
    state.counters["png_files"] = static_cast<double>(pngs.size());
    state.SetBytesProcessed(state.iterations() * bytes);
}

void BM_HogLoadResources_Board(benchmark::State& state)
{
    const bool written = BenchGame::WriteAtticHeap("heap", kLayers, false);
    BenchGame::SampleScenes rig;
    if (!written || !rig.Ready()) {
        state.SkipWithError("the game or the heap's pictures are missing");
        return;
    }
    {
        Tandry::ISpy board;
        const std::vector<std::vector<uint8_t>> pngs = HeapPngs(board);
        {
            const std::unique_ptr<Tandry::TPicture> check = QueueHeap();
            board.LoadResources();
            if (pngs.size() != kLayers || !AllLoaded(*check)) {
                const std::string error = "the heap did not load its 120 pictures: " + std::to_string(pngs.size()) +
                                          " files, " + std::to_string(check->GetScenery().size()) + " scenery";
                state.SkipWithError(error.c_str());
                return;
            }
        }
        for (auto _ : state) {
            state.PauseTiming();
            std::unique_ptr<Tandry::TPicture> picture = QueueHeap();
            state.ResumeTiming();
            board.LoadResources();
            state.PauseTiming();
            picture.reset();
            state.ResumeTiming();
        }
        Report(state, pngs);
    }
    Tandry::ResetMessageBus();
}

void BM_HogLoadResources_BareLibpng(benchmark::State& state)
{
    const bool written = BenchGame::WriteAtticHeap("heap", kLayers, false);
    BenchGame::SampleScenes rig;
    if (!written || !rig.Ready()) {
        state.SkipWithError("the game or the heap's pictures are missing");
        return;
    }
    std::vector<std::vector<uint8_t>> pngs;
    {
        Tandry::ISpy board;
        pngs = HeapPngs(board);
    }
    Tandry::ResetMessageBus();
    if (pngs.size() != kLayers || !BenchGame::DecodesAll(pngs)) {
        state.SkipWithError("the pictures did not decode");
        return;
    }
    BenchGame::TimeBareDecodes(state, pngs);
    Report(state, pngs);
}

void BM_HogLoadResources_BareLibpngFiles(benchmark::State& state)
{
    const bool written = BenchGame::WriteAtticHeap("heap", kLayers, false);
    BenchGame::SampleScenes rig;
    if (!written || !rig.Ready()) {
        state.SkipWithError("the game or the heap's pictures are missing");
        return;
    }
    std::vector<std::string> paths;
    std::vector<std::vector<uint8_t>> pngs;
    {
        Tandry::ISpy board;
        for (const std::string& name : HeapPngNames(board)) {
            paths.push_back(Platform::PathResolver::Resolve(name));
            pngs.push_back(PakBytes(name));
        }
    }
    Tandry::ResetMessageBus();
    std::vector<uint32_t> pixels;
    for (const std::string& path : paths) {
        if (!BenchGame::DecodePngFile(path, pixels)) {
            state.SkipWithError("the pictures did not decode from their files");
            return;
        }
    }
    if (paths.size() != kLayers) {
        state.SkipWithError("the heap did not open its 120 pictures");
        return;
    }
    for (auto _ : state) {
        for (const std::string& path : paths) {
            BenchGame::DecodePngFile(path, pixels);
            benchmark::DoNotOptimize(pixels.data());
        }
    }
    Report(state, pngs);
}

} // namespace

BENCHMARK(BM_HogLoadResources_Board)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HogLoadResources_BareLibpng)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HogLoadResources_BareLibpngFiles)->Unit(benchmark::kMillisecond);
