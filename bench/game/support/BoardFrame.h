// The whole frame of a board as the player sees it: one update and the
// board's whole draw into a 1024 x 768 memory frame, per iteration. The rig
// holds the board (`rig.board`) and moves it on by one frame (`rig.Update()`).
#pragma once

#include "bench/graphics/image/MemoryImageDrawBench.h"
#include "graphics/context/Graphics.h"
#include "widgets/WidgetFlag.h"
#include "widgets/WidgetFlagState.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace BenchGame {

template <class Rig>
void TimeBoardFrame(benchmark::State& state, Rig& rig)
{
    using namespace DrawBench;
    const Picture backdrop = Backdrop();
    auto screen = MakeImage(backdrop);
    Tandry::WidgetFlagState flags;
    flags.flags = Tandry::WIDGETFLAGS_DRAW | Tandry::WIDGETFLAGS_CLIP;
    const auto frame = [&] {
        rig.Update();
        Tandry::Graphics g(screen.get());
        rig.board->DrawAll(&flags, &g);
    };
    frame();
    if (std::memcmp(screen->GetBits(), backdrop.px.data(), backdrop.px.size() * 4) == 0)
        std::abort(); // the board would be drawing nothing
    for (auto _ : state) {
        frame();
        benchmark::DoNotOptimize(screen->mBits.get());
    }
    CountPixels(state, int64_t{kWidth} * kHeight);
}

} // namespace BenchGame
