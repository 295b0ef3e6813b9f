// One software frame of the lamphouse's game board as the game makes it: the
// game started headless on the sample data, a profile of its own, the board
// built as the switch builds it, the dresser's close-up open at its full
// pop-in, and the compass at half its charge. Per frame: one update of the
// board, then its whole draw (the scene, the HUD, the bar and the compass)
// into a 1024 x 768 memory image. Beside it, pixman compositing the same
// pictures at the same places with OVER (through a constant mask for the
// faded ones): the scene's shown picture layers and the dark back, then the
// HUD's pictures from the interface layout. Goal: within 1.3 x the pixman
// row. Its scene_alpha254 row holds the scene layers' alpha at 254 at most:
// the scene draws them at float places, whose weights blend every pixel,
// while pixman copies an opaque one.
#include "bench/game/support/BoardFrame.h"
#include "bench/game/support/HeadlessGame.h"
#include "bench/game/support/PlacedPictures.h"
#include "bench/graphics/image/MemoryImageDrawBench.h"
#include "game/app/GlobalResources.h"
#include "game/boards/GameBoard.h"
#include "game/controls/DarkBack.h"
#include "game/controls/HintWidget.h"
#include "game/layouts/GuiLayout.h"
#include "game/layouts/GuiLayoutEntry.h"
#include "game/profiles/HintState.h"
#include "game/profiles/ProfileManager.h"
#include "game/quest/field/QstField.h"
#include "game/quest/field/QstFieldLayer.h"
#include "game/quest/layers/QstImageLayer.h"
#include "game/quest/layers/QstImageLayerData.h"
#include "game/quest/scene/QstScene.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/DDImage.h"
#include "graphics/display/DDInterface.h"
#include "graphics/image/MemoryImage.h"
#include "util/RandomGenerator.h"
#include "widgets/WidgetFlag.h"
#include "widgets/WidgetFlagState.h"
#include "widgets/WidgetManager.h"

#include <benchmark/benchmark.h>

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

// The HUD pictures the board shows at rest, by their layout entries.
const char* const kHudEntries[] = {
    "interface",           "inventory/inventory", "menu/menu_in",
    "book/book_in",        "progress/progress_empty", "compass/back",
    "compass/back2",       "compass/arrow",       "compass/dot",
    "compass/_glass",      "animated_faces/moor/_back_01", "animated_faces/moor/face_neutral",
    "animated_faces/moor/ab", "animated_faces/_glass_02",
};

class LamphouseBoard {
public:
    LamphouseBoard()
    {
        if (!HeadlessGame::Prepare())
            return;
        HeadlessGame::InstallPlatform();
        game = std::make_unique<Tandry::GameApp>();
        game->Init();
        if (game->mWidgetManager == nullptr)
            return;
        // A new player for each run: the data folder outlives the game.
        static int runs = 0;
        const std::wstring player = L"Bench" + std::to_wstring(++runs);
        Tandry::ProfileManager& store = Tandry::GetProfileManager();
        if (!store.CreateProfile(player))
            return;
        store.SelectProfile(player);
        if (!store.LoadCurrentProfile())
            return;
        // As a shown window is: the boards of play pause while the game is inactive.
        game->mHasFocus = true;
        game->mActive = true;
        Tandry::CrtSeed(kSeed);
        board = std::make_unique<Tandry::GameBoard>("lamphouse");
        board->Resize(0, 0, kWidth, kHeight);
        board->Init();
        board->LoadResources();
        board->OnLoaded();
        game->mWidgetManager->AddWidget(board.get());
        Tandry::QstScene* scene = board->scene;
        if (scene == nullptr || board->hintWidget == nullptr || board->hintWidget->state == nullptr)
            return;
        dresser = scene->OpenField("dresser", true);
        for (int update = 0; dresser != nullptr && update < 1000 && dresser->fade < 1.0f; ++update)
            Update();
        for (Tandry::Widget* child : scene->children)
            if (auto* back = dynamic_cast<Tandry::DarkBack*>(child))
                back->level = back->target;
    }
    ~LamphouseBoard()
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
    LamphouseBoard(const LamphouseBoard&) = delete;
    LamphouseBoard& operator=(const LamphouseBoard&) = delete;

    bool Ready() const { return dresser != nullptr && dresser->fade >= 1.0f; }

    // One update of the board; the compass is kept at half its charge.
    void Update()
    {
        board->UpdateBoard(kFrameSeconds);
        Tandry::HintState* hint = board->hintWidget->state;
        hint->charge = hint->rechargeTime / 2.0f;
    }

    std::unique_ptr<Tandry::GameApp> game;
    std::unique_ptr<Tandry::GameBoard> board;
    Tandry::QstField* dresser = nullptr;
};

void BM_GameBoardFrame_Board(benchmark::State& state)
{
    LamphouseBoard rig;
    if (!rig.Ready()) {
        state.SkipWithError("the lamphouse board did not open with its dresser");
        return;
    }
    BenchGame::TimeBoardFrame(state, rig);
}

void Place(std::vector<BenchGame::Placed>& into, Tandry::MemoryImage* image, int x, int y, float alpha,
           bool neverOpaque = false)
{
    if (image != nullptr)
        into.push_back(BenchGame::Place(image, x, y, alpha, neverOpaque));
}

// The scene's shown picture layers with the dark back between its fields,
// then the HUD's pictures at their layout places. With `sceneNeverOpaque` the
// scene's layers, which the scene draws at float places, blend every pixel.
std::vector<BenchGame::Placed> BoardPictures(Tandry::GameBoard& board, bool sceneNeverOpaque)
{
    std::vector<BenchGame::Placed> pictures;
    for (Tandry::Widget* child : board.scene->children) {
        if (auto* back = dynamic_cast<Tandry::DarkBack*>(child)) {
            Place(pictures, dynamic_cast<Tandry::MemoryImage*>(Tandry::IMAGE_DARK_BACK), 0, 0, back->level * 0.5f);
            continue;
        }
        auto* field = dynamic_cast<Tandry::QstField*>(child);
        if (field == nullptr)
            continue;
        for (Tandry::QstFieldLayer* layer : field->layers) {
            auto* image = dynamic_cast<Tandry::QstImageLayer*>(layer->layer);
            if (image == nullptr || !image->IsVisibleNow() || image->imageData == nullptr)
                continue;
            Place(pictures, image->imageData->image, field->x + static_cast<int>(image->x),
                  field->y + static_cast<int>(image->y), image->alpha * field->fade, sceneNeverOpaque);
        }
    }
    for (const char* name : kHudEntries) {
        Tandry::GuiLayoutEntry* entry = board.interfaceLayout->FindEntry(name);
        if (entry != nullptr)
            Place(pictures, dynamic_cast<Tandry::MemoryImage*>(entry->image), entry->x, entry->y, 1.0f);
    }
    return pictures;
}

void BM_GameBoardFrame_PixmanOverMask(benchmark::State& state)
{
    LamphouseBoard rig;
    if (!rig.Ready()) {
        state.SkipWithError("the lamphouse board did not open with its dresser");
        return;
    }
    const std::vector<BenchGame::Placed> pictures = BoardPictures(*rig.board, state.range(0) != 0);
    BenchGame::CompositeOverRow(state, pictures, Backdrop().px, kWidth, kHeight);
    state.counters["pictures"] = static_cast<double>(pictures.size());
}

} // namespace

BENCHMARK(BM_GameBoardFrame_Board)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameBoardFrame_PixmanOverMask)->ArgName("scene_alpha254")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
