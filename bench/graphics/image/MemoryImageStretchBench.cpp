// StretchBlt of memory images onto a 1024 x 768 destination, beside the
// outside references measured in the same run: the nearest path enlarging
// 512 x 384 beside SDL_BlitScaled, the filtered path enlarging 512 x 384 and
// reducing 2048 x 1536 beside pixman's bilinear filter. Goal: a ratio of at
// least 1.0 against each. The filtered path also reports its allocations per
// call. The reduction's own goal is at most three times one read of its
// source, timed as a plain sum of the 2048 x 1536 words. The filtered rows
// give their ratios to the references timed in the same repetition.
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "bench/graphics/image/MemoryImageCheck.h"
#include "bench/graphics/image/MemoryImageDrawBench.h"
#include "bench/graphics/rasterizer/RasterizerBench.h"
#include "graphics/types/Color.h"
#include "graphics/types/Rect.h"

namespace {

std::atomic<int64_t> gAllocations{0};

} // namespace

// Counts every allocation of the benchmark program. The library's delete
// frees what malloc gave; kept out of line so that callers see a plain new.
[[gnu::noinline]] void* operator new(std::size_t size)
{
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

namespace {

using namespace DrawBench;
using Tandry::Rect;

constexpr int64_t kFrame = int64_t{kWidth} * kHeight;

const Picture& Source(int which)
{
    static const Picture small = Discs(kWidth / 2, kHeight / 2, 40, 100);
    static const Picture large = Discs(kWidth * 2, kHeight * 2, 150, 400);
    return which == 0 ? small : large;
}

void Label(benchmark::State& state, int which)
{
    state.SetLabel(which == 0 ? "512x384 enlarged" : "2048x1536 reduced");
    CountPixels(state, kFrame);
}

void BM_StretchNearest_MemoryImage(benchmark::State& state)
{
    auto source = MakeImage(Source(0));
    auto dest = MakeImage(Backdrop());
    const Rect all(0, 0, kWidth, kHeight);
    for (auto _ : state) {
        dest->StretchBlt(source.get(), all, Rect(0, 0, kWidth / 2, kHeight / 2), all, Tandry::Color::White, 0, true);
        benchmark::DoNotOptimize(dest->mBits.get());
    }
    CheckStretch(state, Backdrop(), *source, all, Rect(0, 0, kWidth / 2, kHeight / 2), all, true);
    Label(state, 0);
}

void BM_StretchNearest_SdlBlitScaled(benchmark::State& state)
{
    const Picture& picture = Source(0);
    SdlPicture source(SDL_PIXELFORMAT_ARGB8888, picture.width, picture.height, picture.px);
    SdlPicture dest(SDL_PIXELFORMAT_ARGB8888, kWidth, kHeight, Backdrop().px);
    SDL_SetSurfaceBlendMode(source.Get(), SDL_BLENDMODE_BLEND);
    for (auto _ : state) {
        SDL_Rect to{0, 0, kWidth, kHeight};
        SDL_BlitScaled(source.Get(), nullptr, dest.Get(), &to);
        benchmark::DoNotOptimize(dest.Get()->pixels);
    }
    Label(state, 0);
}

// Pixman's bilinear scale of a source onto the frame, OVER.
class PixmanScale {
public:
    explicit PixmanScale(int which)
        : mPicture(Source(which)), mSource(PIXMAN_a8r8g8b8, mPicture.width, mPicture.height, Premultiplied(mPicture)),
          mDest(PIXMAN_a8r8g8b8, kWidth, kHeight, Backdrop().px)
    {
        pixman_transform_t scale;
        pixman_transform_init_scale(&scale, pixman_double_to_fixed(double(mPicture.width) / kWidth),
                                    pixman_double_to_fixed(double(mPicture.height) / kHeight));
        pixman_image_set_transform(mSource.Get(), &scale);
        pixman_image_set_filter(mSource.Get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
    }

    void Draw()
    {
        pixman_image_composite32(PIXMAN_OP_OVER, mSource.Get(), nullptr, mDest.Get(), 0, 0, 0, 0, 0, 0, kWidth,
                                 kHeight);
        benchmark::DoNotOptimize(pixman_image_get_data(mDest.Get()));
    }

private:
    const Picture& mPicture;
    PixmanPicture mSource;
    PixmanPicture mDest;
};

// One read of the large source: a plain sum of its words.
void ReadSourceOnce()
{
    uint32_t sum = 0;
    for (const uint32_t word : Source(1).px)
        sum += word;
    benchmark::DoNotOptimize(sum);
}

// Besides its time, each repetition reports its ratio to pixman's scale
// (vs_pixman, above 1 when faster) and, for the reduction, its time in reads
// of the source (reads), both against references timed just before its loop
// under the same load.
void BM_StretchFiltered_MemoryImage(benchmark::State& state)
{
    using namespace Tandry::RasterBench;
    const int which = static_cast<int>(state.range(0));
    auto source = MakeImage(Source(which));
    auto dest = MakeImage(Backdrop());
    const Rect all(0, 0, kWidth, kHeight);
    const Rect from(0, 0, source->mWidth, source->mHeight);
    PixmanScale pixman(which);
    const double pixmanRate = ReferenceRate("pixman bilinear scale", [&] { pixman.Draw(); }, kFrame);
    const double readRate = which == 1 ? ReferenceRate("one read of the source", ReadSourceOnce, kFrame) : 0;
    int64_t allocations = 0;
    const LoopTimer timer;
    for (auto _ : state) {
        const int64_t before = gAllocations.load(std::memory_order_relaxed);
        dest->StretchBlt(source.get(), all, from, all, Tandry::Color::White, 0, false);
        allocations += gAllocations.load(std::memory_order_relaxed) - before;
        benchmark::DoNotOptimize(dest->mBits.get());
    }
    timer.ReportRatio(state, kFrame, "vs_pixman", pixmanRate);
    if (which == 1) {
        timer.ReportRatio(state, kFrame, "reads", readRate);
        state.counters["reads"] = 1 / state.counters["reads"];
    }
    state.counters["allocs/call"] =
        benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    // After the ratios, whose clock runs to them.
    CheckStretch(state, Backdrop(), *source, all, from, all, false);
    Label(state, which);
}

void BM_StretchFiltered_PixmanBilinear(benchmark::State& state)
{
    const int which = static_cast<int>(state.range(0));
    PixmanScale pixman(which);
    for (auto _ : state)
        pixman.Draw();
    Label(state, which);
}

void BM_StretchFiltered_ReadSourceOnce(benchmark::State& state)
{
    for (auto _ : state)
        ReadSourceOnce();
    state.SetLabel("2048x1536 words summed");
    CountPixels(state, kFrame);
}

} // namespace

BENCHMARK(BM_StretchFiltered_ReadSourceOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StretchNearest_MemoryImage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StretchNearest_SdlBlitScaled)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StretchFiltered_MemoryImage)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StretchFiltered_PixmanBilinear)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
