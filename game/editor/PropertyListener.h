// What a property tells its parent after its own height or visibility
// changed, so the parent can re-place it and the properties below it.
#pragma once

namespace Tandry {

class PropertyBase;

class PropertyListener {
public:
    virtual ~PropertyListener() = default;

    virtual void OnChildChanged(PropertyBase* child);
};

} // namespace Tandry
