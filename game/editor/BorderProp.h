// A frame and an optional fill around one property of a panel: the layer
// panels frame their "Layer data" heading with it.
#pragma once

#include "game/editor/PropertyBase.h"
#include "graphics/types/Color.h"

namespace Tandry {

class BorderProp : public PropertyBase {
public:
    // A colour of alpha 0 is not drawn.
    BorderProp(PropertyBase* content, const Color& frame, const Color& fill);

    void Draw(Graphics* g) override;

    Color frameColor;
    Color fillColor;
};

} // namespace Tandry
