// A running "ToHOG"; done once its game is started, which runs on its own
// board.
#pragma once

#include "game/quest/actions/QstActionDataToHOG.h"
#include "game/quest/actions/QstActionBoardSwitchOf.h"

namespace Tandry {

class QstActionToHOG : public QstActionBoardSwitchOf<QstActionDataToHOG> {
public:
    using QstActionBoardSwitchOf::QstActionBoardSwitchOf;

protected:
    void SwitchBoard() override;
};

} // namespace Tandry
