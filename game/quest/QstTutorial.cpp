#include "game/quest/QstTutorial.h"

namespace Tandry {

bool QstTutorial::IsOver()
{
    // TODO: over once the step index reaches the number of steps, or when the
    // player's settings hide the tutorial.
    return true;
}

bool QstTutorial::OnItemClicked(const std::string&, const std::string&)
{
    // TODO: while not over, only a click step on this item and state passes,
    // and it advances the tutorial.
    return true;
}

bool QstTutorial::AllowsItem(const std::string&, const std::string&)
{
    // TODO: while not over, only the item (and state, when the step names one)
    // of the current click or use step.
    return true;
}

bool QstTutorial::BlocksFieldClose()
{
    return false;
}

void QstTutorial::OnFieldClosed()
{
}

bool QstTutorial::MatchAndAdvance(const std::string&, const std::string&, const std::string&, const std::string&)
{
    return true;
}

bool QstTutorial::OnItemTaken(const std::string&, const std::string&)
{
    return true;
}

void QstTutorial::StepBack()
{
}

void QstTutorial::OnHogWon()
{
}

void QstTutorial::TakeFrameLayout()
{
}

void QstTutorial::ShowCurrentStep()
{
}

} // namespace Tandry
