// A running "AddParticles"; done in its Start.
#pragma once

#include "game/quest/actions/QstActionDataAddParticles.h"
#include "game/quest/actions/QstActionOf.h"

namespace Tandry {

class QstActionAddParticles : public QstActionOf<QstActionDataAddParticles> {
public:
    using QstActionOf::QstActionOf;

    void Start() override;
};

} // namespace Tandry
