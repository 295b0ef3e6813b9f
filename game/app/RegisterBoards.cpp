#include "game/app/RegisterBoards.h"

#include "app/TandryAppBase.h"
#include "game/app/BoardRegistry.h"
#include "game/app/SceneStarter.h"
#include "game/app/ShowBoards.h"
#include "game/boards/AboutScreen.h"
#include "game/boards/GameBoard.h"
#include "game/boards/MainMenu.h"
#include "game/boards/Movie.h"
#include "game/boards/SaveTroubleNotice.h"
#include "game/boards/TitleScreen.h"
#include "game/hog/HogRequest.h"
#include "game/hog/ISpy.h"
#include "game/hog/MakeHiddenObjectBoard.h"
#include "game/profiles/ProfileManager.h"
#include "game/quest/scene/MovieRequest.h"
#include "game/quest/scene/QstSceneService.h"

namespace Tandry {

void RegisterBoards()
{
    // Each slot is assigned again on every call. The boards are created with new and belong to
    // whoever switches to them; ShowBoards deletes one when there is no game object.
    GetBoardRegistry().titleScreen = [] { return new TitleScreen(); };
    GetBoardRegistry().mainMenu = [](bool openProfiles) { return new MainMenu(openProfiles); };
    GetBoardRegistry().credits = [] { return new AboutScreen(); };
    GetBoardRegistry().questScene = [](const std::string& sceneName) { return new GameBoard(sceneName); };
    GetBoardRegistry().movie = [](const std::string& movieName, const std::string& request) {
        auto* movie = new Movie(movieName);
        // Without an application the movie keeps its default size.
        if (gApplication != nullptr)
            movie->Resize(0, 0, gApplication->mWidth, gApplication->mHeight);
        // The movie the end of the game shows comes without a request.
        if (!request.empty())
            MovieRequest::FromString(request).Start(*movie);
        return movie;
    };
    // The request text is parsed into a HogRequest before the level's board is made.
    GetBoardRegistry().hiddenObject = [](const std::string& levelName, const std::string& requestText) {
        HogRequest request;
        request.FromString(requestText);
        return MakeHiddenObjectBoard(levelName, request);
    };
    // Scenario starts go to ShowQuestScene, which switches without the cross-fade that
    // OpenGameBoard sets up.
    SetSceneStarter(ShowQuestScene);
    SetProfileSaveTroubleCall(TellProgressTrouble);
    // A service registered before (a test's recorder) stays.
    if (GetSceneService() == nullptr)
        SetSceneService(&GetQstSceneService());
}

} // namespace Tandry
