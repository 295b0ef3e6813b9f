/*
 * Builds a hidden-object request from a quest action, then either applies the win to the scene at
 * once or makes a board for the level and switches the game application to it. The SkipHOG setting
 * is cached in a ReadOnce value shared by every call, so a changed ini value is seen only after
 * ResetSkipHog.
 */
#include "game/hog/StartHiddenObjectGame.h"

#include "game/app/GameApp.h"
#include "game/hog/HogRequest.h"
#include "game/hog/ISpy.h"
#include "game/hog/MakeHiddenObjectBoard.h"
#include "game/quest/actions/QstActionContext.h"
#include "game/quest/scene/QstScene.h"
#include "resources/ini/GameIni.h"
#include "util/ReadOnce.h"

namespace Tandry {

namespace {

ReadOnce<bool> gSkipHog;

// Read once per run.
bool SkipHog()
{
    return gSkipHog.Get([] { return GetGameSettingInt("SkipHOG", "Game", -1, 0) == 1; });
}

} // namespace

void StartHiddenObjectGame(QstActionContext* context, const std::vector<std::string>& items,
                           const std::string& levelName, const std::string& ownerName, const std::string& winGroup,
                           const std::string& hogItem, bool noToPool)
{
    // Read before the scene check, so the setting is cached even when the call returns early.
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
        // The win is applied straight from the request: no board is made and levelName plays no
        // part in this path.
        scene->ApplyHogWin(request, context->GetPool());
        return;
    }
    ISpy* board = MakeHiddenObjectBoard(levelName, request);
    // Nobody would own it.
    if (gGameApp == nullptr) {
        delete board;
        return;
    }
    gGameApp->SwitchBoard(board);
}

void ResetSkipHog()
{
    gSkipHog.Reset();
}

} // namespace Tandry
