/*
 * Scripted steps for the attic stretch, each queued on a ScriptedInput and evaluated only when it
 * runs. Board() is the gate for every board query: it yields the hidden-object board only when it
 * is current, loaded and not mid-switch, so later code can use its picture freely. NextFind walks
 * the picture's elements and PointFinding searches each from its centre outwards for a pixel the
 * picture's own hit test maps back to that element. FindEverything queues a fixed number of clicks
 * and retries before waiting for the win. PlayTheAttic chains the steps in story order: hatch
 * opened, hatch clicked, objects found, prize closed, hairpin awaited.
 */
#include "tests/game/support/AtticRoad.h"

#include "game/app/GameApp.h"
#include "game/controls/DarkBack.h"
#include "game/hog/ISpy.h"
#include "game/hog/Sprite.h"
#include "game/hog/TPaintElement.h"
#include "game/hog/TPicture.h"
#include "game/quest/guide/QstTrashDialog.h"
#include "game/quest/guide/QstTutorial.h"
#include "game/quest/field/QstField.h"
#include "tests/game/support/GameRoad.h"
#include "game/quest/field/QstFieldLayer.h"
#include "game/quest/layers/QstLayer.h"
#include "game/quest/layers/QstLayerData.h"
#include "game/quest/scene/QstScene.h"
#include "tests/game/support/StudyRoad.h"

#include <algorithm>
#include <cstdlib>

