// One frame of the main menu at 1024 x 768: the widget manager's draw pass
// over the menu board built on the sample data, its light spots frozen where
// a seeded start leaves them. Without particle effects, player name and
// footer it draws only pictures, so beside it, in the same run, pixman
// composites the same pictures at the same places (OVER, the light spots
// through a constant mask of their alpha). Goal: at most 1.2 x pixman, the
// ratio carried by the menu's row. The whole frame, with the effects, a
// player name and the footer, is reported in a row of its own, without a goal.
#include "bench/game/support/HeadlessGame.h"
#include "game/boards/MainMenu.h"
#include "game/controls/TGameButton.h"
#include "game/layouts/GuiLayout.h"
#include "game/layouts/GuiLayoutEntry.h"
#include "graphics/display/DDImage.h"
#include "graphics/display/DDInterface.h"
#include "util/RandomGenerator.h"
#include "widgets/WidgetManager.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using BenchGame::HeadlessGame;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr uint32_t kSeed = 20261211;
// At most 20 s of updates for a light spot to come on.
constexpr int kMaxUpdates = 2000;

// The game started on the sample data (up to its title screen, which stays
// out of the way), and the menu board made on its own widget manager over
// the game's screen image.
class MenuFrame {
public:
    explicit MenuFrame(bool whole) : manager(nullptr)
    {
        if (!HeadlessGame::Prepare())
            return;
        // The frame is compared on the 2D path, whose screen image holds its
        // pixels: without the program in its folder the capability test does
        // not trust the stand-in's driver.
        std::filesystem::remove(HeadlessGame::GameFolder() / "moorglen");
        HeadlessGame::InstallPlatform();
        game = std::make_unique<Tandry::GameApp>();
        game->Init();
        if (game->mDDInterface == nullptr || game->mDDInterface->mScreenImage == nullptr ||
            game->mDDInterface->mIs3D)
            return;
        screen = game->mDDInterface->mScreenImage;

        Tandry::CrtSeed(kSeed);
        menu = std::make_unique<Tandry::MainMenu>(false);
        if (!whole)
            menu->makeEffect = nullptr;
        menu->Resize(0, 0, kWidth, kHeight);
        menu->LoadResources();
        menu->OnLoaded();
        if (whole) {
            menu->SetPlayerName(L"Tester");
        } else {
            menu->SetPlayerName(L"");
            menu->footer.clear();
        }
        manager.width = kWidth;
        manager.height = kHeight;
        manager.drawImage = screen;
        manager.drawOffsetRect = Tandry::Rect(0, 0, kWidth, kHeight);
        manager.AddWidget(menu.get());
        // Updated as the game updates it (the buttons' over pictures fade
        // out meanwhile) until a spot shines at least half way; frozen there.
        for (int i = 0; i < kMaxUpdates && !ASpotShines(); ++i)
            manager.UpdateFrame();
    }
    ~MenuFrame()
    {
        if (menu != nullptr) {
            manager.RemoveWidget(menu.get());
            menu.reset();
        }
        if (game == nullptr)
            return;
        game.reset();
        HeadlessGame::Reset();
    }
    MenuFrame(const MenuFrame&) = delete;
    MenuFrame& operator=(const MenuFrame&) = delete;

    bool Ready() const { return menu != nullptr; }

    bool ASpotShines() const
    {
        return std::any_of(menu->lightSpots.begin(), menu->lightSpots.end(),
                           [](const Tandry::MenuLightSpot& spot) { return spot.alpha >= 0.5f; });
    }

    void Draw()
    {
        manager.MarkAllDirty();
        manager.DrawScreen();
    }

    std::unique_ptr<Tandry::GameApp> game;
    Tandry::DDImage* screen = nullptr;
    std::unique_ptr<Tandry::MainMenu> menu;
    Tandry::WidgetManager manager;
};

