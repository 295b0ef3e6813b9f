// One software frame of the hidden-object board as the game makes it: the
// game started headless on the sample data, a profile of its own, and the
// board made by the game's own maker on a picture of 60 elements (the
// attic's pictures repeated, its items findable), loaded and opened as the
// switch does, its panel faded in and the compass at half its charge. Per
// frame: one update of the board, then its whole draw (the black fill, the
// picture, the HUD layout, the panel twice, the items-left text, the
// compass, the menu button and the frame picture) into a 1024 x 768 memory
// image. Beside it, pixman filling the frame black and compositing the
// pictures of the same frame's recorded drawing calls at their places: the
// elements, the HUD layout, the compass's turned pictures and dial, the
// panel's pictures and the glyphs of its texts, each as often as the board
// draws it (the glyphs untinted); the row first checks that its frame agrees
// with the board's. A lighter pixman row composites only the pictures, each
// once, unturned, and no text. Goals: within 1.3 x the recorded pixman row,
// within 8 x a memcpy of the frame and within 2 ms.
#include "bench/game/hog/AtticHeap.h"
#include "bench/game/support/BoardFrame.h"
#include "bench/game/support/HeadlessGame.h"
#include "bench/game/support/PixmanFrame.h"
#include "bench/game/support/PlacedPictures.h"
#include "bench/graphics/image/MemoryImageDrawBench.h"
#include "game/controls/HintWidget.h"
#include "game/hog/HogRequest.h"
#include "game/hog/ISpy.h"
#include "game/hog/MakeHiddenObjectBoard.h"
#include "game/hog/Sprite.h"
#include "game/hog/TPaintElement.h"
#include "game/hog/TPicture.h"
#include "game/layouts/GuiLayout.h"
#include "game/layouts/GuiLayoutEntry.h"
#include "game/profiles/HintState.h"
#include "game/profiles/ProfileManager.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/DDImage.h"
#include "graphics/image/MemoryImage.h"
#include "util/RandomGenerator.h"
#include "widgets/WidgetFlag.h"
#include "widgets/WidgetFlagState.h"
#include "widgets/WidgetManager.h"
#include "tests/graphics/context/RecordingImage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace DrawBench;
using BenchGame::HeadlessGame;

constexpr float kFrameSeconds = 0.01f;
constexpr uint32_t kSeed = 20261213;
constexpr int kElements = 60;

// The compass's pictures as its widget draws them at rest, and the menu
// button's.
const char* const kChildEntries[] = {"interface",           "menu/menu_in",        "compass/back",
                                     "compass/back2",       "compass/outercircle", "compass/innercircle",
                                     "compass/arrow",       "compass/dot",         "compass/_glass"};

class HeapBoard {
public:
    HeapBoard()
    {
        if (!BenchGame::WriteAtticHeap("heap60", kElements, true))
            return;
        HeadlessGame::InstallPlatform();
        game = std::make_unique<Tandry::GameApp>();
        game->Init();
        if (game->mWidgetManager == nullptr)
            return;
        static int runs = 0;
        const std::wstring player = L"HogBench" + std::to_wstring(++runs);
        Tandry::ProfileManager& store = Tandry::GetProfileManager();
        if (!store.CreateProfile(player))
            return;
        store.SelectProfile(player);
        if (!store.LoadCurrentProfile())
            return;
        game->mHasFocus = true;
        game->mActive = true;
        Tandry::CrtSeed(kSeed);
        Tandry::HogRequest request;
        request.returnScene = "study";
        request.hogItem = "hairpin";
        request.items = {"hairpin"};
        board.reset(Tandry::MakeHiddenObjectBoard("heap60", request));
        board->Init();
        board->LoadResources();
        board->OnLoaded();
        game->mWidgetManager->AddWidget(board.get());
        if (board->picture == nullptr || board->hintWidget == nullptr || board->hintWidget->state == nullptr)
            return;
        // The panel's lines fade in as they are drawn.
        Tandry::MemoryImage scratch;
        scratch.Create(kWidth, kHeight);
        for (int draw = 0; draw < 40; ++draw) {
            Tandry::Graphics g(&scratch);
            board->Draw(&g);
        }
        ready = board->picture->GetElements().size() >= kElements &&
                !board->picture->GetNotepad().GetRecords().empty();
    }
    ~HeapBoard()
    {
        if (board != nullptr) {
            game->mWidgetManager->RemoveWidget(board.get());
            board.reset();
        }
        if (game == nullptr)
            return;
        game.reset();
        HeadlessGame::Reset();
    }
    HeapBoard(const HeapBoard&) = delete;
    HeapBoard& operator=(const HeapBoard&) = delete;

    void Update()
    {
        board->UpdateBoard(kFrameSeconds);
        Tandry::HintState* hint = board->hintWidget->state;
        hint->charge = hint->rechargeTime / 2.0f;
    }

    std::unique_ptr<Tandry::GameApp> game;
    std::unique_ptr<Tandry::ISpy> board;
    bool ready = false;
};

void BM_HogBoardScreen_Board(benchmark::State& state)
{
    HeapBoard rig;
    if (!rig.ready) {
        state.SkipWithError("the hidden-object board did not open on its picture");
        return;
    }
    BenchGame::TimeBoardFrame(state, rig);
    state.counters["elements"] = static_cast<double>(rig.board->picture->GetElements().size());
}

void Place(std::vector<BenchGame::Placed>& into, Tandry::Image* image, int x, int y)
{
    if (auto* memory = dynamic_cast<Tandry::MemoryImage*>(image))
        into.push_back(BenchGame::Place(memory, x, y, 1.0f));
}

