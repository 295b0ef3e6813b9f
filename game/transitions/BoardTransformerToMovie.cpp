/*
 * Fades to white and back in two separately timed phases. Advance accumulates time, and ShownBoard
 * and Whiteness both compare it with firstPhase. The board swap therefore happens exactly where
 * the white is complete, and the transition ends after both phases.
 */
#include "game/transitions/BoardTransformerToMovie.h"

#include <algorithm>

namespace Tandry {

BoardTransformerToMovie::BoardTransformerToMovie() : BoardTransformerToMovie("MovieFadeInTime", "MovieFadeOutTime") {}

BoardTransformerToMovie::BoardTransformerToMovie(const char* firstKey, const char* secondKey)
    : firstPhase(ReadSeconds(firstKey)), secondPhase(ReadSeconds(secondKey))
{
}

void BoardTransformerToMovie::Advance(float seconds)
{
    elapsed += seconds;
    FinishIfOver(elapsed, firstPhase + secondPhase, firstPhase);
}

BaseBoard* BoardTransformerToMovie::ShownBoard() const
{
    return elapsed <= firstPhase ? fromBoard : toBoard;
}

float BoardTransformerToMovie::Whiteness() const
{
    // A phase of no length is already over, so neither divides by zero.
    if (elapsed <= firstPhase)
        return firstPhase > 0.0f ? std::min(elapsed / firstPhase, 1.0f) : 1.0f;
    // Example: with phases of 0.5 and 1.0, elapsed 0.25 gives 0.5, and elapsed 1.0 gives 1 - 0.5 =
    // 0.5.
    return secondPhase > 0.0f ? 1.0f - std::min((elapsed - firstPhase) / secondPhase, 1.0f) : 0.0f;
}

void BoardTransformerToMovie::Draw(Graphics* g)
{
    DrawBoard(g, ShownBoard());
}

void BoardTransformerToMovie::DrawOverlay(Graphics* g)
{
    DrawBoardOverlay(g, ShownBoard());
    FillOver(g, Color::White, Whiteness());
}

} // namespace Tandry
