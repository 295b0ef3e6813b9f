// The game's start-up on the sample data, headless: from the game object's
// Init to the first frame the title screen presents. Beside it, in the same
// run, the same work done bare from bytes already read into memory: the same
// picture files decoded with libpng, and the same Ogg files opened with bare
// Tremor as the start-up opens them (its music is streamed: the headers are
// read, no sound is decoded yet). Which files those are is recorded from a
// first, untimed start-up: every PNG and Ogg file the file layer opened.
// Goal: at most 1.5 x the bare work; the start-up's row carries the ratio,
// with the bare work run once after each start-up.
#include "bench/audio/TremorMemory.h"
#include "bench/game/support/BarePng.h"
#include "bench/game/support/HeadlessGame.h"
#include "bench/game/support/RecordingPak.h"

#include <benchmark/benchmark.h>
#include <tremor/ivorbisfile.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <mutex>
#include <set>
#include <vector>

namespace {

using BenchGame::DecodePng;
using BenchGame::HeadlessGame;
using BenchGame::RecordingPak;
using Clock = std::chrono::steady_clock;

// One start-up, stopped at its first presented frame; the wall time from
// Init to that frame, or a negative time when no frame came.
double StartUpSeconds()
{
    Platform::HeadlessPlatform& platform = HeadlessGame::InstallPlatform();
    Clock::time_point presented{};
    bool seen = false;
    // The loop sleeps after each update; the first sleep after a present
    // is the nearest this hook comes to the frame.
    HeadlessGame::OnAdvance([&] {
        if (seen || platform.Presenter().GetPresentCount() == 0)
            return;
        seen = true;
        presented = Clock::now();
        Platform::InputEvent quit;
        quit.kind = Platform::InputEventKind::Quit;
        platform.Windows().Inject(quit);
    });
    Clock::time_point start;
    {
        auto game = std::make_unique<Tandry::GameApp>();
        start = Clock::now();
        game->Init();
        game->Start();
    }
    HeadlessGame::OnAdvance(nullptr);
    HeadlessGame::Reset();
    return seen ? std::chrono::duration<double>(presented - start).count() : -1.0;
}

bool EndsWith(std::string name, const char* extension)
{
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    const std::string tail(extension);
    return name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
}

std::vector<uint8_t> ReadLoose(std::string name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
    std::ifstream in(HeadlessGame::GameFolder() / name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct StartFiles {
    std::vector<std::vector<uint8_t>> pngs;
    std::vector<std::vector<uint8_t>> oggs;
    int64_t pngBytes = 0;
    int64_t oggBytes = 0;
};

// The PNG and Ogg files a start-up opens, read once from the loose copy.
const StartFiles& TheStartFiles()
{
    static const StartFiles files = [] {
        StartFiles found;
        if (!HeadlessGame::Prepare())
            return found;
        Tandry::PakInterface* shared = Tandry::GetSharedPakInterface();
        RecordingPak recorder;
        Tandry::PublishPakInterface(&recorder);
        StartUpSeconds();
        Tandry::PublishPakInterface(shared);
        for (const std::string& name : recorder.Names()) {
            std::vector<uint8_t> bytes = ReadLoose(name);
            if (bytes.empty())
                continue;
            if (EndsWith(name, ".png")) {
                found.pngBytes += static_cast<int64_t>(bytes.size());
                found.pngs.push_back(std::move(bytes));
            } else if (EndsWith(name, ".ogg")) {
                found.oggBytes += static_cast<int64_t>(bytes.size());
                found.oggs.push_back(std::move(bytes));
            }
        }
        recorder.Reset();
        return found;
    }();
    return files;
}

void ReportFiles(benchmark::State& state, const StartFiles& files)
{
    state.counters["png_files"] = static_cast<double>(files.pngs.size());
    state.counters["ogg_files"] = static_cast<double>(files.oggs.size());
    state.counters["png_kB"] = static_cast<double>(files.pngBytes) / 1024.0;
    state.counters["ogg_kB"] = static_cast<double>(files.oggBytes) / 1024.0;
}

// The stream opened as a music stream opens it: its headers read, its
// length and format known, nothing decoded.
bool OpenOgg(const std::vector<uint8_t>& bytes, int64_t& frames)
{
    BenchTremor::MemoryStream stream{&bytes};
    OggVorbis_File file;
    if (ov_open_callbacks(&stream, &file, nullptr, 0, BenchTremor::kMemoryCallbacks) != 0)
        return false;
    frames = ov_pcm_total(&file, -1) * ov_info(&file, -1)->channels;
    ov_clear(&file);
    return true;
}

struct DecodeTimes {
    double png = 0;
    double ogg = 0;
    bool ok = true;
};

// Every recorded picture decoded and every Ogg file opened once; the seconds
// each kind took.
DecodeTimes DecodeAll(const StartFiles& files)
{
    std::vector<uint32_t> pixels;
    int64_t frames = 0;
    DecodeTimes times;
    const Clock::time_point start = Clock::now();
    for (const std::vector<uint8_t>& png : files.pngs) {
        times.ok = DecodePng(png, pixels) && times.ok;
        benchmark::DoNotOptimize(pixels.data());
    }
    const Clock::time_point pngsDone = Clock::now();
    for (const std::vector<uint8_t>& ogg : files.oggs) {
        times.ok = OpenOgg(ogg, frames) && times.ok;
        benchmark::DoNotOptimize(frames);
    }
    times.png = std::chrono::duration<double>(pngsDone - start).count();
    times.ogg = std::chrono::duration<double>(Clock::now() - pngsDone).count();
    return times;
}

double Runs(const benchmark::State& state)
{
    return static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

void BM_Startup_BareWorkOnTheSameFiles(benchmark::State& state)
{
    const StartFiles& files = TheStartFiles();
    if (files.pngs.empty()) {
        state.SkipWithError("no recorded start-up files");
        return;
    }
    double pngSeconds = 0;
    double oggSeconds = 0;
    for (auto _ : state) {
        const DecodeTimes times = DecodeAll(files);
        if (!times.ok)
            state.SkipWithError("libpng or Tremor failed");
        pngSeconds += times.png;
        oggSeconds += times.ogg;
        state.SetIterationTime(times.png + times.ogg);
    }
    ReportFiles(state, files);
    state.counters["png_ms"] = pngSeconds * 1e3 / Runs(state);
    state.counters["ogg_ms"] = oggSeconds * 1e3 / Runs(state);
}

void BM_Startup_InitToFirstTitleFrame(benchmark::State& state)
{
    const StartFiles& files = TheStartFiles();
    if (!HeadlessGame::Prepare()) {
        state.SkipWithError("no built game folder");
        return;
    }
    double startSeconds = 0;
    double bareSeconds = 0;
    for (auto _ : state) {
        const double seconds = StartUpSeconds();
        if (seconds < 0) {
            state.SkipWithError("the start-up presented no frame");
            return;
        }
        state.SetIterationTime(seconds);
        startSeconds += seconds;
        // Outside the timed part: the bare decoding once per start-up.
        const DecodeTimes bare = DecodeAll(files);
        bareSeconds += bare.png + bare.ogg;
    }
    ReportFiles(state, files);
    state.counters["bare_ms"] = bareSeconds * 1e3 / Runs(state);
    state.counters["ratio_vs_bare"] = bareSeconds > 0 ? startSeconds / bareSeconds : 0;
}

} // namespace

BENCHMARK(BM_Startup_InitToFirstTitleFrame)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Startup_BareWorkOnTheSameFiles)->UseManualTime()->Unit(benchmark::kMillisecond);
