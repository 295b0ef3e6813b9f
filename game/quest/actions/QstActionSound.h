// A running "Sound"; done in its Start.
#pragma once

#include "game/quest/QstActionDataSound.h"
#include "game/quest/QstActionOf.h"

namespace Tandry {

class QstActionSound : public QstActionOf<QstActionDataSound> {
public:
    using QstActionOf::QstActionOf;

    void Start() override;
};

} // namespace Tandry
