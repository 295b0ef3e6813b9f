/*
 * Steps one modal fade level per update and, once it rests at 0 with mayEnd, removes the widget.
 */
#include "game/controls/ModalFade.h"

#include "game/animation/MoveTowards.h"
#include "game/controls/RemoveAndDeferDelete.h"
#include "widgets/Widget.h"

namespace Tandry {

void StepModalFade(Widget* widget, float* level, float target, bool mayEnd, bool* ended)
{
    if (*ended)
        return;
    const float before = *level;
    const bool arrived = MoveTowards(level, kModalFadeStep, target);
    if (*level != before)
        widget->MarkAreaDirty();
    if (arrived && target == 0.0f && mayEnd) {
        *ended = true;
        RemoveAndDeferDelete(widget);
    }
}

} // namespace Tandry
