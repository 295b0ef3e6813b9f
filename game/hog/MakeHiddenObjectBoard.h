// The hidden-object board of a level, ready to be switched to: sized to the
// screen, the level made current, its picture set and the request kept.
// Starting from the quest and resuming from the profile both make it here.
#pragma once

#include <string>

namespace Tandry {

class ISpy;
struct HogRequest;

// The level's picture is named by the level name up to its first "/", as
// the level names the one picture it loads.
ISpy* MakeHiddenObjectBoard(const std::string& levelName, const HogRequest& request);

} // namespace Tandry
