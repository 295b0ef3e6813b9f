// A running "ToScene"; done in its Start.
#pragma once

#include "game/quest/QstActionDataToScene.h"
#include "game/quest/QstActionOf.h"

namespace Tandry {

class QstActionToScene : public QstActionOf<QstActionDataToScene> {
public:
    using QstActionOf::QstActionOf;

    void Start() override;
};

} // namespace Tandry
