// What holds a chain among the layers of its close-up. A chain has no
// picture of its own to lay the field out around: it stands at the picture's
// origin with no size and hangs from anchors among the field's pictures, so
// the field's frame goes around the pictures and not out to that origin.
#pragma once

#include "game/quest/field/QstFieldLayer.h"

namespace Tandry {

class ChainFieldLayer : public QstFieldLayer {
public:
    using QstFieldLayer::QstFieldLayer;

    bool IgnoresBounds() override { return true; }
};

} // namespace Tandry
