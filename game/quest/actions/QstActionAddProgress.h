// A running "AddProgress"; done in its Start.
#pragma once

#include "game/quest/actions/QstActionDataAddProgress.h"
#include "game/quest/actions/QstActionOf.h"

namespace Tandry {

class QstActionAddProgress : public QstActionOf<QstActionDataAddProgress> {
public:
    using QstActionOf::QstActionOf;

    void Start() override;
};

} // namespace Tandry
