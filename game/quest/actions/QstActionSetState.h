// A running "SetState"; done in its Start.
#pragma once

#include "game/quest/actions/QstActionDataSetState.h"
#include "game/quest/actions/QstActionOf.h"

namespace Tandry {

class QstActionSetState : public QstActionOf<QstActionDataSetState> {
public:
    using QstActionOf::QstActionOf;

    void Start() override;
};

} // namespace Tandry
