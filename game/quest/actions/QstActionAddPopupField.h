// A running "AddPopupField"; done in its Start.
#pragma once

#include "game/quest/actions/QstActionDataAddPopupField.h"
#include "game/quest/actions/QstActionOf.h"

namespace Tandry {

class QstActionAddPopupField : public QstActionOf<QstActionDataAddPopupField> {
public:
    using QstActionOf::QstActionOf;

    void Start() override;
};

} // namespace Tandry
