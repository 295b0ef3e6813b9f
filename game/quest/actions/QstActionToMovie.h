// A running "ToMovie"; done in its Start, once the movie board is asked for.
#pragma once

#include "game/quest/actions/QstActionDataToMovie.h"
#include "game/quest/actions/QstActionOf.h"

namespace Tandry {

class QstActionToMovie : public QstActionOf<QstActionDataToMovie> {
public:
    using QstActionOf::QstActionOf;

    void Start() override;
};

} // namespace Tandry
