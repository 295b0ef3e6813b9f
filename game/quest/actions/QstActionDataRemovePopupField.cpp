/*
 * A RemovePopupField has nothing of its own to load. Its data only reports a change for hints and
 * builds the running action that closes the scene's top field.
 */
#include "game/quest/actions/QstActionDataRemovePopupField.h"

#include "game/quest/actions/QstActionRemovePopupField.h"

namespace Tandry {

QstHintKind QstActionDataRemovePopupField::GetHintKind(QstActionContext*, std::string*, bool* found, std::string*)
{
    return SingleKind(found, QstHintKind::Change);
}

QstAction* QstActionDataRemovePopupField::CreateAction(QstActionContext* context, QstItem* owner, const QstGroupMaker&)
{
    return new QstActionRemovePopupField(context, owner, this);
}

} // namespace Tandry
