// The HUD's speech bubble and a pop-in panel that opens while it shows: a
// panel that opens under the bubble (a close-up's rules box, which the scene
// holds below the HUD) sends the bubble away, so its buttons take the
// clicks; a panel above the bubble leaves it be.
#include "game/controls/MessageBubble.h"
#include "game/controls/PopInPanel.h"
#include "game/layouts/GuiLayout.h"
#include "tests/game/support/GameWidgetFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using Tandry::MessageBubble;
using Tandry::Widget;

constexpr float kBubbleDt = 0.01f;

// A panel over the bubble's picture that counts the presses it gets.
class CountingPanel : public Tandry::PopInPanel {
public:
    explicit CountingPanel(Tandry::GuiLayout* layout) : PopInPanel(layout, nullptr) { Resize(0, 0, 400, 300); }
    using Widget::MouseDown;
    void MouseDown(int, int, int, int) override { ++presses; }
    int presses = 0;
};

class PanelOverBubbleTest : public GameWidgetTest::GameWidgetFixture {
protected:
    void SetUp() override
    {
        GameWidgetFixture::SetUp();
        // Bottom-left corner at (100, 250): the box grows up over the panel.
        hud = WriteLayout("interface", {{"bubble", 100, 220, 0, GameWidgetTest::SolidPixels(30, 30, 0xFFC0C0C0u)}});
        bubble.Init(hud.get());
        scene.Resize(0, 0, Manager().width, Manager().height);
        scene.mouseVisible = false;
        Manager().AddWidget(&scene);
        Manager().AddWidget(&bubble);
        bubble.Show(L"a line for the bubble, long enough for a box", 100.0f);
        RunBubble(10);
    }
    void TearDown() override
    {
        Manager().RemoveWidget(&bubble);
        Manager().RemoveWidget(&scene);
        GameWidgetFixture::TearDown();
    }
    void RunBubble(int updates)
    {
        for (int i = 0; i < updates; ++i)
            bubble.Update(kBubbleDt);
    }
    std::unique_ptr<CountingPanel> MakePanel() { return std::make_unique<CountingPanel>(new Tandry::GuiLayout("data/gui/none/", false)); }
    void Click(int x, int y)
    {
        Manager().MouseMove(x, y);
        Manager().MouseDown(x, y, 1);
        Manager().MouseUp(x, y, 1);
    }

    std::unique_ptr<Tandry::GuiLayout> hud;
    MessageBubble bubble;
    Widget scene;
};

TEST_F(PanelOverBubbleTest, APanelOpenedUnderTheBubbleSendsItAwayAndTakesTheClickOnItsPicture)
{
    ASSERT_EQ(bubble.fade, 1.0f);
    const int pressX = bubble.x + 5;
    const int pressY = bubble.y + 5;
    ASSERT_TRUE(bubble.HitTestPoint(5, 5));

    std::unique_ptr<CountingPanel> panel = MakePanel();
    scene.AddWidget(panel.get());
    EXPECT_TRUE(bubble.hidden);
    RunBubble(10);
    EXPECT_EQ(bubble.fade, 0.0f);
    Click(pressX, pressY);
    EXPECT_EQ(panel->presses, 1) << "the panel's point was under the bubble's picture";
    scene.RemoveWidget(panel.get());
}

TEST_F(PanelOverBubbleTest, APanelOpenedOverTheBubbleLeavesIt)
{
    std::unique_ptr<CountingPanel> panel = MakePanel();
    Manager().AddWidget(panel.get());
    EXPECT_FALSE(bubble.hidden);
    RunBubble(10);
    EXPECT_EQ(bubble.fade, 1.0f);
    Manager().RemoveWidget(panel.get());
}

TEST_F(PanelOverBubbleTest, AWidgetThatIsNoPanelLeavesTheBubble)
{
    Widget closeUp;
    closeUp.Resize(0, 0, 400, 300);
    scene.AddWidget(&closeUp);
    EXPECT_FALSE(bubble.hidden);
    scene.RemoveWidget(&closeUp);
}

} // namespace
