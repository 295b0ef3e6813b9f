// Tells the player that something cannot be kept on disk (a traveller just
// confirmed, the settings, the progress of play), in the game's own dialog
// with one button; the game goes on with what it holds in memory and keeps
// trying. The settings are told once per run of the game; the profile
// store's troubles once per run of failed writes, so that a folder that
// stays read-only or a disk that stays full is told once, and again only
// after writing has worked in between.
#pragma once

namespace Tandry {

enum class SaveTrouble { Profiles, Settings };

// Shows the notice and waits for its button, unless this trouble was told
// already.
void TellSaveTrouble(SaveTrouble cause);
// The profile store's save-trouble call: shows the notice that the player's
// progress cannot be kept and returns at once; the notice closes itself when
// answered. Saves run inside a board's update or a button's action, where no
// wait may start.
void TellProgressTrouble();
// Every cause untold again; for tests.
void ResetSaveTroubleNotices();

// The progress notice's dialog id, apart from the one the profile screen's
// questions share, so that neither closes the other.
constexpr int kProgressTroubleDialogId = 2424;

} // namespace Tandry
