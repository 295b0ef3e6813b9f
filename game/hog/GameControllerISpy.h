// The one controller of hidden-object levels: it creates each level on the
// first request for its name, loads its picture, and keeps it until the
// shared controller's clear-all, which saves and deletes it. The game makes
// it at start-up so that its clear-all runs in a fixed order.
#pragma once

#include "game/hog/TLevel.h"
#include "game/profiles/GameControllerDer.h"

namespace Tandry {

class GameControllerISpy : public GameControllerDer<TLevel, GameControllerCommon, StoreAll> {
public:
    // Every level's state into the profile's document, current or not, and
    // no file write: a level left unfinished keeps its finds in memory until
    // it is played again, and the caller writes the file when it changed.
    void StoreAll() override;
};

// Made on the first call.
GameControllerISpy& GetGameControllerISpy();
// Destroys it (its levels unsaved); the next call makes a new one. For tests.
void ResetGameControllerISpy();

} // namespace Tandry
