/*
 * Runs a group's children only when the context finds all of the check data's conditions met at
 * Start.
 */
#include "game/quest/actions/QstActionCheckState.h"

#include "game/quest/actions/QstActionContext.h"
#include "game/quest/actions/QstActionDataCheckState.h"

namespace Tandry {

QstActionCheckState::QstActionCheckState(QstActionContext* actionContext, QstItem* ownerItem,
                                         QstActionDataCheckState* checkData)
    : QstActionsGroup(actionContext, ownerItem, checkData), condition(checkData)
{
}

void QstActionCheckState::Start()
{
    // Checked only here, so a later change of state does not stop children already started.
    if (context->IsSatisfied(*condition))
        QstActionsGroup::Start();
    else
        done = true;
}

} // namespace Tandry
