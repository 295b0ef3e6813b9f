// One update and draw of an open mini-game into a 1024 x 768 memory image,
// beside the same drawing-slot calls recorded once by a recording
// destination and replayed directly onto the image (goal: within 1.1 times,
// so the games add no per-frame work of their own): the safe with ten
// glowing buttons and its dial turning, the door lock with its cylinder,
// four pins, arrow and shaking hairpin. Each game row first checks once that
// its frame has the replay's pixels. Beside them, pixman compositing the same
// pictures with OVER at the recorded places, through a constant mask for a
// faded one and turned ones by pixman's bilinear affine transform about
// their centre.
#include "bench/game/minigames/MinigameFrameSupport.h"

namespace {

using namespace MinigameBench;

std::unique_ptr<OpenGame> MakeSafe()
{
    std::vector<std::pair<std::string, std::array<int, 3>>> layers = {{"g/bg", {212, 159, 450}},
                                                                       {"g/r", {432, 304, 160}}};
    for (int digit = 0; digit < 10; ++digit)
        layers.push_back({Tandry::FormatString("g/%02d_ac", digit), {300 + 40 * digit, 200 + 30 * (digit % 3), 50}});
    return std::make_unique<OpenGame>("safe", layers);
}

std::unique_ptr<OpenGame> MakeLock()
{
    std::vector<std::pair<std::string, std::array<int, 3>>> layers = {
        {"g/bg", {212, 159, 450}}, {"g/round", {412, 259, 200}}, {"g/arrow", {492, 219, 150}},
        {"g/hairpin", {492, 279, 160}}};
    for (int pin = 1; pin <= 4; ++pin)
        layers.push_back({Tandry::FormatString("g/%02d", pin), {430 + 45 * (pin - 1), 183, 60}});
    return std::make_unique<OpenGame>("door_lock", layers);
}

BENCHMARK(BM_MinigameFrame_Game<MakeSafe>)->Name("BM_MinigameFrame_Safe_Game")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MinigameFrame_Replay<MakeSafe>)->Name("BM_MinigameFrame_Safe_Replay")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MinigameFrame_Game<MakeLock>)->Name("BM_MinigameFrame_DoorLock_Game")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MinigameFrame_Replay<MakeLock>)
    ->Name("BM_MinigameFrame_DoorLock_Replay")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MinigameFrame_Pixman<MakeSafe>)->Name("BM_MinigameFrame_Safe_Pixman")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MinigameFrame_Pixman<MakeLock>)
    ->Name("BM_MinigameFrame_DoorLock_Pixman")
    ->Unit(benchmark::kMicrosecond);

} // namespace
