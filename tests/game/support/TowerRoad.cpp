/*
 * Scripts the tower's stretch as steps queued on a ScriptedInput. Each step finds its targets
 * through callbacks that run when the step does, reading the scene and the pool through the stored
 * getters and the StudyRoad helpers in mCommon. PlayTheTower chains the steps in the order the
 * keys need: two from the floor, the third from the music box, the fourth from the lookout, and
 * then all four into the tile lock. The lock's board is solved by a breadth-first search over
 * nine-place boards. The search is rerun from the game's tile homes before every turn, and the
 * first turn is clicked with the matching mouse button, injected straight into the headless
 * windows.
 */
#include "tests/game/support/TowerRoad.h"

#include "game/controls/TGameButton.h"
#include "game/minigames/MinigameImage.h"
#include "game/minigames/QstFieldLock15.h"
#include "game/minigames/QstFieldMusicBox.h"
#include "game/quest/field/QstField.h"
#include "game/quest/field/QstFieldLayer.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/layers/QstLayer.h"
#include "game/quest/layers/QstLayerData.h"
#include "game/quest/pool/QstPoolData.h"
#include "game/quest/pool/QstPoolPlace.h"
#include "game/quest/pool/QstPoolSlot.h"
#include "game/quest/scene/QstScene.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/window/InputEvent.h"
#include "tests/game/support/QuestRoad.h"

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <utility>

