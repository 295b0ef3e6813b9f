// Tells the player that something just confirmed (a traveller, the
// settings) cannot be kept on disk, in the game's own dialog with one
// button, once per cause and run: a read-only folder stays read-only, and
// the game goes on with what it holds in memory.
#pragma once

namespace Tandry {

enum class SaveTrouble { Profiles, Settings };

// Shows the notice and waits for its button, unless this cause was told
// already in this run.
void TellSaveTrouble(SaveTrouble cause);
// Every cause untold again; for tests.
void ResetSaveTroubleNotices();

} // namespace Tandry
