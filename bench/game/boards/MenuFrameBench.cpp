// One frame of the main menu as the game makes it, on each drawing path: the
// game started headless on the sample data, the menu board on the game's own
// widget manager over the game's screen image, and per frame one update of
// the widget tree, its draw pass and the present of the display. The 3D rows
// run on the Direct3D stand-in, as a window does when the capability test
// passes (the stand-in's driver file, the program, is present); the 2D rows
// without it, where the test warns and the display stays on the 2D path.
// Beside it, in the same row, a memcpy of the 1024 x 768 x 4 frame. Goals:
// each path within 2 ms and within 8 x the memcpy, the ratio carried by the
// row.
#include "bench/game/support/HeadlessGame.h"
#include "game/boards/MainMenu.h"
#include "game/boards/TitleScreen.h"
#include "graphics/display/DDImage.h"
#include "graphics/display/DDInterface.h"
#include "util/RandomGenerator.h"
#include "widgets/WidgetManager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

namespace {

using BenchGame::HeadlessGame;
namespace fs = std::filesystem;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr uint32_t kSeed = 20261212;
// Updates before timing, so that the buttons' fades and the effects settle.
constexpr int kWarmUpdates = 300;

class GameMenu {
public:
    explicit GameMenu(bool threeD)
    {
        if (!HeadlessGame::Prepare())
            return;
        const fs::path program = HeadlessGame::GameFolder() / "moorglen";
        if (threeD)
            std::ofstream(program.string()) << "the program\n";
        else
            fs::remove(program);
        HeadlessGame::InstallPlatform();
        game = std::make_unique<Tandry::GameApp>();
        game->Init();
        fs::remove(program);
        if (game->mDDInterface == nullptr || game->mDDInterface->mScreenImage == nullptr ||
            game->mWidgetManager == nullptr || game->mDDInterface->mIs3D != threeD)
            return;
        manager = game->mWidgetManager;
        // The title screen leaves when the menu comes; the global particles stay.
        for (Tandry::Widget* widget : manager->children) {
            if (dynamic_cast<Tandry::TitleScreen*>(widget) != nullptr)
                widget->visible = false;
        }

        Tandry::CrtSeed(kSeed);
        menu = std::make_unique<Tandry::MainMenu>(false);
        menu->Resize(0, 0, kWidth, kHeight);
        menu->LoadResources();
        menu->OnLoaded();
        menu->SetPlayerName(L"Tester");
        manager->AddWidget(menu.get());
        for (int i = 0; i < kWarmUpdates; ++i)
            Frame();
    }
    ~GameMenu()
    {
        if (menu != nullptr) {
            manager->RemoveWidget(menu.get());
            menu.reset();
        }
        if (game == nullptr)
            return;
        game.reset();
        HeadlessGame::Reset();
    }
    GameMenu(const GameMenu&) = delete;
    GameMenu& operator=(const GameMenu&) = delete;

    bool Ready() const { return menu != nullptr; }

    // One update, the draw pass and the present.
    void Frame()
    {
        manager->UpdateFrame();
        manager->DrawScreen();
        game->mDDInterface->Redraw(nullptr);
    }

    std::unique_ptr<Tandry::GameApp> game;
    Tandry::WidgetManager* manager = nullptr;
    std::unique_ptr<Tandry::MainMenu> menu;
};

double MemcpyFrameMs(benchmark::IterationCount frames)
{
    std::vector<uint32_t> from(static_cast<size_t>(kWidth) * kHeight, 0x12345678u);
    std::vector<uint32_t> to(from.size());
    const auto start = std::chrono::steady_clock::now();
    for (benchmark::IterationCount i = 0; i < frames; ++i) {
        from[static_cast<size_t>(i) % from.size()] ^= 1;
        std::memcpy(to.data(), from.data(), from.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return ms / static_cast<double>(std::max<benchmark::IterationCount>(frames, 1));
}

void BM_MenuFrame_UpdateDrawPresent(benchmark::State& state)
{
    const bool threeD = state.range(0) != 0;
    GameMenu menu(threeD);
    if (!menu.Ready()) {
        state.SkipWithError(threeD ? "the game did not start on the 3D stand-in" : "the game did not start on 2D");
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        menu.Frame();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double frames = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const double memcpyMs = MemcpyFrameMs(state.iterations());

    state.counters["memcpy_ms"] = memcpyMs;
    state.counters["ratio_vs_memcpy"] = memcpyMs > 0 ? ms / frames / memcpyMs : 0;
}

} // namespace

BENCHMARK(BM_MenuFrame_UpdateDrawPresent)->ArgName("d3d")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