namespace ShellTest {

namespace {

// The lock's blocks, places in clockwise order.
constexpr int kBlocks[4][4] = {{0, 1, 4, 3}, {1, 2, 5, 4}, {3, 4, 7, 6}, {4, 5, 8, 7}};
// Enough for any board five turns from home, and some to spare.
constexpr int kMostTurns = 12;

using Board = std::array<int, 9>;

// Each tile in the block moves one place along its list: clockwise to the next entry, otherwise to
// the entry before it ((i + 3) % 4). Example: keyhole 0 clockwise moves the tile at place 0 to 1,
// 1 to 4, 4 to 3 and 3 to 0. Places outside the block keep their tiles.
Board Turned(const Board& board, int keyhole, bool clockwise)
{
    Board next = board;
    for (int i = 0; i < 4; ++i) {
        const int from = kBlocks[keyhole][i];
        const int to = kBlocks[keyhole][(i + (clockwise ? 1 : 3)) % 4];
        next[static_cast<size_t>(to)] = board[static_cast<size_t>(from)];
    }
    return next;
}

// A click straight into the window, with the button that turns the key.
void ClickWith(Platform::MouseButton button, int x, int y)
{
    // The dynamic_cast to a reference throws std::bad_cast unless the platform is the headless
    // one. The motion comes first so the pointer stands on the point before the down and up
    // events, and all three carry the same button.
    auto& windows = dynamic_cast<Platform::HeadlessPlatform&>(Platform::GetPlatform()).Windows();
    for (const Platform::InputEventKind kind :
         {Platform::InputEventKind::MouseMotion, Platform::InputEventKind::MouseButtonDown,
          Platform::InputEventKind::MouseButtonUp}) {
        Platform::InputEvent event;
        event.kind = kind;
        event.x = x;
        event.y = y;
        event.button = button;
        windows.Inject(event);
    }
}

} // namespace

std::vector<TowerRoad::TileTurn> TowerRoad::SolveTiles(const std::vector<int>& homes)
{
    // The board starts zero-filled. Homes past the ninth are ignored, and places with no home
    // given keep 0.
    Board start{};
    std::copy_n(homes.begin(), std::min<size_t>(homes.size(), 9), start.begin());
    const Board home{0, 1, 2, 3, 4, 5, 6, 7, 8};
    // Each board reached, with the board before it and the turn between.
    std::map<Board, std::pair<Board, TileTurn>> cameFrom;
    // Start is recorded as its own predecessor, and the walk back below stops on reaching it.
    cameFrom[start] = {start, {}};
    std::deque<Board> queue{start};
    // Boards leave the queue in order of their distance from start, so home is first recorded by
    // one of the fewest turns. The search stops then, or when the queue runs dry because home
    // cannot be reached, for example when two places share a home.
    while (!queue.empty() && cameFrom.count(home) == 0) {
        const Board board = queue.front();
        queue.pop_front();
        for (int keyhole = 0; keyhole < 4; ++keyhole)
            for (const bool clockwise : {true, false}) {
                const Board next = Turned(board, keyhole, clockwise);
                // emplace leaves an existing entry alone, so each board keeps the first and
                // shortest way to it, and only boards new to the map are queued.
                if (cameFrom.emplace(next, std::make_pair(board, TileTurn{keyhole, clockwise})).second)
                    queue.push_back(next);
            }
    }
    std::vector<TileTurn> turns;
    // The result is empty both when home was never reached and when start is already home, because
    // the loop below then runs zero times.
    if (cameFrom.count(home) == 0)
        return turns;
    // The walk follows predecessors from home back to start, gathering turns last-first, and the
    // reverse puts them in playing order.
    for (Board at = home; at != start; at = cameFrom[at].first)
        turns.push_back(cameFrom[at].second);
    std::reverse(turns.begin(), turns.end());
    return turns;
}

TowerRoad::TowerRoad(std::function<Tandry::QstScene*()> scene, std::function<Tandry::QstPoolData*()> pool,
                     std::function<bool(const std::string&)> sceneReady)
    : mScene(std::move(scene)), mPool(std::move(pool)), mSceneReady(std::move(sceneReady)), mCommon(mScene, mPool)
{
    // Used when no sceneReady was given. The lambda captures this and calls the members, so it
    // stays tied to this object.
    if (!mSceneReady)
        mSceneReady = [this](const std::string& sceneName) {
            Tandry::QstScene* shown = mScene();
            return shown != nullptr && shown->name == sceneName && mCommon.TopFieldIs("main");
        };
}

Tandry::QstFieldMusicBox* TowerRoad::MusicBox() const
{
    return dynamic_cast<Tandry::QstFieldMusicBox*>(mCommon.Field("mbox"));
}

Tandry::QstFieldLock15* TowerRoad::TileLock() const
{
    return dynamic_cast<Tandry::QstFieldLock15*>(mCommon.Field("tiles"));
}

bool TowerRoad::InBar(const std::string& itemName) const
{
    Tandry::QstPoolData* pool = mPool();
    Tandry::QstScene* scene = mScene();
    // The result is false when the pool or scene getter gives null, no slot holds the item, or the
    // slot's place is missing or hidden.
    const Tandry::QstPoolSlot* slot =
        pool != nullptr && scene != nullptr ? pool->FindSlot(scene->FindItem(itemName)) : nullptr;
    return slot != nullptr && slot->place != nullptr && slot->place->visible;
}

void TowerRoad::TakeTheFloorKeys(ScriptedInput& in) const
{
    // Each key is clicked in its layer, and its step lasts until the key shows in the bar.
    for (const std::string key : {"key1", "key2"})
        in.ClickAt(ScriptedInput::SceneLayer(mScene, "main/" + key)).When([this, key] { return InBar(key); });
}

void TowerRoad::OpenTheMusicBox(ScriptedInput& in)
{
    mCommon.OpenField(in, "main/musicbox", "mbox");
    mCommon.CloseTutorDialog(in);
}

void TowerRoad::PlayOneMelody(ScriptedInput& in, int melody) const
{
    using Box = Tandry::QstFieldMusicBox;
    // The pins are set only once the box is idle on this melody, so a click never lands during
    // playback or on the previous melody.
    in.When([this, melody] {
        Box* box = MusicBox();
        return box != nullptr && !box->playing && box->melodyIndex == melody;
    });
    for (int beat = 0; beat < Box::kBeats; ++beat)
        // The pin of the note the preview shows at this beat.
        in.ClickAt({"music box pin " + std::to_string(beat), [this, beat](int& x, int& y) {
                        Box* box = MusicBox();
                        if (box == nullptr)
                            return false;
                        const Tandry::MinigameImage* note = box->columns[0][static_cast<size_t>(beat)].note;
                        const auto found = std::find(box->noteImages.begin(), box->noteImages.end(), note);
                        if (note == nullptr || found == box->noteImages.end())
                            return false;
                        const auto row = static_cast<size_t>(found - box->noteImages.begin());
                        const Tandry::MusicPin& pin = box->pins[0][row][static_cast<size_t>(beat)];
                        const Tandry::Point at = mScene()->GetAbsPos();
                        x = at.x + pin.x;
                        y = at.y + pin.y;
                        return true;
                    }})
            .AtUpdate(0);
    in.ClickAt({"music box play", [this](int& x, int& y) {
                    Box* box = MusicBox();
                    if (box == nullptr || box->playButton == nullptr)
                        return false;
                    const Tandry::Point at = box->playButton->GetAbsPos();
                    x = at.x + box->playButton->width / 2;
                    y = at.y + box->playButton->height / 2;
                    return true;
                }})
        .When([this, melody] {
            Box* box = MusicBox();
            // Accepting won lets the last melody finish, since no melody after it becomes current.
            return box != nullptr && (box->won || (!box->playing && box->melodyIndex == melody + 1));
        });
}

void TowerRoad::PlayTheMusicBox(ScriptedInput& in)
{
    OpenTheMusicBox(in);
    for (int melody = 0; melody < Tandry::QstFieldMusicBox::kMelodies; ++melody)
        PlayOneMelody(in, melody);
    // After the last melody the step waits until the box is marked done, the main field is back on
    // top and the third key is in the bar.
    in.When([this] { return mCommon.StateOf("musicbox") == "done" && mCommon.TopFieldIs("main") && InBar("key3"); });
}

void TowerRoad::WaitOutTheLookout(ScriptedInput& in) const
{
    in.ClickAt(ScriptedInput::SceneLayer(mScene, "main/spyglass")).When([this] {
        return mSceneReady("tower") && mCommon.StateOf("spyglass") == "used" && InBar("key4");
    });
}

void TowerRoad::OpenTheTileLock(ScriptedInput& in)
{
    mCommon.OpenField(in, "main/tilelock", "tiles");
    mCommon.CloseTutorDialog(in);
}

void TowerRoad::DropTheKeys(ScriptedInput& in) const
{
    // Keyholes count from 0 and keys from 1, so keyhole 0 takes key1. Each ring finder reads
    // keys[k].ring from the lock when it runs.
    for (int k = 0; k < Tandry::QstFieldLock15::kKeyholes; ++k) {
        const std::string key = "key" + std::to_string(k + 1);
        const ScriptedInput::PointFinder ring =
            mCommon.GameImage("keyhole " + std::to_string(k + 1), "tiles",
                              [k](Tandry::QstField& field) -> const Tandry::MinigameImage* {
                                  auto* lock = dynamic_cast<Tandry::QstFieldLock15*>(&field);
                                  return lock != nullptr ? lock->keys[static_cast<size_t>(k)].ring : nullptr;
                              });
        // The key is taken from the bar before the pointer moves onto its ring, so the click drops
        // the dragged key there.
        mCommon.TakeFromBar(in, key);
        // A key that stands in the lock has left the bag: it is never seen in both.
        in.MoveTo(ring).ClickAt(ring).When([this, k, key] {
            Tandry::QstFieldLock15* lock = TileLock();
            return lock != nullptr && lock->keys[static_cast<size_t>(k)].inserted &&
                   mPool()->GetDraggedItem() == nullptr && !InBar(key);
        });
    }
}

void TowerRoad::SolveTheBoard(ScriptedInput& in) const
{
    // One turn per step, each searched from the board as it then stands;
    // the steps left once the lock is won do nothing.
    for (int step = 0; step < kMostTurns; ++step)
        in.When([this] {
              Tandry::QstFieldLock15* lock = TileLock();
              return lock == nullptr || lock->won || !lock->animating;
          })
            .Run([this] {
                Tandry::QstFieldLock15* lock = TileLock();
                if (lock == nullptr || lock->won || lock->animating)
                    return;
                std::vector<int> homes;
                for (const Tandry::Lock15Tile& tile : lock->tiles)
                    homes.push_back(tile.home);
                // The search runs from the board as it stands now, so a turn that did not take
                // effect is simply searched around on the next step.
                const std::vector<TileTurn> turns = SolveTiles(homes);
                if (turns.empty())
                    return;
                const Tandry::MinigameImage* ring = lock->keys[static_cast<size_t>(turns.front().keyhole)].ring;
                const Tandry::Point at = mScene()->GetAbsPos();
                // The left button turns the ring clockwise and the right button turns it back. The
                // click lands on the ring's centre, offset by the scene's position.
                ClickWith(turns.front().clockwise ? Platform::MouseButton::Left : Platform::MouseButton::Right,
                          at.x + static_cast<int>(ring->x) + ring->HalfWidth(),
                          at.y + static_cast<int>(ring->y) + ring->HalfHeight());
            });
}

void TowerRoad::PlayTheTileLock(ScriptedInput& in)
{
    OpenTheTileLock(in);
    DropTheKeys(in);
    SolveTheBoard(in);
    // Solved means the trapdoor's state is open and the main field is back on top.
    in.When([this] { return mCommon.StateOf("trapdoor") == "open" && mCommon.TopFieldIs("main"); });
}

// The order is required: DropTheKeys takes key1 to key4 from the bar, and these are gathered by
// the three steps before it.
void TowerRoad::PlayTheTower(ScriptedInput& in)
{
    TakeTheFloorKeys(in);
    PlayTheMusicBox(in);
    WaitOutTheLookout(in);
    PlayTheTileLock(in);
}

void TowerRoad::ClickTheOpenTrapdoor(ScriptedInput& in) const
{
    // Once the open trapdoor has faded in, the mouse comes onto it again:
    // its exit label shows under the mouse and takes the click. The bubble
    // the lookout's key leaves lies over the trapdoor, and a click on it
    // would only put it away: the player reads it to its end first.
    in.When([this] {
          // The step waits while a road bubble is up, and then until the trapdoor_open layer
          // exists in the main field at full alpha. If the layer is missing, the step keeps
          // waiting.
          if (RoadBubble() != nullptr)
              return false;
          Tandry::QstScene* scene = mScene();
          Tandry::QstField* main = scene != nullptr ? scene->FindField("main") : nullptr;
          if (main == nullptr)
              return false;
          for (Tandry::QstFieldLayer* layer : main->layers)
              if (layer->layer->data->GetName() == "main/trapdoor_open")
                  return layer->layer->alpha == 1.0f;
          return false;
      })
        .MoveTo(ScriptedInput::SceneLayer(mScene, "main/back"))
        .AtUpdate(0)
        .MoveTo(ScriptedInput::SceneLayer(mScene, "main/trapdoor_open"))
        .AtUpdate(0)
        .ClickAt(ScriptedInput::SceneLayer(mScene, "main/trapdoor_open"));
}

} // namespace ShellTest
