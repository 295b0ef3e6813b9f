// A running "CheckState": a group whose children start only when its
// conditions hold at its Start. When they do not, it is done at once and no
// child ever starts or updates, so its parent can finish.
#pragma once

#include "game/quest/actions/QstActionsGroup.h"

namespace Tandry {

class QstActionDataCheckState;

class QstActionCheckState : public QstActionsGroup {
public:
    QstActionCheckState(QstActionContext* actionContext, QstItem* ownerItem, QstActionDataCheckState* checkData);

    void Start() override;

    QstActionDataCheckState* condition;
};

} // namespace Tandry
