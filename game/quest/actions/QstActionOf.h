// The runtime half of an action kind that keeps its loaded data: every kind
// but the groups is one of these, made by its data's CreateAction.
#pragma once

#include "game/quest/actions/QstAction.h"

namespace Tandry {

template <typename Data>
class QstActionOf : public QstAction {
public:
    QstActionOf(QstActionContext* actionContext, QstItem* ownerItem, Data* actionData)
        : QstAction(actionContext, ownerItem), data(actionData)
    {
    }

    Data* data;
};

} // namespace Tandry
