/*
 * Binds a float to a horizontal scroll bar by offsetting it. The bar runs from 0 over the range,
 * and the value is minValue plus the bar's position. Moving the bar reports through ScrollPosition
 * into SetValue, and ShowValue pushes the value back onto the bar.
 */
#include "game/editor/SliderProp.h"

#include "widgets/ScrollbarWidget.h"

namespace Tandry {

SliderProp::SliderProp(float initial, Callback callback, float minimum, float maximum)
    : ValEditorBase<float, PropertyBase>(initial, callback), scrollbar(new ScrollbarWidget(this)),
      minValue(minimum), maxValue(maximum)
{
    topMargin = 0;
    bottomMargin = 10;
    scrollbar->SetHorizontal(true);
    scrollbar->fixedThumbSize = true;
    const float range = maxValue - minValue;
    // With minimum 0 and maximum 100 the page is 10 and the bar's maximum is 110.
    const float page = range / 10;
    scrollbar->pageSize = page;
    scrollbar->SetMaxValue(range + page);
    AddWidget(scrollbar);
    ShowValue();
    MarkDirty();
}

SliderProp::~SliderProp()
{
    RemoveWidget(scrollbar);
    delete scrollbar;
}

void SliderProp::Place(int newX, int newY, int newWidth)
{
    PropertyBase::Place(newX, newY, newWidth);
    scrollbar->Widget::Resize(0, height - bottomMargin, width, 10);
}

void SliderProp::ShowValue()
{
    scrollbar->value = value - minValue;
    scrollbar->ClampValue();
    scrollbar->MarkDirty();
}

void SliderProp::ScrollPosition(int /*id*/, double position)
{
    SetValue(minValue + static_cast<float>(position));
}

} // namespace Tandry
