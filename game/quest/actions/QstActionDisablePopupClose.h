// A running "DisablePopupClose"; done in its Start.
#pragma once

#include "game/quest/actions/QstActionDataDisablePopupClose.h"
#include "game/quest/actions/QstActionOf.h"

namespace Tandry {

class QstActionDisablePopupClose : public QstActionOf<QstActionDataDisablePopupClose> {
public:
    using QstActionOf::QstActionOf;

    void Start() override;
};

} // namespace Tandry
