// The hidden-object board's LoadResources on a picture of 120 layers (the
// attic's pictures in turn, each copied under a layer name of its own) on the
// started game. The goal's reference is the same PNG files decoded with bare
// libpng reading each file from disk itself, as the board must (goal: within
// 1.15 x); the board's row carries that ratio, both timed in the same run in
// thread CPU time. A lighter reference, named so, decodes the same bytes
// already in memory and reads no file. All three decode to the same BGRA
// words with libpng's CRC and Adler-32 checks on. Which files those are is
// recorded from a first, untimed load. The picture's making (which queues its
// images) and its deletion are not timed.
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

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <ctime>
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

// The files behind those names, as libpng would open them itself.
std::vector<std::string> HeapPaths(const std::vector<std::string>& names)
{
    std::vector<std::string> paths;
    for (const std::string& name : names)
        paths.push_back(Platform::PathResolver::Resolve(name));
    return paths;
}

double ThreadCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// False when a file did not decode: the reference would time less work than
// the game's row.
bool DecodeFiles(const std::vector<std::string>& paths, std::vector<uint32_t>& pixels)
{
    bool all = true;
    for (const std::string& path : paths) {
        all = BenchGame::DecodePngFile(path, pixels) && all;
        benchmark::DoNotOptimize(pixels.data());
    }
    return all;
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
        const std::vector<std::string> names = HeapPngNames(board);
        const std::vector<std::string> paths = HeapPaths(names);
        std::vector<std::vector<uint8_t>> pngs;
        for (const std::string& name : names)
            pngs.push_back(PakBytes(name));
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
        double boardMs = 0;
        for (auto _ : state) {
            state.PauseTiming();
            std::unique_ptr<Tandry::TPicture> picture = QueueHeap();
            state.ResumeTiming();
            const double start = ThreadCpuMs();
            board.LoadResources();
            boardMs += ThreadCpuMs() - start;
            state.PauseTiming();
            picture.reset();
            state.ResumeTiming();
        }
        // The goal's reference, as many times, right after.
        std::vector<uint32_t> pixels;
        const double start = ThreadCpuMs();
        for (benchmark::IterationCount i = 0; i < state.iterations(); ++i)
            DecodeFiles(paths, pixels);
        const double filesMs = ThreadCpuMs() - start;
        const double loads = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
        state.counters["libpng_files_ms"] = filesMs / loads;
        state.counters["ratio_vs_libpng_files"] = filesMs > 0 ? boardMs / filesMs : 0;
        Report(state, pngs);
    }
    Tandry::ResetMessageBus();
}

void BM_HogLoadResources_BareLibpngFromMemory_Lighter(benchmark::State& state)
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
        const std::vector<std::string> names = HeapPngNames(board);
        paths = HeapPaths(names);
        for (const std::string& name : names)
            pngs.push_back(PakBytes(name));
    }
    Tandry::ResetMessageBus();
    std::vector<uint32_t> pixels;
    if (!DecodeFiles(paths, pixels)) {
        state.SkipWithError("the pictures did not decode from their files");
        return;
    }
    if (paths.size() != kLayers) {
        state.SkipWithError("the heap did not open its 120 pictures");
        return;
    }
    for (auto _ : state)
        DecodeFiles(paths, pixels);
    Report(state, pngs);
}

} // namespace

BENCHMARK(BM_HogLoadResources_Board)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HogLoadResources_BareLibpngFromMemory_Lighter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HogLoadResources_BareLibpngFiles)->Unit(benchmark::kMillisecond);
