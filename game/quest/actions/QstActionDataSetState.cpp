/*
 * Reads a SetState's target item, its new state and two flags, reports a change for hints, and
 * builds the running action that applies them.
 */
#include "game/quest/actions/QstActionDataSetState.h"

#include "game/quest/actions/QstActionSetState.h"
#include "game/quest/xml/XmlElement.h"

namespace Tandry {

bool QstActionDataSetState::Load(XmlElement& element)
{
    QstActionData::Load(element);
    // If either required read fails, the load ends before the flags are read, so they keep their
    // previous values.
    if (!ReadItemReference(element, item) || !element.ReadStringAttribute("new_state", newState))
        return false;
    // Both flags default to false when absent.
    immediately = element.GetBoolAttribute("is_immediately", false);
    updatePool = element.GetBoolAttribute("is_update_pool", false);
    return true;
}

QstHintKind QstActionDataSetState::GetHintKind(QstActionContext*, std::string*, bool* found, std::string*)
{
    return SingleKind(found, QstHintKind::Change);
}

QstAction* QstActionDataSetState::CreateAction(QstActionContext* context, QstItem* owner, const QstGroupMaker&)
{
    return new QstActionSetState(context, owner, this);
}

} // namespace Tandry
