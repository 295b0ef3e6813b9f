// A part widget the player drags with the left button. The drag is reported
// to a listener (the mini-game that owns the part), which moves the part,
// and may refuse the drop; the part is held so that at most 30 % of it
// leaves its drag area on any side. A part whose drag is disabled takes the
// mouse as its plain base widget does.
#pragma once

#include "game/minigames/TDragArea.h"
#include "game/minigames/TDragListener.h"
#include "graphics/context/GraphicsTrunc.h"
#include "graphics/types/Point.h"
#include "graphics/types/Rect.h"
#include "widgets/WidgetContainer.h"

#include <algorithm>

namespace Tandry {

template <typename T>
class TDrag : public TDragArea<T> {
public:
    explicit TDrag(TDragListener<T>* dragListener) : listener(dragListener) {}

    void SetDragEnabled(bool on) override { enabled = on; }
    bool IsDragging() const override { return dragging; }

    void BeginDrag(int mouseX, int mouseY)
    {
        dragging = true;
        start = {this->x, this->y};
        listener->OnTake(Point(mouseX, mouseY), this);
        // A listener that moved the part keeps the pointer on the same spot.
        grab = {mouseX + start.x - this->x, mouseY + start.y - this->y};
        if (this->parent != nullptr)
            this->parent->InsertAbove(this, nullptr);
    }

    // A release is a drop only after a press of this part began a drag.
    void EndDrag(int mouseX, int mouseY, int clickCount)
    {
        (void)mouseX;
        (void)mouseY;
        (void)clickCount;
        if (!dragging)
            return;
        dragging = false;
        if (this->x == start.x && this->y == start.y) {
            listener->OnDrop(this);
            return;
        }
        // The listener may have deleted the part; it then answered true.
        if (!listener->OnDrop(this)) {
            this->x = start.x;
            this->y = start.y;
        }
    }

    using T::MouseDown;
    using T::MouseUp;
    void MouseDown(int mouseX, int mouseY, int clickCount) override
    {
        if (enabled && clickCount == 1)
            BeginDrag(mouseX, mouseY);
        else
            T::MouseDown(mouseX, mouseY, clickCount);
    }
    void MouseUp(int mouseX, int mouseY, int clickCount) override
    {
        if (enabled && clickCount == 1)
            EndDrag(mouseX, mouseY, 1);
        else
            T::MouseUp(mouseX, mouseY, clickCount);
    }
    // The point is relative to the part's absolute position.
    void MouseDrag(int mouseX, int mouseY) override
    {
        if (!dragging || !enabled)
            return;
        int targetX = this->x + mouseX - grab.x;
        int targetY = this->y + mouseY - grab.y;
        if (!this->areaSet)
            this->StoreDefaultArea(Rect(0, 0, this->parent != nullptr ? this->parent->width : 0,
                                        this->parent != nullptr ? this->parent->height : 0));
        const Rect& limits = this->area;
        const double partWidth = this->width;
        const double partHeight = this->height;
        targetX = std::max(targetX, TruncToInt(limits.x - 0.3 * partWidth));
        targetY = std::max(targetY, TruncToInt(limits.y - 0.3 * partHeight));
        // When the limits cross, the upper one wins.
        targetX = std::min(targetX, TruncToInt(static_cast<double>(limits.x) + limits.width - 0.7 * partWidth));
        targetY =
            std::min(targetY, TruncToInt(static_cast<double>(limits.y) + limits.height - 0.7 * partHeight));
        if (targetX != start.x || targetY != start.y)
            listener->OnMove(Point(targetX, targetY), this);
    }

    bool dragging = false;
    TDragListener<T>* listener;
    Point grab;
    Point start;
    bool enabled = true;
};

} // namespace Tandry
