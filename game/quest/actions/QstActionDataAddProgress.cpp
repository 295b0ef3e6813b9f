/*
 * Gives "AddProgress" data its hint kind, a change, and builds the running action that keeps a
 * pointer back to this data.
 */
#include "game/quest/actions/QstActionDataAddProgress.h"

#include "game/quest/actions/QstActionAddProgress.h"

namespace Tandry {

QstHintKind QstActionDataAddProgress::GetHintKind(QstActionContext*, std::string*, bool* found, std::string*)
{
    return SingleKind(found, QstHintKind::Change);
}

QstAction* QstActionDataAddProgress::CreateAction(QstActionContext* context, QstItem* owner, const QstGroupMaker&)
{
    return new QstActionAddProgress(context, owner, this);
}

} // namespace Tandry
