// A running "RemoveFromPool"; done in its Start.
#pragma once

#include "game/quest/actions/QstActionDataRemoveFromPool.h"
#include "game/quest/actions/QstActionOf.h"

namespace Tandry {

class QstActionRemoveFromPool : public QstActionOf<QstActionDataRemoveFromPool> {
public:
    using QstActionOf::QstActionOf;

    void Start() override;
};

} // namespace Tandry
