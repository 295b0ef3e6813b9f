// A horizontal slider in a property panel: a fixed-thumb scroll bar 10 high
// whose position runs over minValue..maxValue, a tenth of the range per page,
// bound to a callback. A value shown outside the range is clamped by the bar
// and written back through the callback.
#pragma once

#include "game/editor/PropertyBase.h"
#include "game/editor/ValEditorBase.h"
#include "widgets/ScrollListener.h"

namespace Tandry {

class ScrollbarWidget;

class SliderProp : public ValEditorBase<float, PropertyBase>, public ScrollListener {
public:
    SliderProp(float initial, Callback callback, float minimum, float maximum);
    ~SliderProp() override;

    // The bar is sized with the plain resize, so its arrow buttons keep a
    // zero size and only the track and the square thumb show.
    void Place(int newX, int newY, int newWidth) override;
    void ShowValue() override;
    void ScrollPosition(int id, double position) override;

    ScrollbarWidget* scrollbar;
    float minValue;
    float maxValue;
};

} // namespace Tandry
