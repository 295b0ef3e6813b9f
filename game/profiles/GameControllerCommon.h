// The shared part of the level controllers, one per process: it owns the
// player data, knows the current level of any controller and releases it,
// drops every controller's levels at once (ResetLevels, on a profile switch
// and at shutdown) and keeps the game's shared GUI layouts. Reached through
// GetGameControllerCommon; the level controllers register with it.
//
// It also keeps a copy of the player's profile as the game was last stored
// whole. A scene's sequence (a win's group that gives the prize or the
// progress step, waits, then sets the scene's states) is half done in
// memory until it ends: an exit or a switch of traveller in the middle of
// one writes that copy instead of the game in memory, so the file holds the
// game from before the sequence, never its first half, which a later start
// would give again.
#pragma once

#include "game/profiles/GameControllerBase.h"
#include "game/profiles/PlayerInfo.h"

#include <memory>
#include <string>

namespace Tandry {

class GuiLayout;

class GameControllerCommon : public GameControllerBase {
public:
    GameControllerCommon();
    ~GameControllerCommon() override;

    PlayerInfo& GetPlayerInfo() { return *mPlayerInfo; }

    // The player data and the scenario's records and scene states, then the
    // loaded profile is kept as the game stored whole.
    void Load() override;
    // As the base saves; in the middle of a scene's sequence, the profile
    // goes back to the game last stored whole and is written so.
    void Save() override;

    // The controller owning the current level forgets it; then no level is current.
    void ReleaseCurrent();
    // Releases the current level, lets every controller save and delete its
    // levels (in registration order), then saves the game when the current
    // profile loads. In the middle of a scene's sequence the levels are
    // deleted unsaved and the game last stored whole is written instead.
    void ResetLevels();

    // The current profile's document now holds the whole game, stored with
    // no sequence half done: Save and ResetLevels go back to it while one is.
    void KeepWholeGame();
    // While ResetLevels drops the levels of a half-done sequence: the level
    // controllers' ClearAll deletes them without storing their states.
    bool DroppingLevels() const { return mDroppingLevels; }

    // For the level controllers: the level that is now current, and the call
    // that makes its controller forget it.
    void SetCurrent(LevelBase* level, const void* owner, const BoundCall<void()>& release);
    void AddClearAllCall(const void* owner, const BoundCall<void()>& call);
    // A controller going away: its clear-all call leaves the list, and when
    // its level is current, no level is current any more.
    void Forget(const void* owner);

    // Not owned: the game application loads and frees them.
    GuiLayout* frameLayout = nullptr;        // "data/gui/ramka/"
    GuiLayout* notebookLayout = nullptr;     // "data/gui/notebook/"
    GuiLayout* inGameMenuLayout = nullptr;   // "data/gui/ingamemenu/"
    GuiLayout* optionsLayout = nullptr;      // "data/gui/options/"
    // "data/gui/ramka_tutorial/", on first use; freed with the others, or
    // else with this controller.
    GuiLayout* tutorialFrameLayout = nullptr;

private:
    // A scene's sequence has begun and not ended (the scene service says).
    static bool SequenceHalfDone();
    // The document back to the kept whole game, then to the file.
    void WriteWholeGame();

    std::unique_ptr<PlayerInfo> mPlayerInfo;
    // The current profile's text as last kept; empty before the first keep
    // of a loaded profile and after ResetLevels.
    std::string mWholeGame;
    bool mDroppingLevels = false;
};

// The one shared part, built on first use.
GameControllerCommon& GetGameControllerCommon();
// The shared part when it exists, without building it.
GameControllerCommon* FindGameControllerCommon();
// Destroys it; the next GetGameControllerCommon builds a new one. For tests.
void ResetGameControllerCommon();

} // namespace Tandry
