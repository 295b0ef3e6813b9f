// The shell's scene service over the quest scene controller: profile loads
// restore and link every scene, language changes reload their texts, a new
// game runs its start scene's opening actions, and a game left while a
// scene's actions still run is told as half-way through a sequence.
#pragma once

#include "game/app/SceneService.h"

namespace Tandry {

class QstScene;

class QstSceneService : public SceneService {
public:
    void LoadSceneState(const std::string& sceneName) override;
    void LoadPools() override;
    void LinkSceneItems(const std::string& sceneName) override;
    void PrepareSceneHints(const std::string& sceneName) override;
    void ReloadSceneTexts(const std::string& sceneName) override;
    // "StartAction" runs with no item, kept and started.
    bool RunStartAction(const std::string& sceneName) override;
    // Some loaded scene still runs an action that is not done.
    bool SequenceUnderWay() override;
};

// The one service, beside the one controller.
QstSceneService& GetQstSceneService();

} // namespace Tandry
