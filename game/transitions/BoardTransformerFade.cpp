/*
 * Advance accumulates time, and ShownBoard and Blackness both derive from the same progress value.
 * The board swap therefore falls at p = 0.5, exactly where the black is complete.
 */
#include "game/transitions/BoardTransformerFade.h"

namespace Tandry {

BoardTransformerFade::BoardTransformerFade() : duration(ReadSeconds("ScreenFade")) {}

void BoardTransformerFade::Advance(float seconds)
{
    elapsed += seconds;
    FinishIfOver(elapsed, duration, duration * 0.5f);
}

BaseBoard* BoardTransformerFade::ShownBoard() const
{
    return Progress(elapsed, duration) < 0.5f ? fromBoard : toBoard;
}

float BoardTransformerFade::Blackness() const
{
    const float p = Progress(elapsed, duration);
    // Example: with duration 1, elapsed 0.25 and elapsed 0.75 both give 0.5, and elapsed 0.5 gives
    // 1.
    return p < 0.5f ? 2.0f * p : 1.0f - 2.0f * (p - 0.5f);
}

void BoardTransformerFade::Draw(Graphics* g)
{
    DrawBoard(g, ShownBoard());
}

void BoardTransformerFade::DrawOverlay(Graphics* g)
{
    DrawBoardOverlay(g, ShownBoard());
    FillOver(g, Color::Black, Blackness());
}

} // namespace Tandry
