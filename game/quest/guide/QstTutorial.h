// A scene's tutorial: the steps that lead a new player through the first
// clicks and uses, with their arrows and text boxes. While a step is current
// it also holds play back: item layers ask it whether a click is the step's
// and which items may show an action, the field whether it may close, and
// the pool reports takes and drags that end without a drop. Progress is the
// player's CurTutor, so it carries over from scene to scene.
#pragma once

#include "game/quest/guide/QstTutorialStep.h"

#include <string>
#include <vector>

namespace Tandry {

class GuiLayout;
class QstTutorialBox;
class Widget;

class QstTutorial {
public:
    // The owner receives the boxes: the scene, or a hidden-object board.
    explicit QstTutorial(Widget* owner);
    virtual ~QstTutorial();
    QstTutorial(const QstTutorial&) = delete;
    QstTutorial& operator=(const QstTutorial&) = delete;

    // Past the steps for good; otherwise the index follows CurTutor (below 0
    // counts as 0) and the tutorial is also over while tutorials are off.
    bool IsOver();
    const QstTutorialStep& StepAt(int index) const { return steps[static_cast<size_t>(index)]; }
    // True once past the steps; reads no profile value.
    bool StepMatches(QstTutorialStepKind kind, const std::string& item, const std::string& state) const;
    // Only a step whose hidden-object flag equals hogWin is completed.
    void Advance(bool hogWin);
    // A step without box clears the shown box.
    void ShowCurrentStep();
    // One step shown on its own, outside the steps' order: the tutorial
    // keeps the step (its box borrows the arrow) and remembers the box.
    void ShowTip(QstTutorialStep step);
    // A box calls it once it has faded out.
    void OnBoxClosed(QstTutorialBox* box);

    // The hooks of play; each does nothing, or lets play through, when over.
    // A click on an item layer, before it is handled: false refuses it.
    bool OnItemClicked(const std::string& itemReference, const std::string& stateName);
    // Whether the item in that state may show an action cursor.
    bool AllowsItem(const std::string& itemReference, const std::string& stateName);
    // Whether a close-up field may not be closed now.
    bool BlocksFieldClose();
    void OnFieldClosed();
    // A drop of the held item on the target: false refuses the use.
    bool MatchAndAdvance(const std::string& targetItem, const std::string& targetState,
                         const std::string& heldItem, const std::string& heldState);
    // The inventory and hidden-object hooks are virtual so that tests can
    // stand in a recording tutorial.
    // An item taken out of the inventory; never refused.
    virtual bool OnItemTaken(const std::string& itemReference, const std::string& stateName);
    // An inventory drag ended without a drop.
    virtual void StepBack();
    void OnMinigameWon();
    void OnBookClicked();
    virtual void OnHogWon();

    // The shared tutorial frame layout, loaded on first use.
    void TakeFrameLayout();
    void SetStepIndex(int index) { stepIndex = index; }
    // Null when no box is shown.
    QstTutorialBox* GetShownBox() const { return mShownBox; }

    std::vector<QstTutorialStep> steps;
    // The step shown now.
    int stepIndex = 0;

private:
    // Advances (not on a hidden-object win) when the current step is of kind.
    void AdvanceOnKind(QstTutorialStepKind kind);
    // The index goes to the profile as CurTutor, the old box fades out and
    // the new step shows.
    void MoveTo(int index);

    Widget* mOwner;
    GuiLayout* mFrameLayout = nullptr;
    QstTutorialBox* mShownBox = nullptr;
};

} // namespace Tandry