// A picture of the menu, premultiplied for pixman, and where it goes.
struct Layer {
    std::vector<uint32_t> words;
    pixman_image_t* source = nullptr;
    pixman_image_t* mask = nullptr;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class PixmanMenu {
public:
    explicit PixmanMenu(MenuFrame& frame)
        : mFrame(static_cast<size_t>(kWidth) * kHeight, 0xFF000000u),
          mDest(pixman_image_create_bits(PIXMAN_x8r8g8b8, kWidth, kHeight, mFrame.data(), kWidth * 4))
    {
        Tandry::GuiLayout& layout = *frame.menu->Layout();
        Tandry::GuiLayoutEntry* back = layout.FindEntry("_back");
        Tandry::GuiLayoutEntry* back2 = layout.FindEntry("_back2");
        Add(back, 1.0f);
        for (const Tandry::MenuLightSpot& spot : frame.menu->lightSpots) {
            if (spot.alpha != 0.0f)
                Add(spot.entry, std::clamp(spot.alpha, 0.0f, 1.0f));
        }
        Add(back2, 1.0f);
        for (const std::unique_ptr<Tandry::GuiLayoutEntry>& entry : layout.Entries()) {
            if (entry->drawFlag && entry->image != nullptr)
                Add(entry.get(), 1.0f);
        }
        for (Tandry::TGameButton* button : frame.menu->buttons)
            Add(button->normalPicture, button->x, button->y, 1.0f);
        if (frame.menu->logoButton != nullptr)
            Add(frame.menu->logoButton->normalPicture, frame.menu->logoButton->x, frame.menu->logoButton->y, 1.0f);
    }
    ~PixmanMenu()
    {
        for (Layer& layer : mLayers) {
            pixman_image_unref(layer.source);
            if (layer.mask != nullptr)
                pixman_image_unref(layer.mask);
        }
        pixman_image_unref(mDest);
    }
    PixmanMenu(const PixmanMenu&) = delete;
    PixmanMenu& operator=(const PixmanMenu&) = delete;

    void Draw()
    {
        for (const Layer& layer : mLayers)
            pixman_image_composite32(PIXMAN_OP_OVER, layer.source, layer.mask, mDest, 0, 0, 0, 0, layer.x, layer.y,
                                     layer.width, layer.height);
    }

    const std::vector<uint32_t>& Frame() const { return mFrame; }
    size_t Layers() const { return mLayers.size(); }

private:
    void Add(Tandry::GuiLayoutEntry* entry, float alpha)
    {
        if (entry != nullptr && entry->image != nullptr)
            Add(entry->image, entry->x + entry->dx, entry->y + entry->dy, alpha);
    }

    void Add(Tandry::MemoryImage* image, int x, int y, float alpha)
    {
        if (image == nullptr || image->mWidth <= 0 || image->mHeight <= 0)
            return;
        Layer layer;
        layer.x = x;
        layer.y = y;
        layer.width = image->mWidth;
        layer.height = image->mHeight;
        const uint32_t* bits = image->GetBits();
        layer.words.resize(static_cast<size_t>(layer.width) * layer.height);
        for (size_t i = 0; i < layer.words.size(); ++i) {
            const uint32_t w = bits[i];
            const uint32_t a = w >> 24;
            const auto channel = [&](int shift) { return (((w >> shift) & 255) * a + 127) / 255 << shift; };
            layer.words[i] = a << 24 | channel(16) | channel(8) | channel(0);
        }
        layer.source = pixman_image_create_bits(PIXMAN_a8r8g8b8, layer.width, layer.height, layer.words.data(),
                                                layer.width * 4);
        if (alpha < 1.0f) {
            const pixman_color_t constant = {0, 0, 0, static_cast<uint16_t>(alpha * 65535.0f + 0.5f)};
            layer.mask = pixman_image_create_solid_fill(&constant);
        }
        mLayers.push_back(std::move(layer));
    }

    std::vector<uint32_t> mFrame;
    pixman_image_t* mDest;
    std::vector<Layer> mLayers;
};

// The largest difference of one colour channel between the two frames: how
// near the picture pixman composes is to the menu's own.
int LargestChannelDifference(Tandry::DDImage& screen, const std::vector<uint32_t>& frame)
{
    const uint32_t* ours = screen.GetBits();
    int largest = 0;
    for (size_t i = 0; i < frame.size(); ++i)
        for (int shift = 0; shift <= 16; shift += 8)
            largest = std::max(largest, std::abs(static_cast<int>((ours[i] >> shift) & 255) -
                                                 static_cast<int>((frame[i] >> shift) & 255)));
    return largest;
}

double LitSpots(const MenuFrame& frame)
{
    return static_cast<double>(std::count_if(frame.menu->lightSpots.begin(), frame.menu->lightSpots.end(),
                                             [](const Tandry::MenuLightSpot& spot) { return spot.alpha > 0.0f; }));
}

void CountPixels(benchmark::State& state)
{
    state.counters["pixels/s"] = benchmark::Counter(static_cast<double>(kWidth) * kHeight,
                                                    benchmark::Counter::kIsIterationInvariantRate);
}

bool Started(const MenuFrame& frame, benchmark::State& state)
{
    if (!frame.Ready())
        state.SkipWithError("the game did not start on the built game folder");
    return frame.Ready();
}

// The timed loop of the menu's own frames; their mean time in ms.
double DrawMenuFrames(benchmark::State& state, MenuFrame& frame)
{
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        frame.Draw();
        benchmark::DoNotOptimize(frame.screen->GetBits());
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.counters["lit_spots"] = LitSpots(frame);
    CountPixels(state);
    return ms / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}

// Pixman's mean time per frame in ms over the given number of frames.
double DrawPixmanFrames(PixmanMenu& reference, benchmark::IterationCount frames)
{
    const auto start = std::chrono::steady_clock::now();
    for (benchmark::IterationCount i = 0; i < frames; ++i) {
        reference.Draw();
        benchmark::DoNotOptimize(reference.Frame().data());
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return ms / static_cast<double>(std::max<benchmark::IterationCount>(frames, 1));
}

// The goal's row: the menu's frame, then as many of pixman's, and their
// ratio. The row below gives pixman's frames timed on their own.
void BM_MainMenu_FramePicturesOnly(benchmark::State& state)
{
    MenuFrame frame(false);
    if (!Started(frame, state))
        return;
    const double oursMs = DrawMenuFrames(state, frame);
    PixmanMenu reference(frame);
    const double pixmanMs = DrawPixmanFrames(reference, state.iterations());
    state.counters["pictures"] = static_cast<double>(reference.Layers());
    state.counters["max_diff_vs_pixman"] = LargestChannelDifference(*frame.screen, reference.Frame());
    state.counters["pixman_ms"] = pixmanMs;
    state.counters["ratio_vs_pixman"] = pixmanMs > 0 ? oursMs / pixmanMs : 0;
}

void BM_MainMenu_PixmanSamePictures(benchmark::State& state)
{
    MenuFrame frame(false);
    if (!Started(frame, state))
        return;
    PixmanMenu reference(frame);
    for (auto _ : state) {
        reference.Draw();
        benchmark::DoNotOptimize(reference.Frame().data());
    }
    state.counters["lit_spots"] = LitSpots(frame);
    state.counters["pictures"] = static_cast<double>(reference.Layers());
    CountPixels(state);
}

void BM_MainMenu_WholeFrame(benchmark::State& state)
{
    MenuFrame frame(true);
    if (!Started(frame, state))
        return;
    DrawMenuFrames(state, frame);
    state.counters["effects"] = static_cast<double>((frame.menu->skyEffect != nullptr ? 1 : 0) +
                                                    frame.menu->steadyEffects.size() +
                                                    frame.menu->passingEffects.size());
}

} // namespace

BENCHMARK(BM_MainMenu_FramePicturesOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainMenu_PixmanSamePictures)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MainMenu_WholeFrame)->Unit(benchmark::kMillisecond);
