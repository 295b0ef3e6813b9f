// Which item of a hidden-object picture a hint shows: one of the notepad's
// records that is on display and still has elements to find.
#pragma once

#include "game/hog/TNotepad.h"

namespace Tandry {

// Null when no record is shown with a count. Otherwise the candidate at
// CrtRand() % (number of candidates), in list order, or the first candidate
// when [Game] "HintNoRandomRecord" (read once) is not 0.
const TNotepad::TRecord* PickHintTarget(const TNotepad& notepad);
// Tests only: the next pick reads the setting again.
void ResetPickHintTarget();

} // namespace Tandry
