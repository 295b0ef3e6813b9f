// The check box properties: the captioned one is one click target that
// toggles and writes its bool, and a bool changed elsewhere is shown at the
// next update without being written back.
#include "game/editor/BoolProp.h"
#include "game/editor/LabeledBoolProp.h"
#include "game/editor/TextProp.h"
#include "tests/game/editor/PropertyTestSupport.h"
#include "widgets/Checkbox.h"

#include <gtest/gtest.h>

namespace {

using Tandry::LabeledBoolProp;

class BoolPropTest : public PropertyTest::PropertyPanelFixture {};

TEST_F(BoolPropTest, AClickAnywhereOnTheRowTogglesAndWritesTheBool)
{
    bool flag = false;
    auto* row = new LabeledBoolProp(L"Disabled", &flag);
    MakeRoot()->AddChild(row);
    root->Place(0, 0, 200);
    // At (10, 10), 180 wide: the caption 154 wide, the box 20 x 20 at the right.
    ASSERT_EQ(row->GetRect(), Tandry::Rect(10, 10, 180, 20));
    EXPECT_EQ(row->caption->width, 180 - 20 - 6);
    EXPECT_EQ(row->boolProp->GetRect(), Tandry::Rect(160, 0, 20, 20));
    EXPECT_EQ(row->boolProp->checkbox->GetRect(), Tandry::Rect(0, 0, 20, 20));
    EXPECT_TRUE(row->handCursor);
    EXPECT_FALSE(row->caption->mouseVisible);
    EXPECT_FALSE(row->boolProp->checkbox->checked);

    struct Press {
        const char* where;
        int x;
        int y;
        int clickCount;
        bool after;
    };
    const Press presses[] = {
        {"caption text", 14, 15, 1, true},
        {"caption, right button", 100, 20, -1, false},
        {"between caption and box", 166, 12, 1, true},
        {"the box", 180, 20, 3, false},
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(press.where);
        Click(press.x, press.y, press.clickCount);
        EXPECT_EQ(flag, press.after);
        EXPECT_EQ(row->boolProp->checkbox->checked, press.after);
    }
}

TEST_F(BoolPropTest, ABoolChangedElsewhereIsShownAndNeverWrittenBack)
{
    // Written through a pointer the test watches: a write of the same value
    // still counts.
    bool flag = true;
    auto* box = new Tandry::BoolProp(&flag);
    MakeRoot()->AddChild(box);
    root->Place(0, 0, 100);
    EXPECT_TRUE(box->checkbox->checked);
    EXPECT_EQ(box->height, 20);
    EXPECT_EQ(box->checkbox->GetRect(), Tandry::Rect(80 - 20, 0, 20, 20));

    flag = false;
    EXPECT_TRUE(box->checkbox->checked);
    box->Update();
    EXPECT_FALSE(box->checkbox->checked);
    EXPECT_FALSE(box->value);
    EXPECT_FALSE(flag);

    // The shown state does not reach the variable: a toggle of the box
    // without its listener leaves the bool.
    box->variable = nullptr;
    flag = true;
    box->SetShownValue(true);
    EXPECT_TRUE(box->checkbox->checked);
    box->variable = &flag;
    flag = false;
    box->Update();
    EXPECT_FALSE(box->checkbox->checked);
    EXPECT_FALSE(flag);

    box->boxAtRight = false;
    box->Place(0, 0, 100);
    EXPECT_EQ(box->checkbox->x, 0);
}

} // namespace
