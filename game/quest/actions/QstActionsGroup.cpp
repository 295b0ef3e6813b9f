/*
 * Owns and runs a group's child actions. Start and Update both step every child, delete each child
 * that reports done, and keep the rest in their order.
 */
#include "game/quest/actions/QstActionsGroup.h"

#include <cstddef>

namespace Tandry {

QstActionsGroup::~QstActionsGroup()
{
    for (QstAction* child : mChildren)
        delete child;
}

template <typename Step>
void QstActionsGroup::StepChildren(Step step)
{
    // Compacts in place: with children A done, B running and C running, B moves to slot 0 and C to
    // slot 1, and the size becomes 2.
    size_t kept = 0;
    for (size_t i = 0; i < mChildren.size(); ++i) {
        QstAction* child = mChildren[i];
        step(child);
        if (child->done)
            delete child;
        else
            mChildren[kept++] = child;
    }
    mChildren.resize(kept);
    // A group with no children, or whose children all finish at once, is done right after its
    // Start.
    done = mChildren.empty();
}

void QstActionsGroup::Start()
{
    StepChildren([](QstAction* child) { child->Start(); });
}

void QstActionsGroup::Update(float dt)
{
    StepChildren([dt](QstAction* child) { child->Update(dt); });
}

} // namespace Tandry
