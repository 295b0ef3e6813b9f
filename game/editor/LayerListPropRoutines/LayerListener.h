// What a layer row of the layer list tells: a click on it and the mouse over
// it. A null layer means a click or a move that no row took.
#pragma once

#include "game/editor/LayerListPropRoutines/ElemListener.h"

namespace Tandry::LayerListPropRoutines {

class Layer;

class LayerListener : public virtual ElemListener {
public:
    virtual void OnLayerClicked(Layer* layer) = 0;
    virtual void OnLayerHovered(Layer* layer) = 0;
};

} // namespace Tandry::LayerListPropRoutines
