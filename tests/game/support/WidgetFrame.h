// A frame of the game's 1024 x 768 screen as a test draws it itself: black,
// then a widget and every widget inside it, clipped as the manager clips.
#pragma once

#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"
#include "graphics/types/Color.h"
#include "widgets/WidgetContainer.h"
#include "widgets/WidgetFlag.h"
#include "widgets/WidgetFlagState.h"

namespace ShellTest {

inline void DrawWidgetFrame(Tandry::WidgetContainer& root, Tandry::MemoryImage& screen)
{
    screen.Create(1024, 768);
    Tandry::Graphics g(&screen);
    g.SetColor(Tandry::Color(0, 0, 0));
    g.FillRect(0, 0, 1024, 768);
    Tandry::WidgetFlagState state;
    state.flags = Tandry::WIDGETFLAGS_DRAW | Tandry::WIDGETFLAGS_CLIP;
    state.belowModalFlags = state.flags;
    root.DrawAll(&state, &g);
}

} // namespace ShellTest
