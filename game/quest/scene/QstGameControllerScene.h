// The one controller of quest scenes and their inventory pools: it creates
// each on the first request for its name and keeps it until ClearAll, knows
// the current scene, writes the player's last place, keeps the pictures of
// only the two most recent scenes, and saves and restores every scene and
// pool in the player's profile.
#pragma once

#include "game/profiles/GameControllerDer.h"
#include "game/quest/scene/QstScene.h"

#include <list>
#include <map>
#include <memory>
#include <string>

namespace Tandry {

class QstPoolData;

// Pools go through their own release.
struct QstPoolDeleter {
    void operator()(QstPoolData* pool) const;
};
using QstPoolPtr = std::unique_ptr<QstPoolData, QstPoolDeleter>;

class QstGameControllerScene : public GameControllerDer<QstScene, GameControllerCommon, StoreAll> {
public:
    QstGameControllerScene();
    // The scenes left, then the pools, without saving (the game has saved
    // them through ClearAll before).
    ~QstGameControllerScene() override;

    // [Main] LastScene, and the recent list: a scene that leaves the two most
    // recent ones frees its pictures.
    void SetCurrentName(const std::string& sceneName) override;
    // Pools saved, every scene saved, then scenes deleted before pools;
    // nothing saved while the common controller drops a half-done sequence.
    void ClearAll() override;
    // Scenes saved only with a current scene; pools always.
    void StoreAll() override;
    // Every scene's state into the profile's document, in name order,
    // whether or not one is current.
    void StoreScenes();

    QstScene* GetSceneByName(const std::string& sceneName) { return GetOrLoadLevel(sceneName); }
    QstScene* GetCurrent() { return GetCurrentLevel(); }
    // The current scene; before there is one, fallback (asking for the
    // current scene then would load a scene of no name).
    QstScene* GetCurrentOr(QstScene* fallback) { return GetCurrentName().empty() ? fallback : GetCurrent(); }
    // Created empty on first request.
    QstPoolData* GetPool(const std::string& poolName);
    // [Pools] <name> per pool with content, and [Main] Pools, the names by ",".
    void SavePools();
    void LoadPools();
    const std::map<std::string, QstPoolPtr>& Pools() const { return mPools; }
    // Most recent first.
    const std::list<std::string>& RecentScenes() const { return mRecent; }
    // Whether a loaded scene still runs an action that is not done.
    bool HasRunningActions() const;

private:
    void DeleteScenesThenPools();

    std::map<std::string, QstPoolPtr> mPools;
    std::list<std::string> mRecent;
};

// Made on the first call.
QstGameControllerScene& GetQstGameControllerScene();
// Null until the first GetQstGameControllerScene.
QstGameControllerScene* FindQstGameControllerScene();
// Destroys it; the next call makes a new one. For tests.
void ResetQstGameControllerScene();

} // namespace Tandry
