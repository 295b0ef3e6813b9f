// A running "ToPool"; done in its Start.
#pragma once

#include "game/quest/actions/QstActionDataToPool.h"
#include "game/quest/actions/QstActionOf.h"

namespace Tandry {

class QstActionToPool : public QstActionOf<QstActionDataToPool> {
public:
    using QstActionOf::QstActionOf;

    void Start() override;
};

} // namespace Tandry
