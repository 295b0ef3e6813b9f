/*
 * Holds the machinery shared by the screen transitions. Update turns the millisecond clock into
 * seconds for the subclass's Advance, and the timed kinds end through FinishIfOver. The drawing
 * helpers place a board relative to the transition's own rectangle. Finish makes the boards
 * visible again and notifies the listener a single time.
 */
#include "game/transitions/BoardTransformer.h"

#include "game/boards/BaseBoard.h"
#include "game/transitions/BoardTransformerListener.h"
#include "graphics/context/Graphics.h"
#include "platform/Platform.h"
#include "resources/ini/GameIni.h"
#include "widgets/WidgetFlag.h"
#include "widgets/WidgetFlagState.h"

#include <algorithm>
#include <cmath>

namespace Tandry {

void BoardTransformer::Advance(float /*seconds*/) {}

void BoardTransformer::Start() {}

void BoardTransformer::Update()
{
    // One reading for the whole step, so no time falls between the step and
    // the next start.
    const uint32_t now = Platform::GetPlatform().GetClock().GetTickCount();
    if (lastTime == 0)
        lastTime = now;
    // Unsigned subtraction, so a wrap of the counter still gives a small step.
    const uint32_t elapsed = now - lastTime;
    // Example: a previous reading of 4294967000 and a current one of 200 give 496 ms, so Advance
    // receives 0.496.
    Advance(static_cast<float>(elapsed) / 1000.0f);
    lastTime = now;
    WidgetContainer::MarkDirty();
}

void BoardTransformer::Finish()
{
    // The running flag turns later calls into no-ops, so the listener hears of the end once even
    // though Advance may keep calling Finish.
    if (!running)
        return;
    running = false;
    if (fromBoard != nullptr)
        fromBoard->visible = true;
    if (toBoard != nullptr)
        toBoard->visible = true;
    if (listener != nullptr)
        listener->OnTransformEnd();
}

float BoardTransformer::ReadSeconds(const char* key)
{
    const float seconds = gGameIni.GetFloat(key, "Game", 0.0f);
    return std::isfinite(seconds) && seconds >= 0.0f ? seconds : 0.0f;
}

float BoardTransformer::Progress(float elapsed, float duration)
{
    // The negated test also catches a NaN or negative duration, and either counts as already
    // complete.
    if (!(duration > 0.0f))
        return 1.0f;
    const float p = elapsed / duration;
    // A NaN ratio, which comes from a NaN elapsed time, is treated as the start.
    return std::isnan(p) ? 0.0f : std::clamp(p, 0.0f, 1.0f);
}

void BoardTransformer::FinishIfOver(float elapsed, float total, float firstPhase)
{
    // Example: with firstPhase 0.5, total 1.2 and no to board, the transition ends at 0.5 seconds.
    if (elapsed >= total || (toBoard == nullptr && elapsed >= firstPhase))
        Finish();
}

void BoardTransformer::DrawBoard(Graphics* g, BaseBoard* board, int dx, int dy)
{
    if (board == nullptr)
        return;
    WidgetFlagState state;
    state.flags = WIDGETFLAGS_DRAW;
    state.belowModalFlags = WIDGETFLAGS_DRAW;
    // Drawing goes through a copy, so the translation applies to this board only.
    Graphics boardGraphics(*g);
    boardGraphics.Translate(board->x - x + dx, board->y - y + dy);
    board->DrawAll(&state, &boardGraphics);
}

void BoardTransformer::DrawBoardOverlay(Graphics* g, BaseBoard* board)
{
    if (board == nullptr)
        return;
    Graphics boardGraphics(*g);
    boardGraphics.Translate(board->x - x, board->y - y);
    board->DrawOverlay(&boardGraphics);
}

void BoardTransformer::FillOver(Graphics* g, const Color& color, float f)
{
    g->SetColor(color.WithAlpha(f));
    g->FillRect(0, 0, width, height);
}

} // namespace Tandry
