// A running actions group: its children, made through the group maker from
// its data's entries, all start together; each is deleted as soon as it is
// done, and the group is done when none is left.
#pragma once

#include "game/quest/actions/QstAction.h"

#include <vector>

namespace Tandry {

class QstActionsGroupData;

class QstActionsGroup : public QstAction {
public:
    QstActionsGroup(QstActionContext* actionContext, QstItem* ownerItem, QstActionsGroupData* groupData)
        : QstAction(actionContext, ownerItem), data(groupData)
    {
    }
    ~QstActionsGroup() override;

    void Update(float dt) override;
    void Start() override;

    // Takes ownership.
    void AddChild(QstAction* child) { mChildren.push_back(child); }
    const std::vector<QstAction*>& Children() const { return mChildren; }

    QstActionsGroupData* data = nullptr;

private:
    // Runs step on every child in order, deleting those done after it; done
    // when every child was.
    template <typename Step>
    void StepChildren(Step step);

    std::vector<QstAction*> mChildren;
};

} // namespace Tandry
