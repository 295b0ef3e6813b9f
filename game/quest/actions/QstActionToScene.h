// A running "ToScene"; done in its Start.
#pragma once

#include "game/quest/actions/QstActionDataToScene.h"
#include "game/quest/actions/QstActionOf.h"

namespace Tandry {

class QstActionToScene : public QstActionOf<QstActionDataToScene> {
public:
    using QstActionOf::QstActionOf;

    void Start() override;
};

} // namespace Tandry
