// The texts of the developer overlays, redrawn by the draw pass before the
// widgets are drawn while the overlay is shown.
#pragma once

namespace Tandry {

// "FPS: n", changed about once a second; 0 in the first second after a restart.
void DrawFpsOverlay();
// "x,y", on every call.
void DrawMousePosOverlay(int x, int y);
// The played demo's remaining time as "hh:mm:ss", at most once per second of
// demo time.
void DrawDemoTimeOverlay();

} // namespace Tandry
