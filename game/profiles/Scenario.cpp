/*
 * Keeps the one process-wide scenario: level records created on demand, each found by name through
 * an index kept beside the owning list, plus the reload that refreshes cluster scenes through the
 * scene service. Reload clears both containers, then loads every cluster scene's state and the
 * pools, then links the scenes. StartLevel and MarkLevelDone share the record's replayPending
 * flag, so a level marked done makes its next start release the current level first.
 */
#include "game/profiles/Scenario.h"

#include "game/app/SceneService.h"
#include "game/app/SceneStarter.h"
#include "game/profiles/GameControllerCommon.h"
#include "resources/ini/GameIni.h"

#include <vector>

namespace Tandry {

namespace {

constexpr char kClusters[] = "Clusters";

// A function-local static, so the holder exists before first use and ResetScenario can empty it.
std::unique_ptr<Scenario>& Instance()
{
    static std::unique_ptr<Scenario> instance;
    return instance;
}

} // namespace

Scenario::~Scenario()
{
    mIndex.clear();
}

void Scenario::Clear()
{
    // The index goes first because it holds raw pointers into the records the base is about to
    // delete.
    mIndex.clear();
    ScenarioBase::Clear();
}

void Scenario::Reload()
{
    ScenarioBase::Reload();
    LoadSceneStates();
    LinkScenes();
}

void Scenario::MarkLevelDone(const std::string& levelName)
{
    if (LevelInfo* record = MarkRecordDone(levelName))
        record->replayPending = true;
}

void Scenario::StartLevel(const std::string& levelName)
{
    GameControllerCommon& common = GetGameControllerCommon();
    // This is true whenever any level is current, not only the one being started.
    const bool levelIsCurrent = common.GetCurrentLevel() != nullptr;
    LevelInfo& record = GetLevelInfo(levelName);
    // Example: after MarkLevelDone("a") while a level is loaded, this start consumes the flag and
    // releases the current level; a later start of "a" leaves whatever is current in place.
    if (levelIsCurrent && record.replayPending) {
        record.replayPending = false;
        common.ReleaseCurrent();
    }
    StartScene(levelName);
}

LevelInfo& Scenario::GetLevelInfo(const std::string& levelName)
{
    const auto found = mIndex.find(levelName);
    if (found != mIndex.end())
        return *found->second;
    // CreateLevelInfo has already indexed the record, so it is found by name here and owned by the
    // list below.
    std::unique_ptr<LevelInfo> record = CreateLevelInfo(levelName);
    record->LoadFromProfile();
    mRecords.push_back(std::move(record));
    return *mRecords.back();
}

void Scenario::SaveAllLevelInfos() const
{
    for (const std::unique_ptr<LevelInfo>& record : mRecords)
        record->SaveToProfile();
}

void Scenario::LoadSceneStates()
{
    SceneService* scenes = GetSceneService();
    if (scenes == nullptr)
        return;
    for (const std::string& name : CollectClusterScenes())
        scenes->LoadSceneState(name);
    scenes->LoadPools();
}

void Scenario::LinkScenes()
{
    SceneService* scenes = GetSceneService();
    if (scenes == nullptr)
        return;
    // Every scene is linked before any scene prepares hints.
    const std::set<std::string> names = CollectClusterScenes();
    for (const std::string& name : names)
        scenes->LinkSceneItems(name);
    if (GetGameSettingInt("GenerateHintIds", "Game", -1, 0) != 1)
        return;
    for (const std::string& name : names)
        scenes->PrepareSceneHints(name);
}

std::unique_ptr<LevelInfo> Scenario::CreateLevelInfo(const std::string& levelName)
{
    auto record = std::make_unique<LevelInfo>(levelName);
    mIndex[levelName] = record.get();
    return record;
}

std::set<std::string> CollectClusterScenes()
{
    std::vector<std::string> clusters;
    gGameIni.GetKeyNames(kClusters, clusters);
    std::set<std::string> scenes;
    for (const std::string& cluster : clusters) {
        if (cluster.empty())
            continue;
        std::vector<std::string> names;
        gGameIni.GetValueList(names, cluster, kClusters);
        for (const std::string& name : names)
            if (!name.empty())
                scenes.insert(name);
    }
    return scenes;
}

Scenario& GetScenario()
{
    std::unique_ptr<Scenario>& instance = Instance();
    if (instance == nullptr)
        instance = std::make_unique<Scenario>();
    return *instance;
}

void ResetScenario()
{
    Instance().reset();
}

} // namespace Tandry
