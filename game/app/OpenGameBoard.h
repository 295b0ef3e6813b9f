// The way into a quest scene during play: a new game board for the scene
// becomes the current board, and the scene that was current fades out under
// it during one second. Scene actions that lead elsewhere call it.
#pragma once

#include <string>

namespace Tandry {

void OpenGameBoard(const std::string& sceneName);

} // namespace Tandry
