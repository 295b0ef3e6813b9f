/*
 * Turns the study's puzzles into ScriptedInput chains: each method appends moves, clicks and
 * waits. Their targets are looked up through the scene and pool getters only when a step runs, so
 * the chains work on any host that can hand over those objects. TopFieldIs, StateOf, InBar and
 * LayerShown read game objects and serve as wait conditions. The point finders report false while
 * their object is missing. The Play methods compose the smaller steps in order, and
 * CloseTutorDialog alone records state: the dialog keys and texts.
 */
#include "tests/game/support/StudyRoad.h"

#include "game/controls/DarkBack.h"
#include "game/minigames/MinigameImage.h"
#include "game/minigames/QstFieldBuro.h"
#include "game/minigames/QstFieldDoorLock.h"
#include "game/minigames/QstFieldSeif.h"
#include "game/quest/field/QstField.h"
#include "game/quest/field/QstFieldButton.h"
#include "game/quest/field/QstFieldLayer.h"
#include "game/quest/guide/QstTutorDialog.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/layers/QstLayer.h"
#include "game/quest/layers/QstLayerData.h"
#include "game/quest/pool/QstPoolData.h"
#include "game/quest/pool/QstPoolPlace.h"
#include "game/quest/pool/QstPoolSlot.h"
#include "game/quest/scene/QstScene.h"

#include <cmath>
#include <utility>

