/*
 * Each frame draws the old board, then lays a snapshot of the new board over it, tinted white with
 * an alpha that grows with progress.
 */
#include "game/transitions/BoardTransformerFadeIn.h"

#include "game/boards/BaseBoard.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/DDImage.h"

namespace Tandry {

BoardTransformerFadeIn::BoardTransformerFadeIn() : duration(ReadSeconds("ScreenFade")) {}

BoardTransformerFadeIn::~BoardTransformerFadeIn() = default;

void BoardTransformerFadeIn::Start()
{
    // Without a board, or with a board of no area, there is no snapshot, and Draw shows only the
    // old board.
    if (toBoard == nullptr || toBoard->width <= 0 || toBoard->height <= 0)
        return;
    snapshot = std::make_unique<DDImage>();
    snapshot->Create(toBoard->width, toBoard->height);
    Graphics g(snapshot.get());
    // At the snapshot's origin, not at the board's place.
    DrawBoard(&g, toBoard, x - toBoard->x, y - toBoard->y);
}

void BoardTransformerFadeIn::Advance(float seconds)
{
    elapsed += seconds;
    FinishIfOver(elapsed, duration, duration * 0.5f);
}

void BoardTransformerFadeIn::Draw(Graphics* g)
{
    DrawBoard(g, fromBoard);
    if (snapshot == nullptr)
        return;
    // With colourising on, the colour's alpha applies to the image. Turning it off afterwards
    // keeps the tint out of later drawing.
    g->SetColorizeImages(true);
    g->SetColor(Color::White.WithAlpha(Progress(elapsed, duration)));
    // toBoard is non-null here, because a snapshot exists only when Start had a board.
    g->DrawImage(snapshot.get(), toBoard->x - x, toBoard->y - y);
    g->SetColorizeImages(false);
}

} // namespace Tandry
