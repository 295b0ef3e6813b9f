// A running "MsgBubble"; done in its Start.
#pragma once

#include "game/quest/actions/QstActionDataMsgBubble.h"
#include "game/quest/actions/QstActionOf.h"

namespace Tandry {

class QstActionMsgBubble : public QstActionOf<QstActionDataMsgBubble> {
public:
    using QstActionOf::QstActionOf;

    void Start() override;
};

} // namespace Tandry
