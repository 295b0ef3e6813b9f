/*
 * Both boards are drawn offset by one shared shift that grows from 0 to the full height, with the
 * new board exactly one height above the old.
 */
#include "game/transitions/BoardTransformerSlide.h"

#include "graphics/context/Graphics.h"

namespace Tandry {

BoardTransformerSlide::BoardTransformerSlide() : duration(ReadSeconds("ScreenFade")) {}

void BoardTransformerSlide::Advance(float seconds)
{
    elapsed += seconds;
    FinishIfOver(elapsed, duration, duration * 0.5f);
}

int BoardTransformerSlide::Shift() const
{
    // Example: a height of 600 at progress 0.5 gives 300. The cast truncates toward zero, so the
    // shift is a whole number of pixels.
    return static_cast<int>(Progress(elapsed, duration) * static_cast<float>(height));
}

void BoardTransformerSlide::Draw(Graphics* g)
{
    const int shift = Shift();
    DrawBoard(g, fromBoard, 0, shift);
    if (toBoard != nullptr) {
        DrawBoard(g, toBoard, 0, shift - height);
    } else {
        g->SetColor(Color::Black);
        g->FillRect(0, shift - height, width, height);
    }
}

} // namespace Tandry
