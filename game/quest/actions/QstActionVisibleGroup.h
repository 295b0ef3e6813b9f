// A running "ShowVisibleGroup" or "HideVisibleGroup"; done in its Start.
#pragma once

#include "game/quest/QstActionDataVisibleGroup.h"
#include "game/quest/QstActionOf.h"

namespace Tandry {

class QstActionVisibleGroup : public QstActionOf<QstActionDataVisibleGroup> {
public:
    using QstActionOf::QstActionOf;

    void Start() override;
};

} // namespace Tandry
