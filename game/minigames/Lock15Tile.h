// One place of the tile lock's 3 x 3 board: the tile standing there, where
// it is drawn and where its current slide started and ends.
#pragma once

namespace Tandry {

struct MinigameImage;

struct Lock15Tile {
    // The tile now at this place.
    MinigameImage* image = nullptr;
    // Screen coordinates.
    float x = 0.0f;
    float fromX = 0.0f;
    float toX = 0.0f;
    float y = 0.0f;
    float fromY = 0.0f;
    float toY = 0.0f;
    // The place the tile belongs to.
    int home = 0;
};

} // namespace Tandry
