// A running "AddPopupField"; done in its Start.
#pragma once

#include "game/quest/QstActionDataAddPopupField.h"
#include "game/quest/QstActionOf.h"

namespace Tandry {

class QstActionAddPopupField : public QstActionOf<QstActionDataAddPopupField> {
public:
    using QstActionOf::QstActionOf;

    void Start() override;
};

} // namespace Tandry
