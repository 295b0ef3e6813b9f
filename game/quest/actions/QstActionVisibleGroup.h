// A running "ShowVisibleGroup" or "HideVisibleGroup"; done in its Start.
#pragma once

#include "game/quest/actions/QstActionDataVisibleGroup.h"
#include "game/quest/actions/QstActionOf.h"

namespace Tandry {

class QstActionVisibleGroup : public QstActionOf<QstActionDataVisibleGroup> {
public:
    using QstActionOf::QstActionOf;

    void Start() override;
};

} // namespace Tandry
