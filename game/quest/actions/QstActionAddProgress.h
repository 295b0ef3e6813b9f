// A running "AddProgress"; done in its Start.
#pragma once

#include "game/quest/QstActionDataAddProgress.h"
#include "game/quest/QstActionOf.h"

namespace Tandry {

class QstActionAddProgress : public QstActionOf<QstActionDataAddProgress> {
public:
    using QstActionOf::QstActionOf;

    void Start() override;
};

} // namespace Tandry
