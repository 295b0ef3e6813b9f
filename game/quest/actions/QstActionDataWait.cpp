/*
 * Loads a Wait's end group from the element's children and its delay, gives hints the end group's
 * kind, and walks that group in ForEach. It builds a waiting action that also receives the group
 * maker.
 */
#include "game/quest/actions/QstActionDataWait.h"

#include "game/quest/actions/QstActionWait.h"
#include "game/quest/actions/QstActionsGroupData.h"
#include "game/quest/xml/XmlElement.h"

namespace Tandry {

bool QstActionDataWait::Load(XmlElement& element)
{
    QstActionData::Load(element);
    endGroup.LoadChildren(element, name + "_WaitEnd");
    return element.ReadFloatAttribute("time", time);
}

QstHintKind QstActionDataWait::GetHintKind(QstActionContext* context, std::string* target, bool* found,
                                           std::string* sceneTarget)
{
    QstHintKind kind = QstHintKind::None;
    // With no end group the kind stays None. The group gets null for found, so it cannot set it.
    if (QstActionsGroupData* group = endGroup.Group())
        kind = group->GetHintKind(context, target, nullptr, sceneTarget);
    return SingleKind(found, kind);
}

void QstActionDataWait::ForEach(const Visitor& visit)
{
    visit(this);
    endGroup.ForEach(visit);
}

QstAction* QstActionDataWait::CreateAction(QstActionContext* context, QstItem* owner, const QstGroupMaker& maker)
{
    // Unlike the other kinds shown, this one hands maker on to its action.
    return new QstActionWait(context, owner, this, maker);
}

} // namespace Tandry
