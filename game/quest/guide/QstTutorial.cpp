/*
 * Keeps a tutorial's step list in step with the player's profile. IsOver reloads stepIndex from
 * the profile's currentTutorial, and MoveTo writes it back and saves. The play hooks compare the
 * current step with what just happened and advance on a match; each calls IsOver before StepAt,
 * which refreshes the index and keeps it in range. Each step's box is created and added to the
 * owner widget. When a box reports it has closed, it is forgotten only if it is still the shown
 * one.
 */
#include "game/quest/guide/QstTutorial.h"

#include "game/layouts/SharedLayouts.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/PlayerInfo.h"
#include "game/quest/guide/QstTutorialBox.h"
#include "widgets/Widget.h"

#include <algorithm>

namespace Tandry {

namespace {

PlayerInfo& TutorialPlayer()
{
    // Every read and write goes through the controller's current player, so progress is shared by
    // all scenes using it.
    return GetGameControllerCommon().GetPlayerInfo();
}

bool TutorialStateFits(const std::string& wanted, const std::string& actual)
{
    // An empty wanted state accepts any state: "" fits both "open" and "closed", while "open" fits
    // only "open".
    return wanted.empty() || wanted == actual;
}

} // namespace

QstTutorial::QstTutorial(Widget* owner) : mOwner(owner)
{
}

QstTutorial::~QstTutorial() = default;

bool QstTutorial::IsOver()
{
    const int count = static_cast<int>(steps.size());
    // Once the index has passed the steps, the profile is no longer read, so the tutorial stays
    // over.
    if (stepIndex >= count)
        return true;
    const PlayerInfo& player = TutorialPlayer();
    // A damaged profile may hold any number; before the first step is the first.
    stepIndex = std::max(player.currentTutorial, 0);
    return stepIndex >= count || !player.showTutorial;
}

bool QstTutorial::StepMatches(QstTutorialStepKind kind, const std::string& item, const std::string& state) const
{
    // The index is not refreshed here, so callers run IsOver first to keep it current and in
    // range.
    if (stepIndex >= static_cast<int>(steps.size()))
        return true;
    const QstTutorialStep& step = StepAt(stepIndex);
    return step.kind == kind && step.itemName == item && TutorialStateFits(step.itemState, state);
}

void QstTutorial::Advance(bool hogWin)
{
    // stepIndex must be a valid step. A normal hook passes false and so never completes a step
    // that waits for a hidden-object win, and OnHogWon passes true, which only completes such
    // steps.
    if (StepAt(stepIndex).nextOnWinHog == hogWin)
        MoveTo(stepIndex + 1);
}

void QstTutorial::MoveTo(int index)
{
    stepIndex = index;
    PlayerInfo& player = TutorialPlayer();
    // The new index is saved before the new box appears, so a reload resumes at this step.
    player.currentTutorial = stepIndex;
    player.Save();
    if (mShownBox != nullptr)
        mShownBox->StartClose();
    ShowCurrentStep();
}

void QstTutorial::ShowCurrentStep()
{
    // IsOver also reloads the index, so the step shown is the profile's, not necessarily the one
    // MoveTo set.
    if (IsOver())
        return;
    const QstTutorialStep& step = StepAt(stepIndex);
    if (step.noBox) {
        // A step without a box drops the pointer without closing anything. Coming from MoveTo, the
        // previous box is already fading.
        mShownBox = nullptr;
        return;
    }
    TakeFrameLayout();
    mShownBox = new QstTutorialBox(mFrameLayout, step, BoundCall<void(QstTutorialBox*)>(this, &QstTutorial::OnBoxClosed));
    if (mOwner != nullptr)
        mOwner->AddWidget(mShownBox);
}

void QstTutorial::ShowTip(QstTutorialStep step)
{
    // The step is kept in steps because the box takes the arrow out of it without owning it. The
    // appended step also counts in later IsOver checks.
    steps.push_back(std::move(step));
    TakeFrameLayout();
    mShownBox = new QstTutorialBox(mFrameLayout, steps.back(), BoundCall<void(QstTutorialBox*)>(this, &QstTutorial::OnBoxClosed));
    if (mOwner != nullptr)
        mOwner->AddWidget(mShownBox);
}

void QstTutorial::OnBoxClosed(QstTutorialBox* box)
{
    // A late call from a box that has since been replaced is ignored.
    if (mShownBox == box)
        mShownBox = nullptr;
}

void QstTutorial::AdvanceOnKind(QstTutorialStepKind kind)
{
    if (!IsOver() && StepAt(stepIndex).kind == kind)
        Advance(false);
}

bool QstTutorial::OnItemClicked(const std::string& itemReference, const std::string& stateName)
{
    if (IsOver())
        return true;
    if (!StepMatches(QstTutorialStepKind::Click, itemReference, stateName))
        return false;
    Advance(false);
    return true;
}

bool QstTutorial::AllowsItem(const std::string& itemReference, const std::string& stateName)
{
    if (IsOver())
        return true;
    const QstTutorialStep& step = StepAt(stepIndex);
    // Only Click and Use steps let any item show an action. During any other kind of step, for
    // example BookClick, every item is refused.
    const bool actionKind = step.kind == QstTutorialStepKind::Click || step.kind == QstTutorialStepKind::Use;
    return actionKind && step.itemName == itemReference && TutorialStateFits(step.itemState, stateName);
}

bool QstTutorial::BlocksFieldClose()
{
    return !IsOver() && StepAt(stepIndex).closeFieldDisabled;
}

void QstTutorial::OnFieldClosed()
{
    AdvanceOnKind(QstTutorialStepKind::CloseClick);
}

bool QstTutorial::MatchAndAdvance(const std::string& targetItem, const std::string& targetState,
                                  const std::string& heldItem, const std::string& heldState)
{
    if (IsOver())
        return true;
    const QstTutorialStep& step = StepAt(stepIndex);
    // Both sides must fit: the target must match the Use step's item and state, and the held item
    // its dragName and dragState, where an empty dragState accepts any held state.
    if (!StepMatches(QstTutorialStepKind::Use, targetItem, targetState) || step.dragName != heldItem ||
        !TutorialStateFits(step.dragState, heldState))
        return false;
    Advance(false);
    return true;
}

bool QstTutorial::OnItemTaken(const std::string& itemReference, const std::string& stateName)
{
    // The answer is always true; only a matching GetDrag step advances.
    if (!IsOver() && StepMatches(QstTutorialStepKind::GetDrag, itemReference, stateName))
        Advance(false);
    return true;
}

void QstTutorial::StepBack()
{
    // For example, at step 3 with prevTutorialOnReset set, this moves to step 2, saves 2 and shows
    // step 2's box again. At step 0 nothing happens.
    if (IsOver() || stepIndex <= 0 || !StepAt(stepIndex).prevTutorialOnReset)
        return;
    MoveTo(stepIndex - 1);
}

void QstTutorial::OnMinigameWon()
{
    AdvanceOnKind(QstTutorialStepKind::WinMinigame);
}

void QstTutorial::OnBookClicked()
{
    AdvanceOnKind(QstTutorialStepKind::BookClick);
}

void QstTutorial::OnHogWon()
{
    // Any step whose nextOnWinHog is set advances, whatever its kind.
    if (!IsOver())
        Advance(true);
}

void QstTutorial::TakeFrameLayout()
{
    // All boxes share the one layout fetched here.
    if (mFrameLayout == nullptr)
        mFrameLayout = GetTutorialFrameLayout();
}

} // namespace Tandry