namespace ShellTest {

namespace {

// A point on the HUD's top rail: the frame's picture takes the click, so it
// reaches neither the picture nor the leave zone.
constexpr int kRailX = 512;
constexpr int kRailY = 603;

// The first child of the board that is a QstTrashDialog; null when Board() gives none or no such
// child exists.
Tandry::QstTrashDialog* PrizeDialog()
{
    Tandry::ISpy* board = AtticRoad::Board();
    if (board == nullptr)
        return nullptr;
    for (Tandry::Widget* child : board->children)
        if (auto* dialog = dynamic_cast<Tandry::QstTrashDialog*>(child))
            return dialog;
    return nullptr;
}

// The first DarkBack child of the board, found the same way; PrizeShown reads its fade level.
Tandry::DarkBack* PrizeBackdrop()
{
    Tandry::ISpy* board = AtticRoad::Board();
    if (board == nullptr)
        return nullptr;
    for (Tandry::Widget* child : board->children)
        if (auto* backdrop = dynamic_cast<Tandry::DarkBack*>(child))
            return backdrop;
    return nullptr;
}

} // namespace

void AtticRoad::OpenTheHatch(ScriptedInput& in) const
{
    mStudy.UseItemOn(in, "attic_key", "main/hatch");
    // Both must hold: the state alone can turn "open" before the layer has faded in, and the alpha
    // must reach exactly 1.0.
    in.When([this] { return mStudy.StateOf("hatch") == "open" && LayerAlpha("main/hatch_open") == 1.0f; });
}

// Scans the main field's layers in order and returns the first whose data name matches; -1 also
// covers a null scene or a missing main field, so waits on it never dereference null.
float AtticRoad::LayerAlpha(const std::string& layerName) const
{
    Tandry::QstScene* scene = mScene();
    Tandry::QstField* main = scene != nullptr ? scene->FindField("main") : nullptr;
    if (main == nullptr)
        return -1.0f;
    for (Tandry::QstFieldLayer* layer : main->layers)
        if (layer->layer->data->GetName() == layerName)
            return layer->layer->alpha;
    return -1.0f;
}

void AtticRoad::ClickTheOpenHatch(ScriptedInput& in) const
{
    // The mouse comes onto the open hatch again, as a player does.
    in.MoveTo(ScriptedInput::SceneLayer(mScene, "main/note_text"))
        .AtUpdate(0)
        .MoveTo(ScriptedInput::SceneLayer(mScene, "main/hatch_open"))
        .AtUpdate(0)
        .ClickAt(ScriptedInput::SceneLayer(mScene, "main/hatch_open"));
}

void AtticRoad::WaitForTheHairpin(ScriptedInput& in) const
{
    in.When([this] { return mStudy.InBar("hairpin"); });
}

Tandry::ISpy* AtticRoad::Board()
{
    Tandry::GameApp* game = Tandry::gGameApp;
    // A held board or a switch in progress means the current board is not the one a player sees,
    // so every query made through here waits.
    if (game == nullptr || game->IsSwitching() || game->mHeldBoard != nullptr)
        return nullptr;
    auto* board = dynamic_cast<Tandry::ISpy*>(game->mCurrentBoard);
    // The loaded and picture checks let callers use board->picture without testing it again.
    return board != nullptr && board->loaded && board->picture != nullptr ? board : nullptr;
}

bool AtticRoad::PointFinding(Tandry::ISpy& board, Tandry::TPaintElement* element, int& x, int& y)
{
    // An element with no current sprite has no size to search, so no point is offered.
    const Tandry::Sprite* sprite = element->current;
    if (sprite == nullptr)
        return false;
    const Tandry::Rect& area = board.picture->GetArea();
    const Tandry::Point place = element->GetPosition();
    // From the middle outwards, so the click lands well inside.
    const int left = area.x + place.x;
    const int top = area.y + place.y;
    const int w = sprite->sourceRect.width;
    const int h = sprite->sourceRect.height;
    // Ring r tests the square of points at distance r from the centre; for a 40 x 20 sprite rings
    // 0 to 20 are tried, ring 0 being the centre (left + 20, top + 10).
    for (int ring = 0; ring <= std::max(w, h) / 2; ++ring)
        for (int dy = -ring; dy <= ring; ++dy)
            for (int dx = -ring; dx <= ring; ++dx) {
                // Points inside the ring were tested by earlier rings, so only the border is kept.
                if (std::max(std::abs(dx), std::abs(dy)) != ring)
                    continue;
                const int px = left + w / 2 + dx;
                const int py = top + h / 2 + dy;
                // The hit test must return this very element, so a pixel covered by another
                // element or lying in the leave zone is passed over; x and y are written only on
                // success.
                if (!board.IsInLeaveZone(py) && board.picture->FindElementAt(px, py) == element) {
                    x = px;
                    y = py;
                    return true;
                }
            }
    return false;
}

Tandry::TPaintElement* AtticRoad::NextFind(int& x, int& y)
{
    Tandry::ISpy* board = Board();
    return board != nullptr ? NextFindOn(*board, x, y) : nullptr;
}

// Elements are tried in the picture's order, and inactive or unclickable ones are passed over, so
// the same element keeps coming back until a click finds it.
Tandry::TPaintElement* AtticRoad::NextFindOn(Tandry::ISpy& board, int& x, int& y)
{
    for (Tandry::TPaintElement* element : board.picture->GetElements())
        if (!element->inactive && element->IsClickable() && PointFinding(board, element, x, y))
            return element;
    return nullptr;
}

void AtticRoad::FindEverything(ScriptedInput& in) const
{
    // The second wait holds the clicks back while a tutorial box is shown, since such a box would
    // take them.
    in.When([] { return Board() != nullptr; })
        .When([] {
            Tandry::ISpy* board = Board();
            return board != nullptr &&
                   (board->tutorial == nullptr || board->tutorial->GetShownBox() == nullptr);
        });
    // Every queued step waits until a find exists or nothing is left to do, so surplus steps after
    // the win pass at once.
    for (int find = 0; find < kMostFinds; ++find) {
        // Once everything is found the click goes onto the HUD's rail.
        in.When([] {
              Tandry::ISpy* board = Board();
              int x = 0;
              int y = 0;
              return board == nullptr || board->won || NextFind(x, y) != nullptr;
          })
            .ClickAt({"the next object to find", [](int& x, int& y) {
                          // The finder always returns true, so a step queued past the last find
                          // still completes by clicking the rail.
                          Tandry::ISpy* board = Board();
                          if (board != nullptr && !board->won && NextFind(x, y) != nullptr)
                              return true;
                          x = kRailX;
                          y = kRailY;
                          return true;
                      }});
    }
    // A click the board did not take (a tip over it, a penalty running)
    // leaves an object behind: it is clicked again, once nothing covers the
    // board, as often as there are objects to find.
    for (int retry = 0; retry < kMostFinds; ++retry)
        in.When([] {
              Tandry::ISpy* board = Board();
              int x = 0;
              int y = 0;
              return board == nullptr || board->won ||
                     ((board->tutorial == nullptr || board->tutorial->GetShownBox() == nullptr) &&
                      NextFind(x, y) != nullptr);
          })
            .Run([] {
                Tandry::ISpy* board = Board();
                int x = 0;
                int y = 0;
                if (board != nullptr && !board->won && NextFind(x, y) != nullptr && CurrentRoad() != nullptr)
                    Click(x, y);
            });
    // The stretch ends only with the win, whatever the clicks above achieved.
    in.When([] {
        Tandry::ISpy* board = Board();
        return board != nullptr && board->won;
    });
}

void AtticRoad::CloseThePrize(ScriptedInput& in) const
{
    in.When(PrizeShown).ClickAt(512, 100);
}

bool AtticRoad::PrizeShown()
{
    Tandry::DarkBack* backdrop = PrizeBackdrop();
    // The backdrop's level reaching 1.0 is taken as the dialog being fully up; a dialog without a
    // backdrop does not count.
    return PrizeDialog() != nullptr && backdrop != nullptr && backdrop->level >= 1.0f;
}

// The order matters: the open hatch can only be clicked once OpenTheHatch has seen it faded in,
// and the prize appears only after the win.
void AtticRoad::PlayTheAttic(ScriptedInput& in) const
{
    OpenTheHatch(in);
    ClickTheOpenHatch(in);
    FindEverything(in);
    CloseThePrize(in);
    WaitForTheHairpin(in);
}

} // namespace ShellTest
