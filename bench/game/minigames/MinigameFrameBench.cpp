// One update and draw of an open mini-game into a 1024 x 768 memory image,
// beside the same drawing-slot calls recorded once by a recording
// destination and replayed directly onto the image (goal: within 1.1 times,
// so the games add no per-frame work of their own): the safe with ten
// glowing buttons and its dial turning, the door lock with its cylinder,
// four pins, arrow and shaking hairpin. Each game row first checks once that
// its frame has the replay's pixels. The tile lock mid-turn (nine tiles,
// four keys turning, the cover fading), the music box rolling (drum,
// preview, 70 pins with lights and glows, overlays) and the spy glass (a
// lens of 12 textured triangles about the mouse, which stands mid-frame,
// scale lines, glint, rim) likewise. Beside
// them, pixman compositing the same pictures at the recorded places and
// within the recorded clips, OVER or ADD as drawn, through a constant mask
// for a faded one, turned ones by pixman's bilinear affine transform about
// their centre, and each lens triangle as its bounding box through the
// affine map of its texture coordinates.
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

std::unique_ptr<OpenGame> MakeTileLock()
{
    std::vector<std::pair<std::string, std::array<int, 3>>> layers = {{"g/back_clear", {352, 224, 320}},
                                                                       {"g/back_redy", {352, 224, 320}}};
    for (int i = 0; i < 9; ++i)
        layers.push_back({Tandry::FormatString("g/%02d", i + 1), {362 + 100 * (i % 3), 234 + 100 * (i / 3), 96}});
    for (int k = 1; k <= 4; ++k) {
        const int cx = 460 + 100 * ((k - 1) % 2);
        const int cy = 332 + 100 * ((k - 1) / 2);
        layers.push_back({Tandry::FormatString("g/zamok_%02d/round_%02d", k, k), {cx - 18, cy - 18, 36}});
        layers.push_back({Tandry::FormatString("g/zamok_%02d/key_%02d", k, k), {cx - 18, cy - 18, 36}});
    }
    return std::make_unique<OpenGame>("lock15", layers);
}

std::unique_ptr<OpenGame> MakeMusicBox()
{
    std::vector<std::pair<std::string, std::array<int, 3>>> layers = {
        {"g/bg", {212, 159, 450}},
        {"g/baraban/_base", {272, 325, 240}},
        {"g/baraban_small/_base_small", {272, 180, 240}},
        {"g/buttons/button", {290, 340, 30}},
        {"g/buttons/button_right", {336, 340, 30}},
        {"g/buttons/button_bottom", {290, 388, 30}},
        {"g/_button_light", {285, 335, 40}},
        {"g/baraban_small/_lines2", {272, 180, 120}},
        {"g/baraban/_lines", {272, 325, 240}},
        {"g/_volume", {246, 315, 24}},
        {"g/_kolki", {272, 304, 16}},
        {"g/_volume2", {614, 315, 24}},
        {"g/_mask_small", {272, 180, 120}},
        {"g/_mask_big", {272, 325, 240}},
        {"g/lock_button/lock_in", {660, 410, 70}},
        {"g/lock_button/lock_ac", {660, 410, 70}},
    };
    for (int n = 1; n <= 7; ++n)
        layers.push_back({Tandry::FormatString("g/notes/%d", n), {n <= 5 ? 294 + 68 * (n - 1) : 294, 260 - 12 * (n - 1), 24}});
    return std::make_unique<OpenGame>("musicbox", layers);
}

// The lens follows the window's mouse, which stands mid-frame: the rim
// about it, the lens over the hidden picture.
std::unique_ptr<OpenGame> MakeSpyGlass()
{
    const Tandry::Point middle(kFrameWidth / 2, kFrameHeight / 2);
    return std::make_unique<OpenGame>("spy_glass",
                                      std::vector<std::pair<std::string, std::array<int, 3>>>{
                                          {"g/back", {0, 0, 768}},
                                          {"g/_back_01", {0, 0, 768}},
                                          {"g/_riski", {402, 274, 220}},
                                          {"g/_blik", {462, 354, 100}},
                                          {"g/_ramka", {392, 264, 240}}},
                                      &middle);
}

// The spy glass's game row, once its lens is seen about the mouse: every
// lens triangle starts at the middle of the frame.
void BM_MinigameFrame_SpyGlassGame(benchmark::State& state)
{
    int triangles = 0;
    bool centred = true;
    {
        const std::unique_ptr<OpenGame> open = MakeSpyGlass();
        for (const Tandry::SlotCall& c : Record(*open->game)) {
            if (c.slot != Tandry::Slot::BltTrianglesTex)
                continue;
            for (const auto& triangle : c.triangles) {
                ++triangles;
                centred = centred && triangle[0].x + c.fx == kFrameWidth / 2 && triangle[0].y + c.fy == kFrameHeight / 2;
            }
        }
    }
    if (triangles == 0 || !centred) {
        state.SkipWithError("the lens is not about the mouse in the middle of the frame");
        return;
    }
    BM_MinigameFrame_Game<MakeSpyGlass>(state);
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

BENCHMARK(BM_MinigameFrame_Game<MakeTileLock>)->Name("BM_MinigameFrame_TileLock_Game")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MinigameFrame_Replay<MakeTileLock>)
    ->Name("BM_MinigameFrame_TileLock_Replay")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MinigameFrame_Pixman<MakeTileLock>)
    ->Name("BM_MinigameFrame_TileLock_Pixman")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MinigameFrame_Game<MakeMusicBox>)->Name("BM_MinigameFrame_MusicBox_Game")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MinigameFrame_Replay<MakeMusicBox>)
    ->Name("BM_MinigameFrame_MusicBox_Replay")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MinigameFrame_Pixman<MakeMusicBox>)
    ->Name("BM_MinigameFrame_MusicBox_Pixman")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MinigameFrame_SpyGlassGame)->Name("BM_MinigameFrame_SpyGlass_Game")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MinigameFrame_Replay<MakeSpyGlass>)
    ->Name("BM_MinigameFrame_SpyGlass_Replay")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MinigameFrame_Pixman<MakeSpyGlass>)
    ->Name("BM_MinigameFrame_SpyGlass_Pixman")
    ->Unit(benchmark::kMicrosecond);

} // namespace
