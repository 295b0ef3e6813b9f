// A running "Wait": counts its time down over its updates, then makes and
// starts its end group once and is done when that group is. It always takes
// at least one update after its Start, even with no time to wait.
#pragma once

#include "game/quest/actions/QstActionDataWait.h"
#include "game/quest/actions/QstActionOf.h"

namespace Tandry {

class QstActionWait : public QstActionOf<QstActionDataWait> {
public:
    QstActionWait(QstActionContext* actionContext, QstItem* ownerItem, QstActionDataWait* actionData,
                  const QstGroupMaker& groupMaker)
        : QstActionOf(actionContext, ownerItem, actionData), maker(groupMaker)
    {
    }
    ~QstActionWait() override;

    void Start() override;
    void Update(float dt) override;

    QstGroupMaker maker;
    // Seconds left.
    float remaining = 0.0f;
    // Owned; null until the time has run out.
    QstAction* endGroup = nullptr;
};

} // namespace Tandry
