// The clock that layer animations share: the scene's update advances it by
// 0.01 per update while the scene is on screen, and the sea layers rock by it.
#pragma once

namespace Tandry {

extern float gQstLayerClock;

// Tests only: back to 0.
void ResetQstLayerClock();

} // namespace Tandry
