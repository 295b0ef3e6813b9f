// A running "ToScene"; done once the scene's board is asked for.
#pragma once

#include "game/quest/actions/QstActionDataToScene.h"
#include "game/quest/actions/QstActionBoardSwitchOf.h"

namespace Tandry {

class QstActionToScene : public QstActionBoardSwitchOf<QstActionDataToScene> {
public:
    using QstActionBoardSwitchOf::QstActionBoardSwitchOf;

protected:
    void SwitchBoard() override;
};

} // namespace Tandry
