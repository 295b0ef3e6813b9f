// The common base of the layer list's row listeners: a virtual base of both,
// so that one object hearing layer and group rows has a single such part.
#pragma once

namespace Tandry::LayerListPropRoutines {

class ElemListener {
public:
    virtual ~ElemListener() = default;
};

} // namespace Tandry::LayerListPropRoutines