// The shown elements at the picture's place, the HUD layout's drawn
// entries, then the children's pictures at their entries' places.
std::vector<BenchGame::Placed> BoardPictures(Tandry::ISpy& board)
{
    std::vector<BenchGame::Placed> pictures;
    const Tandry::Rect& area = board.picture->GetArea();
    for (Tandry::TPaintElement* element : board.picture->GetElements()) {
        if (element->hidden || element->current == nullptr)
            continue;
        const Tandry::Point place = element->GetPosition();
        Place(pictures, element->current->image, area.x + place.x, area.y + place.y);
    }
    for (const auto& entry : board.hudLayout->Entries())
        if (entry->drawFlag && entry->image != nullptr)
            Place(pictures, entry->image, entry->x, entry->y);
    for (const char* name : kChildEntries)
        if (Tandry::GuiLayoutEntry* entry = board.hudLayout->FindEntry(name))
            Place(pictures, entry->image, entry->x, entry->y);
    return pictures;
}

void BM_HogBoardScreen_PixmanPicturesLighter(benchmark::State& state)
{
    HeapBoard rig;
    if (!rig.ready) {
        state.SkipWithError("the hidden-object board did not open on its picture");
        return;
    }
    const std::vector<BenchGame::Placed> pictures = BoardPictures(*rig.board);
    const BenchGame::PlacedMasks masks(pictures);
    DrawBench::PixmanPicture dest(PIXMAN_a8r8g8b8, kWidth, kHeight, Backdrop().px);
    const pixman_color_t black{0, 0, 0, 0xFFFF};
    const pixman_rectangle16_t whole{0, 0, static_cast<uint16_t>(kWidth), static_cast<uint16_t>(kHeight)};
    for (auto _ : state) {
        pixman_image_fill_rectangles(PIXMAN_OP_SRC, dest.Get(), &black, 1, &whole);
        masks.CompositeOver(pictures, dest.Get());
        benchmark::DoNotOptimize(pixman_image_get_data(dest.Get()));
    }
    CountPixels(state, int64_t{kWidth} * kHeight);
    state.counters["pictures"] = static_cast<double>(pictures.size());
}

// One update and the board's whole draw onto the destination, as the timed
// frame makes them.
void DrawFrame(HeapBoard& rig, Tandry::Image& destination)
{
    rig.Update();
    Tandry::WidgetFlagState flags;
    flags.flags = Tandry::WIDGETFLAGS_DRAW | Tandry::WIDGETFLAGS_CLIP;
    Tandry::Graphics g(&destination);
    rig.board->DrawAll(&flags, &g);
}

// The share of pixels of two frames whose channels differ by at most 8.
double Agreement(const uint32_t* a, const uint32_t* b, size_t count)
{
    size_t close = 0;
    for (size_t i = 0; i < count; ++i) {
        int worst = 0;
        for (int shift = 0; shift < 24; shift += 8)
            worst = std::max(worst, std::abs(static_cast<int>((a[i] >> shift) & 0xFF) -
                                             static_cast<int>((b[i] >> shift) & 0xFF)));
        close += worst <= 8 ? 1 : 0;
    }
    return static_cast<double>(close) / static_cast<double>(count);
}

void BM_HogBoardScreen_PixmanRecorded(benchmark::State& state)
{
    HeapBoard rig;
    if (!rig.ready) {
        state.SkipWithError("the hidden-object board did not open on its picture");
        return;
    }
    Tandry::RecordingImage recorder(kWidth, kHeight);
    DrawFrame(rig, recorder);
    const std::vector<Tandry::SlotCall>& calls = recorder.calls;
    const BenchGame::PixmanFrame frame(calls);
    DrawBench::PixmanPicture dest(PIXMAN_a8r8g8b8, kWidth, kHeight, Backdrop().px);
    const pixman_color_t black{0, 0, 0, 0xFFFF};
    const pixman_rectangle16_t whole{0, 0, static_cast<uint16_t>(kWidth), static_cast<uint16_t>(kHeight)};
    const auto draw = [&] {
        pixman_image_fill_rectangles(PIXMAN_OP_SRC, dest.Get(), &black, 1, &whole);
        frame.Draw(dest.Get());
    };
    // A reference that drew its pictures elsewhere would not do the board's job.
    draw();
    Tandry::MemoryImage board;
    board.Create(kWidth, kHeight);
    DrawFrame(rig, board);
    const double agreement = Agreement(reinterpret_cast<const uint32_t*>(pixman_image_get_data(dest.Get())),
                                       board.GetBits(), size_t{kWidth} * kHeight);
    if (agreement < 0.95) {
        state.SkipWithError("the pixman frame does not agree with the board's");
        return;
    }
    for (auto _ : state) {
        draw();
        benchmark::DoNotOptimize(pixman_image_get_data(dest.Get()));
    }
    CountPixels(state, int64_t{kWidth} * kHeight);
    state.counters["pictures"] = static_cast<double>(frame.Count());
    state.counters["calls"] = static_cast<double>(calls.size());
    state.counters["agreement"] = agreement;
}

void BM_HogBoardScreen_Memcpy(benchmark::State& state)
{
    const Picture from = Backdrop();
    std::vector<uint32_t> to(from.px.size());
    for (auto _ : state) {
        std::memcpy(to.data(), from.px.data(), to.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
    }
    CountPixels(state, int64_t{kWidth} * kHeight);
}

} // namespace

BENCHMARK(BM_HogBoardScreen_Board)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HogBoardScreen_PixmanRecorded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HogBoardScreen_PixmanPicturesLighter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HogBoardScreen_Memcpy)->Unit(benchmark::kMillisecond);
