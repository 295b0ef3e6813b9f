/*
 * Creates the board, sizes it to the application window when there is one, makes the level current
 * in the shared controller, then sets its picture before handing over the request.
 */
#include "game/hog/MakeHiddenObjectBoard.h"

#include "app/TandryAppBase.h"
#include "game/hog/GameControllerISpy.h"
#include "game/hog/HogRequest.h"
#include "game/hog/ISpy.h"
#include "game/hog/TLevel.h"

namespace Tandry {

ISpy* MakeHiddenObjectBoard(const std::string& levelName, const HogRequest& request)
{
    auto* board = new ISpy();
    if (gApplication != nullptr)
        board->Resize(0, 0, gApplication->mWidth, gApplication->mHeight);
    GameControllerISpy& controller = GetGameControllerISpy();
    controller.SetCurrentName(levelName);
    TLevel* level = controller.GetCurrentLevel();
    // "cave/2" looks up "cave"; with no "/" the whole name is used. No current level leaves the
    // picture null.
    board->picture = level != nullptr ? level->FindPicture(levelName.substr(0, levelName.find('/'))) : nullptr;
    board->SetLevelSpec(request);
    return board;
}

} // namespace Tandry
