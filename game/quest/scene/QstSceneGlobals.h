// What all quest scenes share between frames: whether a key has reached a
// scene yet (the scene then keeps the manager's focus), and the count of
// scene updates (the developer's show-all key acts every 50th).
#pragma once

namespace Tandry {

extern bool gQstSceneKeyFlag;
extern unsigned gQstSceneUpdateCount;

// Cleared, as at start-up. For tests.
void ResetQstSceneKeyFlag();
void ResetQstSceneUpdateCount();

} // namespace Tandry
