// One update and draw of the open jigsaw into a 1024 x 768 memory image:
// the tray and twenty piece groups, each drawn through DrawImageMatrix with
// the board's tint and clipped to the field's content, beside the same
// drawing-slot calls recorded once and replayed directly (goal: within 1.1
// times, so the game adds no per-frame work of its own). Beside them, pixman
// compositing the same pictures at the same places with OVER, and a memcpy
// of the frame.
#include "bench/game/minigames/MinigameFrameSupport.h"
#include "game/minigames/QstFieldPuzzle.h"

namespace {

using namespace MinigameBench;

// Twenty pieces of 80 x 80 on a 5 x 4 grid inside a tray of 600, the cloth
// beside them; piece 1 lies fixed, the other nineteen are scattered.
std::unique_ptr<OpenGame> MakeJigsaw()
{
    std::vector<std::pair<std::string, std::array<int, 3>>> layers = {{"g/bg", {212, 84, 600}},
                                                                       {"g/redy", {232, 104, 560}}};
    for (int number = 1; number <= 20; ++number)
        layers.push_back({Tandry::FormatString("g/parts/%02d", number),
                          {252 + 80 * ((number - 1) % 5), 124 + 80 * ((number - 1) / 5), 80}});
    return std::make_unique<OpenGame>("puzzle", layers);
}

void BM_JigsawFrame_Memcpy(benchmark::State& state)
{
    const std::vector<uint32_t> from(static_cast<size_t>(kFrameWidth) * kFrameHeight, 0xFF202020u);
    std::vector<uint32_t> to(from.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), sizeof(uint32_t) * from.size());
        benchmark::ClobberMemory();
    }
}

BENCHMARK(BM_MinigameFrame_Game<MakeJigsaw>)->Name("BM_JigsawFrame_Game")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MinigameFrame_Replay<MakeJigsaw>)->Name("BM_JigsawFrame_Replay")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MinigameFrame_Pixman<MakeJigsaw>)->Name("BM_JigsawFrame_Pixman")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JigsawFrame_Memcpy)->Unit(benchmark::kMicrosecond);

} // namespace
