// A running "ToHOG"; done in its Start, the game it starts runs on its own
// board.
#pragma once

#include "game/quest/actions/QstActionDataToHOG.h"
#include "game/quest/actions/QstActionOf.h"

namespace Tandry {

class QstActionToHOG : public QstActionOf<QstActionDataToHOG> {
public:
    using QstActionOf::QstActionOf;

    void Start() override;
};

} // namespace Tandry
