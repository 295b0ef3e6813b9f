#include "game/controls/ToolTip.h"

#include "game/animation/MoveTowards.h"
#include "game/app/ShellConstants.h"
#include "graphics/context/Graphics.h"
#include "widgets/WidgetManager.h"

#include <algorithm>

namespace Tandry {

ToolTip::ToolTip()
{
    zOrder = 10;
    // It follows the pointer only at the board's update and keeps its box
    // while hidden: a pointer that jumps and presses at once would land on
    // it, and the click meant for what lies under it would be lost.
    mouseVisible = false;
}

float ToolTip::DefaultShowTime(const std::wstring& /*newText*/) const
{
    return kDefaultShowTime;
}

void ToolTip::FitText(int textWidth, int textHeight)
{
    width = textWidth + 12;
    height = textHeight + 8;
    flipLift = static_cast<float>(textHeight + 53);
}

void ToolTip::Place(float fadeStep)
{
    // Only a tooltip in the tree follows the mouse.
    if (manager == nullptr)
        return;
    x = manager->mouseX + 10;
    y = manager->mouseY + 40;
    flipped = y + height >= manager->height;
    MoveTowards(&flip, fadeStep, flipped ? 1.0f : 0.0f);
    x -= static_cast<int>(flipShift * flip);
    y -= static_cast<int>(flipLift * flip);
    if (x + width >= manager->width)
        x = manager->width - width;
    // A press holds the capture while the pointer leaves the window, and the
    // manager then reports points left of it too.
    x = std::max(x, 0);
    // Near the bottom the box slides up from where it would have stood, below
    // the window's edge: it starts the slide at the edge instead, so that no
    // frame shows it cut.
    y = std::max(std::min(y, manager->height - height), 0);
}

void ToolTip::Draw(Graphics* g)
{
    const Color back = UiDarkColor.WithAlpha(0.3f * fade);
    if (back.alpha != 0) {
        g->SetColor(back);
        g->FillRect(0, 0, width, height);
    }
    DrawFadedText(g, 6, 4, width - 10);
    g->SetColor(UiDarkColor.WithAlpha(0.6f * fade));
    g->DrawRect(0, 0, width - 1, height - 1);
}

} // namespace Tandry
