/*
 * Forwards the shell's scene requests to the quest scene controller. Per-scene calls look the
 * scene up by name and call it directly, while pool loading and the running-sequence check go to
 * the controller itself.
 */
#include "game/quest/scene/QstSceneService.h"

#include "game/quest/scene/QstGameControllerScene.h"

namespace Tandry {

namespace {

QstScene* Scene(const std::string& sceneName)
{
    return GetQstGameControllerScene().GetSceneByName(sceneName);
}

} // namespace

void QstSceneService::LoadSceneState(const std::string& sceneName)
{
    Scene(sceneName)->LoadState();
}

void QstSceneService::LoadPools()
{
    GetQstGameControllerScene().LoadPools();
}

void QstSceneService::LinkSceneItems(const std::string& sceneName)
{
    Scene(sceneName)->LinkItems();
}

void QstSceneService::PrepareSceneHints(const std::string& sceneName)
{
    Scene(sceneName)->PrepareHints();
}

void QstSceneService::ReloadSceneTexts(const std::string& sceneName)
{
    Scene(sceneName)->ReloadTexts();
}

// Returns false without running anything when the group is missing. Otherwise it returns true even
// if running made no action.
bool QstSceneService::RunStartAction(const std::string& sceneName)
{
    QstScene* scene = Scene(sceneName);
    if (scene->FindActionsGroup("StartAction") == nullptr)
        return false;
    scene->RunActionsGroup(nullptr, "StartAction", true, true);
    return true;
}

bool QstSceneService::SequenceUnderWay()
{
    // Asking must not make the controller: without one no scene runs.
    const QstGameControllerScene* controller = FindQstGameControllerScene();
    return controller != nullptr && controller->HasRunningActions();
}

// A function-local static, built on first call and shared by every caller.
QstSceneService& GetQstSceneService()
{
    static QstSceneService service;
    return service;
}

} // namespace Tandry
