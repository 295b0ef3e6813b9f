// Keeps what the player has done on disk while a quest scene or a
// hidden-object level is played, so that a crash loses at most about a
// second of it. The board drives it with its update: a few times a second it
// stores the levels and the player data into the profile, and the profile
// file is written through the store's safe write when its bytes changed, at
// most once a second, also while the writes fail. A skip button's charge
// alone changes nothing worth a write. The board tells it when something is
// under way that the board's own updates take further (a scripted sequence, a
// flight into the bar, the finishing step of a won mini-game): it stores only
// after that has ended, so the file never holds half of one.
#pragma once

namespace Tandry {

class GameAutosave {
public:
    static constexpr float kWriteGapSeconds = 1.0f;
    static constexpr float kCheckGapSeconds = 0.25f;

    // dt: the board's step. busy: something the player started is under way.
    void Update(float dt, bool busy);

    // Since the board was entered, which wrote the game, or since its own last write.
    float sinceWrite = 0.0f;
    float sinceCheck = 0.0f;
};

// Stores what the file would hold now: the scenes, the pools, the
// hidden-object levels, the scenario's records and the player data; the file
// is written when more than skip buttons' charges changed, else the store's
// owed files, if any. True when a write was tried, whether it landed or not
// (the store's WritesFailing tells).
bool StoreGameIfChanged();

// A scripted sequence of a scene has not ended yet, or a deferred finishing
// step (a won mini-game's win group) has not run.
bool ScriptedStepUnderWay();
// A deferred finishing step has not run: the application runs it within a
// frame, whichever board is up.
bool DeferredStepPending();
// What the hidden-object board waits for. A scene's sequences go on only on
// the quest board, so while the level is played it waits for a deferred step
// alone: waiting for them too, it would never write the finds while they
// wait. From its win on it waits for them as well: the win's group may have
// started one, and the prize already in the bar beside half of it would be
// given again after a restart.
bool HiddenObjectStepUnderWay(bool won);

} // namespace Tandry
