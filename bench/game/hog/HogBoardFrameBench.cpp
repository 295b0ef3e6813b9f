// One software frame of the hidden-object board's picture at 1024 x 768: the
// screen cleared, a picture of 60 elements (80 x 80 anti-aliased pictures at
// whole-pixel places) drawn by TPicture::Draw with its panel, and the panel
// drawn a second time over the HUD's place, as the board draws it. Beside it,
// in the same run: a memcpy of the frame (goal: the frame within 8 times) and
// pixman laying the same pictures OVER the same places (goal: within 1.3
// times); the frame's own goal is 2 ms on one core. No font is bound, so the
// panel's lines cost only their walk.
#include "bench/BenchScratch.h"
#include "bench/game/support/PlacedPictures.h"
#include "bench/graphics/image/MemoryImageDrawBench.h"
#include "game/animation/ProcessList.h"
#include "game/hog/DeferredImageQueue.h"
#include "game/hog/Sprite.h"
#include "game/hog/TMessenger.h"
#include "game/hog/TNotepad.h"
#include "game/hog/TPaintElement.h"
#include "game/hog/TPicture.h"
#include "graphics/context/Graphics.h"
#include "platform/Platform.h"
#include "platform/headless/HeadlessPlatform.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace DrawBench;

constexpr int kFrameElements = 60;
constexpr int kFrameSide = 80;

struct FramePlace {
    int x;
    int y;
};

std::vector<FramePlace> FramePlaces()
{
    std::vector<FramePlace> places;
    for (uint32_t i = 0; i < kFrameElements; ++i)
        places.push_back({static_cast<int>(Hash(i * 2 + 11) % (kWidth - kFrameSide)),
                          static_cast<int>(Hash(i * 2 + 12) % (600 - kFrameSide))});
    return places;
}

// The picture "frame" written as a level would have it and loaded by the
// picture's own loader, each element given its copy of the disc picture.
class FramePicture {
public:
    FramePicture() : mInside(Scratch().Path())
    {
        Platform::InstallHeadlessPlatform();
        std::filesystem::create_directories("data/hog/frame");
        {
            std::ofstream layers("data/hog/frame/layers.ini");
            std::ofstream pic("data/hog/frame/pic.ini");
            layers << "[frame]\n";
            pic << "[frame]\n";
            const std::vector<FramePlace> places = FramePlaces();
            for (int i = 0; i < kFrameElements; ++i)
                layers << "e" << i << " = " << places[i].x << " " << places[i].y << " 0 0 0 255 " << (i + 1) << "\n";
        }
        picture = std::make_unique<Tandry::TPicture>("frame", nullptr);
        const Picture disc = Discs(kFrameSide, kFrameSide, 34, 200);
        for (const auto& element : picture->GetScenery())
            element->frames[0].sprite->SetImage(MakeImage(disc).release());
        Tandry::ResetDeferredImageQueue();
        picture->BuildItemList();
        // The 60 elements and the picture's hidden one.
        if (picture->GetElements().size() != kFrameElements + 1)
            std::abort();
    }
    ~FramePicture()
    {
        picture.reset();
        Tandry::FreeAllProcesses();
        Tandry::ResetMessageBus();
        Platform::ResetPlatform();
    }
    FramePicture(const FramePicture&) = delete;
    FramePicture& operator=(const FramePicture&) = delete;

    void Draw(Tandry::Graphics& g)
    {
        g.SetColor(Tandry::Color(0, 0, 0, 255));
        g.FillRect(0, 0, kWidth, kHeight);
        picture->Draw(&g);
        picture->GetNotepad().Draw(&g);
    }

    std::unique_ptr<Tandry::TPicture> picture;

private:
    static Bench::ScratchFolder& Scratch()
    {
        static Bench::ScratchFolder scratch("moorglen-hog-frame-bench");
        return scratch;
    }
    Bench::WorkingFolder mInside;
};

void BM_HogBoardFrame_PictureAndPanel(benchmark::State& state)
{
    FramePicture frame;
    auto screen = MakeImage(Backdrop());
    Tandry::Graphics g(screen.get());
    for (auto _ : state) {
        frame.Draw(g);
        benchmark::DoNotOptimize(screen->GetBits());
    }
    CountPixels(state, int64_t{kWidth} * kHeight);
}

void BM_HogBoardFrame_Memcpy(benchmark::State& state)
{
    const Picture from = Backdrop();
    std::vector<uint32_t> to(from.px.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.px.data(), to.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
    }
    CountPixels(state, int64_t{kWidth} * kHeight);
}

void BM_HogBoardFrame_PixmanOver(benchmark::State& state)
{
    auto disc = MakeImage(Discs(kFrameSide, kFrameSide, 34, 200));
    std::vector<BenchGame::Placed> pictures;
    for (const FramePlace& place : FramePlaces())
        pictures.push_back(BenchGame::Place(disc.get(), place.x, place.y, 1.0f));
    BenchGame::CompositeOverRow(state, pictures, Backdrop().px, kWidth, kHeight);
}

} // namespace

BENCHMARK(BM_HogBoardFrame_PictureAndPanel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HogBoardFrame_Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HogBoardFrame_PixmanOver)->Unit(benchmark::kMillisecond);
