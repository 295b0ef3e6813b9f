// A running "ToMovie"; done once the movie board is asked for.
#pragma once

#include "game/quest/actions/QstActionDataToMovie.h"
#include "game/quest/actions/QstActionBoardSwitchOf.h"

namespace Tandry {

class QstActionToMovie : public QstActionBoardSwitchOf<QstActionDataToMovie> {
public:
    using QstActionBoardSwitchOf::QstActionBoardSwitchOf;

protected:
    void SwitchBoard() override;
};

} // namespace Tandry
