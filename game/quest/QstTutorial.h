// A scene's tutorial: the steps that lead a new player through the first
// clicks and uses, with their arrows and text boxes. Item layers ask it
// whether a click on an item is the step's, and which items it lets the
// player act on.
#pragma once

#include "game/quest/QstTutorialStep.h"

#include <string>
#include <vector>

namespace Tandry {

class QstTutorial {
public:
    // Whether the tutorial has no step left to show.
    bool IsOver();
    // A click on an item layer before it is handled: true lets it through
    // (advancing a click step on that item and state).
    bool OnItemClicked(const std::string& itemReference, const std::string& stateName);
    // Whether the item in that state may show a click cursor.
    bool AllowsItem(const std::string& itemReference, const std::string& stateName);
    // Whether a close-up field may not be closed now.
    // TODO: true while the tutorial is not over and its step forbids closing fields.
    bool BlocksFieldClose();
    // A field was closed.
    // TODO: advance a current step of kind "CloseClick".
    void OnFieldClosed();
    // A drop of the held item on the target: true lets the use run.
    // TODO: true when over; otherwise only for the current use step on that
    // target with that held item (and state), which it then advances.
    bool MatchAndAdvance(const std::string& targetItem, const std::string& targetState,
                         const std::string& heldItem, const std::string& heldState);
    // The inventory and hidden-object hooks below are virtual so that tests
    // can stand in a recording tutorial.
    virtual ~QstTutorial() = default;
    // An item was taken from the inventory into the hand; never refuses.
    // TODO: advance a current step of kind 2 for that item and state.
    virtual bool OnItemTaken(const std::string& itemReference, const std::string& stateName);
    // An inventory drag ended without a drop.
    // TODO: go back to the step before when the current one asks for it on
    // reset, closing the shown box and showing that step.
    virtual void StepBack();
    // A hidden-object game was won.
    // TODO: advance only a step that moves on at a hidden-object win.
    virtual void OnHogWon();

    // What the scene loader calls once the steps are read.
    // TODO: keep the shared tutorial frame layout for the boxes.
    void TakeFrameLayout();
    // TODO: also leave a box of another step.
    void SetStepIndex(int index) { stepIndex = index; }
    // TODO: the arrow, the box with the step's text, and the time-out.
    void ShowCurrentStep();

    std::vector<QstTutorialStep> steps;
    // The step shown now.
    int stepIndex = 0;
};

} // namespace Tandry
