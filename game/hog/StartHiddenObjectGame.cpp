#include "game/hog/StartHiddenObjectGame.h"

#include "game/hog/HogRequest.h"
#include "game/quest/QstActionContext.h"
#include "game/quest/QstScene.h"
#include "platform/debug/DebugOutput.h"
#include "resources/ini/GameIni.h"

#include <optional>

namespace Tandry {

namespace {

std::optional<bool>& SkipHogSetting()
{
    static std::optional<bool> skip;
    return skip;
}

// Read once per run.
bool SkipHog()
{
    std::optional<bool>& skip = SkipHogSetting();
    if (!skip)
        skip = GetGameSettingInt("SkipHOG", "Game", -1, 0) == 1;
    return *skip;
}

} // namespace

void StartHiddenObjectGame(QstActionContext* context, const std::vector<std::string>& items,
                           const std::string& levelName, const std::string& ownerName, const std::string& winGroup,
                           const std::string& hogItem, bool noToPool)
{
    const bool skip = SkipHog();
    QstScene* scene = context != nullptr ? context->scene : nullptr;
    if (scene == nullptr)
        return;
    HogRequest request;
    request.ownerItem = QstScene::FindItemByPath(ownerName, scene);
    request.winGroup = winGroup;
    request.items = items;
    request.returnScene = scene->GetSceneName();
    request.noToPool = noToPool;
    request.hogItem = hogItem;
    if (skip) {
        scene->ApplyHogWin(request, context->GetPool());
        return;
    }
    // TODO: the hidden-object board of the level, sized to the screen, with
    // the level's picture and this request, switched to (through
    // ShowHiddenObject and the board registry's hidden-object maker).
    Platform::OutputDebugStringA(("StartHiddenObjectGame: no hidden-object board for \"" + levelName + "\"\n").c_str());
}

void ResetSkipHog()
{
    SkipHogSetting().reset();
}

} // namespace Tandry
