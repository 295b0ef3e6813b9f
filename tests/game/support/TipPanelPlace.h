// Where a tutorial tip's panel stands, as the player sees it: on the screen
// with room around it, and its text inside the panel's inner line, clear of
// it at the top and on both sides (the close button sits at its foot). The
// lamphouse's steps and the hidden-object board's tips share the frame.
#pragma once

namespace Tandry {
class QstTutorialBox;
} // namespace Tandry

namespace ShellTest {

// Room between the panel and the screen's edges.
constexpr int kTipPanelScreenMargin = 6;
// Room between the text's ink and the panel's inner line.
constexpr int kTipTextInnerMargin = 8;

// The box's position is taken as the screen's: its owner (the scene, the
// hidden-object board) covers the screen from its corner.
void ExpectTipPanelPlaced(Tandry::QstTutorialBox& box, int screenWidth, int screenHeight);

} // namespace ShellTest
