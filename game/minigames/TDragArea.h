// The drag area of a draggable part, in its parent's coordinates. A part
// class that declares SetDragArea (a jigsaw group, which takes the field's
// content rectangle) gets it implemented here; for any other part the area
// is only ever the default one, set on the first drag step.
#pragma once

#include "graphics/types/Rect.h"

namespace Tandry {

template <typename T>
concept SettableDragArea = requires(T& part, const Rect& area) { part.SetDragArea(area); };

template <typename T, bool settable = SettableDragArea<T>>
class TDragArea : public T {
protected:
    void StoreDragArea(const Rect& newArea)
    {
        area = newArea;
        areaSet = true;
    }
    // The first drag step without an area takes the parent's rectangle.
    void StoreDefaultArea(const Rect& newArea) { StoreDragArea(newArea); }

public:
    Rect area;
    bool areaSet = false;
};

template <typename T>
class TDragArea<T, true> : public TDragArea<T, false> {
public:
    void SetDragArea(const Rect& newArea) override { this->StoreDragArea(newArea); }

protected:
    void StoreDefaultArea(const Rect& newArea) { SetDragArea(newArea); }
};

} // namespace Tandry
