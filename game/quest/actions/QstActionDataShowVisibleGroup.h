// "ShowVisibleGroup": shows a named group of layers in the scene's fields.
#pragma once

#include "game/quest/actions/QstActionDataVisibleGroup.h"

namespace Tandry {

class QstActionDataShowVisibleGroup : public QstActionDataVisibleGroup {
public:
    explicit QstActionDataShowVisibleGroup(const std::string& defaultName)
        : QstActionDataVisibleGroup(defaultName, true)
    {
    }
};

} // namespace Tandry
