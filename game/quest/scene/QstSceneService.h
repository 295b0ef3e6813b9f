// The shell's scene service over the quest scene controller: profile loads
// restore and link every scene, language changes reload their texts, and a
// new game runs its start scene's opening actions.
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
};

// The one service, beside the one controller.
QstSceneService& GetQstSceneService();

} // namespace Tandry
