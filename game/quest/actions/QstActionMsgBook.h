// A running "MsgBook"; done in its Start.
#pragma once

#include "game/quest/actions/QstActionDataMsgBook.h"
#include "game/quest/actions/QstActionOf.h"

namespace Tandry {

class QstActionMsgBook : public QstActionOf<QstActionDataMsgBook> {
public:
    using QstActionOf::QstActionOf;

    void Start() override;
};

} // namespace Tandry
