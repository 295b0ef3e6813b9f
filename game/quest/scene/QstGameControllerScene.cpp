/*
 * Keeps one lazily made controller of quest scenes and pools in a function-local holder, and
 * carries out its bookkeeping. SetCurrentName records the last place in the profile and keeps a
 * two-name recent list, freeing the pictures of the scene that drops off it. ClearAll and StoreAll
 * save pools and scenes through the profile manager. Teardown hands the current level back to the
 * common controller, then deletes scenes before pools. LoadPools reads back the comma list that
 * SavePools wrote and fills pools through GetPool, which makes each pool on its first request.
 */
#include "game/quest/scene/QstGameControllerScene.h"

#include "game/app/StartPlace.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/ProfileManager.h"
#include "game/quest/actions/QstAction.h"
#include "game/quest/pool/QstPoolData.h"

namespace Tandry {

namespace {

std::unique_ptr<QstGameControllerScene>& Instance()
{
    // The common controller's holder is made first, so it goes after ours
    // at exit: a controller left then still leaves the common one's lists.
    FindGameControllerCommon();
    static std::unique_ptr<QstGameControllerScene> instance;
    return instance;
}

constexpr char kMain[] = "Main";
constexpr char kPools[] = "Pools";

} // namespace

void QstPoolDeleter::operator()(QstPoolData* pool) const
{
    QstPoolData::Delete(pool);
}

QstGameControllerScene::QstGameControllerScene() = default;

QstGameControllerScene::~QstGameControllerScene()
{
    DeleteScenesThenPools();
}

void QstGameControllerScene::DeleteScenesThenPools()
{
    // Only a scene made current is handed back to the common controller, and the pointer is
    // nulled, so a second teardown (ClearAll, then the destructor) releases nothing twice.
    if (mCurrent != nullptr) {
        if (GameControllerCommon* common = FindGameControllerCommon())
            common->ReleaseCurrent();
        mCurrent = nullptr;
    }
    // A scene's actions may still reach its pool while it goes.
    mLevels.clear();
    mPools.clear();
}

void QstGameControllerScene::SetCurrentName(const std::string& sceneName)
{
    mCurrentName = sceneName;
    // The value joins kind and name with a colon, for example "<kind>:hall" for the scene hall; it
    // is written even when the name was already the most recent.
    GetProfileManager().SetValue(kMain, "LastScene", SceneKindName() + ":" + sceneName);
    // Already the most recent: nothing moves and nothing is freed.
    if (!mRecent.empty() && mRecent.front() == sceneName)
        return;
    // Removing before pushing keeps each name once. From [B, A], entering A gives [A, B] and frees
    // nothing; entering C next gives [C, A, B], so B frees its pictures and drops off.
    mRecent.remove(sceneName);
    mRecent.push_front(sceneName);
    if (mRecent.size() > 2) {
        GetSceneByName(mRecent.back())->FreeImages();
        mRecent.pop_back();
    }
}

void QstGameControllerScene::ClearAll()
{
    // A half-done sequence's scenes and bar are no whole game to store.
    if (!GetGameControllerCommon().DroppingLevels()) {
        SavePools();
        StoreScenes();
    }
    DeleteScenesThenPools();
}

void QstGameControllerScene::StoreAll()
{
    if (mCurrent != nullptr)
        StoreScenes();
    SavePools();
}

void QstGameControllerScene::StoreScenes()
{
    for (auto& [sceneName, scene] : mLevels)
        scene->SaveState();
}

bool QstGameControllerScene::HasRunningActions() const
{
    for (const auto& [sceneName, scene] : mLevels)
        for (const QstAction* action : scene->GetRunningActions())
            if (!action->done)
                return true;
    return false;
}

QstPoolData* QstGameControllerScene::GetPool(const std::string& poolName)
{
    // operator[] inserts an empty slot for a new name, so the first request adds the key and makes
    // the pool; later requests answer the same pointer.
    QstPoolPtr& slot = mPools[poolName];
    if (slot == nullptr)
        slot.reset(new QstPoolData());
    return slot.get();
}

void QstGameControllerScene::SavePools()
{
    ProfileManager& profile = GetProfileManager();
    std::string list;
    bool first = true;
    // The map runs in name order, so the list is sorted: pools "chest" and "bar" give "bar,chest".
    for (const auto& [poolName, pool] : mPools) {
        if (!first)
            list += ',';
        first = false;
        list += poolName;
        const std::string text = pool->Save();
        // An empty save is written only over a key that already exists, so an emptied pool clears
        // its old text while a pool that was never filled adds no key.
        if (!text.empty() || profile.HasKey(kPools, poolName))
            profile.SetValue(kPools, poolName, text);
    }
    profile.SetValue(kMain, kPools, list);
}

void QstGameControllerScene::LoadPools()
{
    ProfileManager& profile = GetProfileManager();
    StringTokenizer names = profile.GetListReader(kMain, kPools);
    std::string poolName;
    while (names.Next(poolName)) {
        // Empty names and pools without stored text are skipped, so loading makes no empty pool.
        if (poolName.empty())
            continue;
        const std::string text = profile.GetString(kPools, poolName);
        if (text.empty())
            continue;
        GetPool(poolName)->Load(text);
    }
}

QstGameControllerScene& GetQstGameControllerScene()
{
    std::unique_ptr<QstGameControllerScene>& instance = Instance();
    // After ResetQstGameControllerScene this makes a fresh controller again.
    if (instance == nullptr)
        instance = std::make_unique<QstGameControllerScene>();
    return *instance;
}

QstGameControllerScene* FindQstGameControllerScene()
{
    return Instance().get();
}

void ResetQstGameControllerScene()
{
    Instance().reset();
}

} // namespace Tandry
