/*
 * Reads which item a RemoveFromPool takes out, reports a change for hints, and builds the running
 * action, which passes this reference to the context together with the owner.
 */
#include "game/quest/actions/QstActionDataRemoveFromPool.h"

#include "game/quest/actions/QstActionRemoveFromPool.h"
#include "game/quest/xml/XmlElement.h"

namespace Tandry {

bool QstActionDataRemoveFromPool::Load(XmlElement& element)
{
    QstActionData::Load(element);
    // The base's result is ignored. The load's result is that of ReadItemReference.
    return ReadItemReference(element, item);
}

QstHintKind QstActionDataRemoveFromPool::GetHintKind(QstActionContext*, std::string*, bool* found, std::string*)
{
    return SingleKind(found, QstHintKind::Change);
}

QstAction* QstActionDataRemoveFromPool::CreateAction(QstActionContext* context, QstItem* owner, const QstGroupMaker&)
{
    return new QstActionRemoveFromPool(context, owner, this);
}

} // namespace Tandry