namespace ShellTest {

namespace {

Tandry::QstTutorDialog* DialogOf(Tandry::QstScene* scene)
{
    // Returns the scene's first child that is a tutor dialog; a null scene or no such child gives
    // null.
    if (scene == nullptr)
        return nullptr;
    for (Tandry::Widget* child : scene->children)
        if (auto* dialog = dynamic_cast<Tandry::QstTutorDialog*>(child))
            return dialog;
    return nullptr;
}

} // namespace

StudyRoad::StudyRoad(std::function<Tandry::QstScene*()> scene, std::function<Tandry::QstPoolData*()> pool)
    : mScene(std::move(scene)), mPool(std::move(pool))
{
}

Tandry::QstTutorDialog* StudyRoad::TutorDialog() const
{
    return DialogOf(mScene());
}

Tandry::QstField* StudyRoad::Field(const std::string& fieldName) const
{
    Tandry::QstScene* scene = mScene();
    return scene != nullptr ? scene->FindField(fieldName) : nullptr;
}

bool StudyRoad::TopFieldIs(const std::string& fieldName) const
{
    Tandry::QstScene* scene = mScene();
    Tandry::QstField* top = scene != nullptr ? scene->GetTopField() : nullptr;
    // The fade must equal exactly 1.0f, so a field that is still fading in does not count as being
    // on top.
    return top != nullptr && top->name == fieldName && top->fade == 1.0f;
}

std::string StudyRoad::StateOf(const std::string& itemName) const
{
    Tandry::QstScene* scene = mScene();
    Tandry::QstItem* item = scene != nullptr ? scene->FindItem(itemName) : nullptr;
    // Gives an empty string both for an unknown item and for an item with no current state.
    return item != nullptr && item->currentState != nullptr ? item->currentState->name : std::string();
}

ScriptedInput::PointFinder StudyRoad::GameImage(const std::string& name, const std::string& fieldName,
                                                std::function<const Tandry::MinigameImage*(Tandry::QstField&)> record) const
{
    return {name, [this, fieldName, record = std::move(record)](int& x, int& y) {
                Tandry::QstField* field = Field(fieldName);
                const Tandry::MinigameImage* found = field != nullptr ? record(*field) : nullptr;
                // Reports no point while the field, the record the caller picks, or that record's
                // image is missing.
                if (found == nullptr || found->image == nullptr)
                    return false;
                // The game's pictures stand in the scene's coordinates.
                const Tandry::Point at = mScene()->GetAbsPos();
                // Example: a scene at (100, 50), a picture at (20, 30) with HalfWidth 20 and
                // HalfHeight 30 gives the point (140, 110).
                x = at.x + static_cast<int>(found->x) + found->HalfWidth();
                y = at.y + static_cast<int>(found->y) + found->HalfHeight();
                return true;
            }};
}

void StudyRoad::OpenField(ScriptedInput& in, const std::string& layerName, const std::string& fieldName) const
{
    // Clicks the main field's layer, then waits until the named field is on top and fully faded
    // in.
    in.ClickAt(ScriptedInput::SceneLayer(mScene, layerName)).When([this, fieldName] { return TopFieldIs(fieldName); });
}

void StudyRoad::CloseTutorDialog(ScriptedInput& in)
{
    // Waits for the dialog at full alpha, records it, waits for the backdrop level to reach 1,
    // clicks at (4, 4), then waits until the scene holds no dialog.
    in.When([this] {
          Tandry::QstTutorDialog* dialog = DialogOf(mScene());
          return dialog != nullptr && dialog->alpha == 1.0f;
      })
        .Run([this] {
            Tandry::QstTutorDialog* dialog = DialogOf(mScene());
            // Appended in the order the dialogs close, so DialogTexts and DialogKeys stay
            // index-aligned.
            mDialogTexts.push_back(dialog->text);
            mDialogKeys.push_back(dialog->textId);
        })
        .When([this] {
            Tandry::QstTutorDialog* dialog = DialogOf(mScene());
            return dialog != nullptr && dialog->backdrop != nullptr && dialog->backdrop->level >= 1.0f;
        })
        .ClickAt(4, 4)
        .When([this] { return DialogOf(mScene()) == nullptr; });
}

void StudyRoad::PressDeskCode(ScriptedInput& in) const
{
    PressDeskButtons(in, Tandry::QstFieldBuro::kCode);
}

void StudyRoad::PressDeskButtons(ScriptedInput& in, const std::string& numbers) const
{
    // One click per character, each followed by AtUpdate(0).
    for (const char number : numbers)
        in.ClickAt(GameImage(std::string("desk button ") + number, "desk",
                             [number](Tandry::QstField& field) -> const Tandry::MinigameImage* {
                                 auto* desk = dynamic_cast<Tandry::QstFieldBuro*>(&field);
                                 // The character minus '1' selects codeButtons, so "142" presses
                                 // indices 0, 3 and 1. A field that is not a QstFieldBuro gives no
                                 // point.
                                 return desk != nullptr ? desk->codeButtons[static_cast<size_t>(number - '1')].litImage
                                                        : nullptr;
                             }))
            .AtUpdate(0);
}

void StudyRoad::PressSafeDigits(ScriptedInput& in, const std::string& digits) const
{
    for (const char digit : digits)
        in.ClickAt(GameImage(std::string("safe digit ") + digit, "safe",
                             [digit](Tandry::QstField& field) -> const Tandry::MinigameImage* {
                                 auto* safe = dynamic_cast<Tandry::QstFieldSeif*>(&field);
                                 // Digits map straight to indices, so kSafeCombination presses
                                 // digitButtons 2, 7, 1 and 9 in turn.
                                 return safe != nullptr ? safe->digitButtons[static_cast<size_t>(digit - '0')].image
                                                        : nullptr;
                             }))
            .AtUpdate(0);
}

void StudyRoad::ClickInBar(ScriptedInput& in, const std::string& itemName) const
{
    // The hidden bar shows its top rows: the mouse there raises it.
    in.MoveTo({"the inventory bar",
               [this](int& x, int& y) {
                   Tandry::QstPoolData* pool = mPool();
                   if (pool == nullptr)
                       return false;
                   // The point is a fixed offset from the pool's origin, so it follows the bar
                   // wherever the host places it.
                   x = pool->GetOriginX() + 350;
                   y = pool->GetOriginY() + 105;
                   return true;
               }})
        .When([this] { return mPool()->GetHidePhase() == 0.0f; })
        .ClickAt({"the slot of " + itemName, [this, itemName](int& x, int& y) {
                      Tandry::QstPoolData* pool = mPool();
                      const Tandry::QstPoolSlot* slot =
                          pool != nullptr ? pool->FindSlot(mScene()->FindItem(itemName)) : nullptr;
                      if (slot == nullptr)
                          return false;
                      // The pointer difference from the start of GetSlots gives the index, e.g. 2
                      // for the third slot. FindSlot must therefore return a pointer into that
                      // same storage. PoolSlot then turns the index back into a screen point.
                      const auto index = static_cast<size_t>(slot - pool->GetSlots().data());
                      return ScriptedInput::PoolSlot(mPool, index).find(x, y);
                  }});
}

void StudyRoad::TakeFromBar(ScriptedInput& in, const std::string& itemName) const
{
    ClickInBar(in, itemName);
    // The step holds until the pool's dragged item is the scene's item of that name.
    in.When([this, itemName] { return mPool()->GetDraggedItem() == mScene()->FindItem(itemName); });
}

void StudyRoad::UseItemOn(ScriptedInput& in, const std::string& itemName, const std::string& layerName) const
{
    TakeFromBar(in, itemName);
    // Moves onto the layer first and then clicks it, with the item still in hand.
    in.MoveTo(ScriptedInput::SceneLayer(mScene, layerName)).ClickAt(ScriptedInput::SceneLayer(mScene, layerName));
}

bool StudyRoad::InBar(const std::string& itemName) const
{
    Tandry::QstPoolData* pool = mPool();
    Tandry::QstScene* scene = mScene();
    const Tandry::QstItem* item = scene != nullptr ? scene->FindItem(itemName) : nullptr;
    const Tandry::QstPoolSlot* slot = pool != nullptr && item != nullptr ? pool->FindSlot(item) : nullptr;
    // Only a slot whose place exists and is visible counts as holding the item.
    return slot != nullptr && slot->place != nullptr && slot->place->visible;
}

void StudyRoad::UseHairpinOnDoor(ScriptedInput& in) const
{
    UseItemOn(in, "hairpin", "main/cellar_shut");
    in.When([this] { return TopFieldIs("lock"); });
}

void StudyRoad::PickTheLock(ScriptedInput& in) const
{
    // The field is looked up again on every call, so each condition sees the current lock object.
    const auto lock = [this] { return dynamic_cast<Tandry::QstFieldDoorLock*>(Field("lock")); };
    // A point 150 pixels from the hairpin's pivot in the direction the red
    // arrow is drawn.
    const ScriptedInput::PointFinder aim{"lock aim", [this, lock](int& x, int& y) {
                                             Tandry::QstFieldDoorLock* found = lock();
                                             if (found == nullptr || found->hairpin == nullptr)
                                                 return false;
                                             // The angle is in radians. At 0 the point lies at the
                                             // pivot's x, with y reduced by 150. At a quarter turn
                                             // (π/2) it lies at x plus 150, with y unchanged.
                                             const double angle = found->ArrowAngle();
                                             const Tandry::Point at = mScene()->GetAbsPos();
                                             const double centreX =
                                                 at.x + found->hairpin->x + found->hairpin->HalfWidth();
                                             const double centreY =
                                                 at.y + found->hairpin->y + found->hairpin->HalfHeight();
                                             x = static_cast<int>(std::lround(centreX + 150.0 * std::sin(angle)));
                                             y = static_cast<int>(std::lround(centreY - 150.0 * std::cos(angle)));
                                             return true;
                                         }};
    // For each of kPins pins, the chain waits for lockAngle to reach lockTarget, moves to the aim,
    // and waits for the hairpin to match aimAngle. It then clicks and waits until turning stops
    // with step at pin + 1, e.g. step 1 after the first pin.
    for (int pin = 0; pin < Tandry::QstFieldDoorLock::kPins; ++pin)
        in.When([lock] { return lock()->lockAngle == lock()->lockTarget; })
            .MoveTo(aim)
            .When([lock] { return lock()->hairpinAngle == lock()->aimAngle; })
            .ClickAt(aim)
            .When([lock, pin] { return !lock()->turning && lock()->step == pin + 1; });
}

void StudyRoad::SkipField(ScriptedInput& in, const std::string& fieldName) const
{
    const ScriptedInput::PointFinder skip{fieldName + " skip", [this, fieldName](int& x, int& y) {
                                              Tandry::QstField* field = Field(fieldName);
                                              // The skip button is the field's second button; with
                                              // fewer than two buttons there is no point.
                                              if (field == nullptr || field->buttons.size() < 2)
                                                  return false;
                                              const Tandry::QstFieldButton& button = *field->buttons[1];
                                              const Tandry::Point at = field->GetAbsPos();
                                              // Scans the button's rectangle row by row from its
                                              // top left and takes the first pixel InactiveHit
                                              // accepts. That pixel is offset by the field's own
                                              // screen position, unlike GameImage, which uses the
                                              // scene's.
                                              for (int py = button.y; py < button.y + button.height; ++py)
                                                  for (int px = button.x; px < button.x + button.width; ++px)
                                                      if (button.InactiveHit(px, py)) {
                                                          x = at.x + px;
                                                          y = at.y + py;
                                                          return true;
                                                      }
                                              return false;
                                          }};
    in.When([this, fieldName] {
          Tandry::QstField* field = Field(fieldName);
          // Waits for that button's charge to equal exactly 1.0f before moving and clicking.
          return field != nullptr && field->buttons.size() >= 2 && field->buttons[1]->charge == 1.0f;
      })
        .MoveTo(skip)
        .AtUpdate(0)
        .ClickAt(skip);
}

void StudyRoad::PlayTheDesk(ScriptedInput& in)
{
    // The mouse first rests on main/note_text, then the desk is opened, its dialog closed and the
    // code pressed. The stretch ends when desk is open, card is shown and main is on top.
    in.MoveTo(ScriptedInput::SceneLayer(mScene, "main/note_text")).AtUpdate(0);
    OpenField(in, "main/desk", "desk");
    CloseTutorDialog(in);
    PressDeskCode(in);
    in.When([this] { return StateOf("desk") == "open" && StateOf("card") == "shown" && TopFieldIs("main"); });
}

void StudyRoad::PlayTheSafe(ScriptedInput& in)
{
    OpenField(in, "main/safe", "safe");
    CloseTutorDialog(in);
    PressSafeDigits(in, kSafeCombination);
    // Two waits in turn: first the safe open with main on top, then the attic_key slot showing in
    // the bar.
    in.When([this] { return StateOf("safe") == "open" && TopFieldIs("main"); }).When([this] {
        return InBar("attic_key");
    });
}

void StudyRoad::PlayTheLock(ScriptedInput& in)
{
    UseHairpinOnDoor(in);
    CloseTutorDialog(in);
    PickTheLock(in);
    // Ends once the cellar_door item is open and the main field is on top again.
    in.When([this] { return StateOf("cellar_door") == "open" && TopFieldIs("main"); });
}

void StudyRoad::ClickTheOpenCellarDoor(ScriptedInput& in) const
{
    // main/note_text is the layer the mouse moves away to before it comes onto the open door.
    ClickShownLayer(in, "main/note_text", "main/cellar_open");
}

bool StudyRoad::LayerShown(const std::string& layerName) const
{
    Tandry::QstScene* scene = mScene();
    Tandry::QstField* main = scene != nullptr ? scene->FindField("main") : nullptr;
    if (main == nullptr)
        return false;
    // The first layer whose data name matches decides the answer; a match that is not fully opaque
    // gives false without looking further.
    for (Tandry::QstFieldLayer* layer : main->layers)
        if (layer->layer->data->GetName() == layerName)
            return layer->layer->alpha == 1.0f;
    return false;
}

void StudyRoad::ClickShownLayer(ScriptedInput& in, const std::string& awayLayer, const std::string& layerName) const
{
    // Moving away and then back onto the layer, each move followed by AtUpdate(0), makes the mouse
    // arrive on the layer freshly before the click.
    in.When([this, layerName] { return LayerShown(layerName); })
        .MoveTo(ScriptedInput::SceneLayer(mScene, awayLayer))
        .AtUpdate(0)
        .MoveTo(ScriptedInput::SceneLayer(mScene, layerName))
        .AtUpdate(0)
        .ClickAt(ScriptedInput::SceneLayer(mScene, layerName));
}

} // namespace ShellTest
