// What a mini-game hears from the parts the player drags: the take, each
// step of the move and the drop. The game that owns the parts is the
// listener; the defaults let a part follow the mouse and stay where it is
// dropped.
#pragma once

#include "graphics/types/Point.h"

namespace Tandry {

template <typename T>
class TDrag;

template <typename T>
class TDragListener {
public:
    // grab is the pointer in the part's own coordinates.
    virtual void OnTake(const Point& grab, TDrag<T>* part)
    {
        (void)grab;
        (void)part;
    }
    // position is in the parent's coordinates.
    virtual void OnMove(const Point& position, TDrag<T>* part)
    {
        part->Resize(position.x, position.y, part->width, part->height);
    }
    // False sends the part back to where the drag began. A listener may
    // delete the part here; it then answers true.
    virtual bool OnDrop(TDrag<T>* part)
    {
        (void)part;
        return true;
    }

protected:
    TDragListener() = default;
    ~TDragListener() = default;
    TDragListener(const TDragListener&) = default;
    TDragListener& operator=(const TDragListener&) = default;
};

} // namespace Tandry
