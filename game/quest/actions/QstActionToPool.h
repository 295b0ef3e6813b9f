// A running "ToPool"; done in its Start.
#pragma once

#include "game/quest/QstActionDataToPool.h"
#include "game/quest/QstActionOf.h"

namespace Tandry {

class QstActionToPool : public QstActionOf<QstActionDataToPool> {
public:
    using QstActionOf::QstActionOf;

    void Start() override;
};

} // namespace Tandry
