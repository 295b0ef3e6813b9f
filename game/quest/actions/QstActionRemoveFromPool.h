// A running "RemoveFromPool"; done in its Start.
#pragma once

#include "game/quest/QstActionDataRemoveFromPool.h"
#include "game/quest/QstActionOf.h"

namespace Tandry {

class QstActionRemoveFromPool : public QstActionOf<QstActionDataRemoveFromPool> {
public:
    using QstActionOf::QstActionOf;

    void Start() override;
};

} // namespace Tandry
