// The slider: a value below or above its range written back through the
// callback when shown, the bar's size and square thumb, and a click on the
// track moving it by a tenth of the range.
#include "game/editor/SliderProp.h"
#include "tests/game/editor/PropertyTestSupport.h"
#include "widgets/ScrollbarWidget.h"
#include "widgets/ScrollbuttonWidget.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using Tandry::SliderProp;

struct FloatSink {
    void Take(float v) { values.push_back(v); }
    std::vector<float> values;
};

class SliderPropTest : public PropertyTest::PropertyPanelFixture {
protected:
    SliderProp* MakeSlider(float initial, float minimum, float maximum)
    {
        return new SliderProp(initial, SliderProp::Callback(&sink, &FloatSink::Take), minimum, maximum);
    }
    FloatSink sink;
};

TEST_F(SliderPropTest, AValueOutsideTheRangeIsWrittenBackWhenShown)
{
    struct Case {
        float initial;
        std::vector<float> written;
        double position;
    };
    const Case cases[] = {
        {-5.0f, {10.0f}, 0.0},
        {10.0f, {}, 0.0},
        {35.5f, {}, 25.5},
        {110.0f, {}, 100.0},
        {500.0f, {110.0f}, 100.0},
        {std::numeric_limits<float>::quiet_NaN(), {10.0f}, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.initial);
        sink.values.clear();
        SliderProp* slider = MakeSlider(c.initial, 10.0f, 110.0f);
        EXPECT_EQ(sink.values, c.written);
        EXPECT_DOUBLE_EQ(slider->scrollbar->value, c.position);
        EXPECT_DOUBLE_EQ(slider->scrollbar->pageSize, 10.0);
        EXPECT_DOUBLE_EQ(slider->scrollbar->maxValue, 110.0);
        // Shown again later, the same.
        sink.values.clear();
        slider->SetShownValue(c.initial);
        EXPECT_EQ(sink.values, c.written);
        delete slider;
    }
}

TEST_F(SliderPropTest, ATenHighBarWithASquareThumbPagesByATenth)
{
    SliderProp* slider = MakeSlider(0.0f, 0.0f, 255.0f);
    MakeRoot()->AddChild(slider);
    root->Place(0, 0, 220);
    EXPECT_EQ(slider->height, 10);
    EXPECT_EQ(slider->scrollbar->GetRect(), Tandry::Rect(0, 0, 200, 10));
    EXPECT_TRUE(slider->scrollbar->horizontal);
    EXPECT_EQ(slider->scrollbar->GetThumbSize(), 10);
    EXPECT_EQ(slider->scrollbar->upButton->width, 0);
    EXPECT_EQ(slider->scrollbar->downButton->width, 0);

    // The slider at (10, 10); the thumb at its left end.
    Click(10 + 150, 15);
    EXPECT_EQ(sink.values, std::vector<float>{25.5f});
    Click(10 + 150, 15);
    EXPECT_EQ(sink.values.back(), 51.0f);
    Click(10 + 2, 15);
    EXPECT_EQ(sink.values.back(), 25.5f);
    EXPECT_EQ(slider->value, 25.5f);
}

} // namespace
