// The way into a quest scene during play: a new game board for the scene
// becomes the current board. Scene actions that lead elsewhere call it.
#pragma once

#include <string>

namespace Tandry {

// TODO: make the game board (the scene with its pool, portrait, hint button
// and menu) and switch to it; until the board exists, the quest-scene board
// of the board registry is asked for.
void OpenGameBoard(const std::string& sceneName);

} // namespace Tandry
