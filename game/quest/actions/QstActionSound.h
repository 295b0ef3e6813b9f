// A running "Sound"; done in its Start.
#pragma once

#include "game/quest/actions/QstActionDataSound.h"
#include "game/quest/actions/QstActionOf.h"

namespace Tandry {

class QstActionSound : public QstActionOf<QstActionDataSound> {
public:
    using QstActionOf::QstActionOf;

    void Start() override;
};

} // namespace Tandry
