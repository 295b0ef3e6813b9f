// The study's stretch of the story as scripted steps, on whichever host
// shows the scene (the scene test host or the game board): the slate read,
// the desk's code, the safe's combination from the card, the attic key on
// the hatch (the attic's own steps are AtticRoad's), the hairpin from the
// bar on the cellar door, the lock picked by aiming at its arrow, and the
// open cellar door clicked. Each step finds its targets in the game's own
// objects when it runs.
#pragma once

#include "tests/game/support/ScriptedInput.h"

#include <functional>
#include <string>
#include <vector>

namespace Tandry {
class QstField;
class QstPoolData;
struct MinigameImage;
class QstScene;
class QstTutorDialog;
} // namespace Tandry

namespace ShellTest {

class StudyRoad {
public:
    // The combination the card shows once the desk is open.
    static constexpr const char* kSafeCombination = "2719";

    StudyRoad(std::function<Tandry::QstScene*()> scene, std::function<Tandry::QstPoolData*()> pool);

    // Whether the scene's top field is this one, fully faded in.
    bool TopFieldIs(const std::string& fieldName) const;
    // The state of the scene's item; empty when there is none.
    std::string StateOf(const std::string& itemName) const;

    // The field a click on the main field's picture opens, until it is on top.
    void OpenField(ScriptedInput& in, const std::string& layerName, const std::string& fieldName) const;
    // The tutor dialog of the field just opened, read and closed by a click
    // on its backdrop once both have faded in.
    void CloseTutorDialog(ScriptedInput& in);
    void PressDeskCode(ScriptedInput& in) const;
    // The desk's buttons of these numbers ('1' to '4'), one press each.
    void PressDeskButtons(ScriptedInput& in, const std::string& numbers) const;
    void PressSafeDigits(ScriptedInput& in, const std::string& digits) const;
    // The bar raised by the mouse on its top rows, then a click on the
    // item's slot.
    void ClickInBar(ScriptedInput& in, const std::string& itemName) const;
    // The same, until the item is in hand.
    void TakeFromBar(ScriptedInput& in, const std::string& itemName) const;
    // The item from the bar dropped on the main field's layer.
    void UseItemOn(ScriptedInput& in, const std::string& itemName, const std::string& layerName) const;
    // The item's slot in the bar shows.
    bool InBar(const std::string& itemName) const;
    // The hairpin from the bar dropped on the cellar door, until the lock
    // is on top.
    void UseHairpinOnDoor(ScriptedInput& in) const;
    // Each pin set as the rule text says: once the red arrow has come to
    // rest, the hairpin aimed at it and the lock turned.
    void PickTheLock(ScriptedInput& in) const;
    // A click on a point the skip button of the field takes, once it is
    // fully charged.
    void SkipField(ScriptedInput& in, const std::string& fieldName) const;

    // The whole stretches, each until the main field is back on top.
    // The slate read, then the desk opened and its code pressed: the card shows.
    void PlayTheDesk(ScriptedInput& in);
    // The safe opened with the card's combination: the attic key flies into
    // the bar.
    void PlayTheSafe(ScriptedInput& in);
    // The lock picked: the cellar door opens.
    void PlayTheLock(ScriptedInput& in);
    // The open cellar door, once faded in, clicked as a player comes onto it.
    void ClickTheOpenCellarDoor(ScriptedInput& in) const;
    // Whether the main field's layer has faded in fully.
    bool LayerShown(const std::string& layerName) const;
    // Once the main field's layer has faded in, the mouse away on the other
    // layer, then onto it, and a click: an exit's label shows under the
    // mouse and takes the click.
    void ClickShownLayer(ScriptedInput& in, const std::string& awayLayer, const std::string& layerName) const;

    // The keys and texts of the tutor dialogs closed, in order.
    const std::vector<std::string>& DialogKeys() const { return mDialogKeys; }
    const std::vector<std::wstring>& DialogTexts() const { return mDialogTexts; }

    Tandry::QstField* Field(const std::string& fieldName) const;
    // The tutor dialog the scene shows, or null.
    Tandry::QstTutorDialog* TutorDialog() const;
    // The middle of a picture a game of this field took over, on the screen.
    ScriptedInput::PointFinder GameImage(const std::string& name, const std::string& fieldName,
                                         std::function<const Tandry::MinigameImage*(Tandry::QstField&)> record) const;

private:

    std::function<Tandry::QstScene*()> mScene;
    std::function<Tandry::QstPoolData*()> mPool;
    std::vector<std::string> mDialogKeys;
    std::vector<std::wstring> mDialogTexts;
};

} // namespace ShellTest
