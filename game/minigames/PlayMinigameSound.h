// The one way a mini-game makes a sound: the name from the game's sound bank,
// once, at the effects volume and centre pan (nothing at volume 0).
#pragma once

#include <string>

namespace Tandry {

void PlayMinigameSound(const std::string& name);

} // namespace Tandry
