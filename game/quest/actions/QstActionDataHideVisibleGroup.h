// "HideVisibleGroup": hides a named group of layers in the scene's fields.
#pragma once

#include "game/quest/actions/QstActionDataVisibleGroup.h"

namespace Tandry {

class QstActionDataHideVisibleGroup : public QstActionDataVisibleGroup {
public:
    explicit QstActionDataHideVisibleGroup(const std::string& defaultName)
        : QstActionDataVisibleGroup(defaultName, false)
    {
    }
};

} // namespace Tandry
