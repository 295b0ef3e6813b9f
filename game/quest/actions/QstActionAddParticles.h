// A running "AddParticles"; done in its Start.
#pragma once

#include "game/quest/QstActionDataAddParticles.h"
#include "game/quest/QstActionOf.h"

namespace Tandry {

class QstActionAddParticles : public QstActionOf<QstActionDataAddParticles> {
public:
    using QstActionOf::QstActionOf;

    void Start() override;
};

} // namespace Tandry
