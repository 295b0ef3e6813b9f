// A running "RemovePopupField"; done in its Start.
#pragma once

#include "game/quest/actions/QstActionDataRemovePopupField.h"
#include "game/quest/actions/QstActionOf.h"

namespace Tandry {

class QstActionRemovePopupField : public QstActionOf<QstActionDataRemovePopupField> {
public:
    using QstActionOf::QstActionOf;

    void Start() override;
};

} // namespace Tandry
