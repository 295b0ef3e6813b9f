// Reading a marked tunable constant, against reading a plain global of the
// same type in the same run. Goal: within 1.5 times while the compiled value
// is in use, and within 2 times once a reparse has set the value.
#include "platform/Platform.h"
#include "platform/headless/HeadlessPlatform.h"
#include "util/ModValReparse.h"
#include "util/ModValReset.h"

#include <benchmark/benchmark.h>

#include <memory>

#include "util/ModValMacros.h"

namespace {

int gPlain = 42;

// The argument is the number of reads per iteration: 1 is a read in a plain
// loop; 16 shows the read's own cost with hardly any loop around it.

int ReadMarked()
{
    return M(42);
}

void BM_ModValPlainGlobal(benchmark::State& state)
{
    const int64_t kReads = state.range(0);
    for (auto _ : state) {
        for (int64_t i = 0; i < kReads; ++i) {
            int value = gPlain;
            benchmark::DoNotOptimize(value);
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kReads);
}

void ReadMarkedLoop(benchmark::State& state)
{
    const int64_t kReads = state.range(0);
    for (auto _ : state) {
        for (int64_t i = 0; i < kReads; ++i) {
            int value = ReadMarked();
            benchmark::DoNotOptimize(value);
            benchmark::ClobberMemory();
        }
    }
    state.SetItemsProcessed(state.iterations() * kReads);
}

void BM_ModValMarkedBeforeReparse(benchmark::State& state)
{
    Tandry::ModValResetForTests();
    ReadMarked();
    ReadMarkedLoop(state);
}

void BM_ModValMarkedAfterReparse(benchmark::State& state)
{
    // The reparse re-reads this file from where the compiler saw it; the
    // headless program file does not exist, so every source file counts as changed.
    Platform::InstallPlatform(std::make_unique<Platform::HeadlessPlatform>());
    Tandry::ModValResetForTests();
    ReadMarked();
    if (!Tandry::ModValReparse()) {
        state.SkipWithError("the reparse did not reach this file");
        Platform::ResetPlatform();
        return;
    }
    ReadMarkedLoop(state);
    Tandry::ModValResetForTests();
    Platform::ResetPlatform();
}

} // namespace

BENCHMARK(BM_ModValPlainGlobal)->Arg(1)->Arg(16);
BENCHMARK(BM_ModValMarkedBeforeReparse)->Arg(1)->Arg(16);
BENCHMARK(BM_ModValMarkedAfterReparse)->Arg(1)->Arg(16);
