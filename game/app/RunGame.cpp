/*
 * Makes the platform from the given back ends, passing along the MOORGLEN_PLATFORM environment
 * value, which is null when unset. It then creates the controller singletons, registers the boards
 * and runs the game object inside an inner scope, so the game is destroyed before the profile
 * manager is shut down and the platform is reset.
 */
#include "game/app/RunGame.h"

#include "game/app/GameApp.h"
#include "game/app/RegisterBoards.h"
#include "game/editor/QstGameControllerSceneEditor.h"
#include "game/hog/GameControllerISpy.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/ProfileManager.h"
#include "game/profiles/Scenario.h"
#include "game/quest/scene/QstGameControllerScene.h"
#include "platform/Platform.h"

#include <cstdio>
#include <cstdlib>

namespace Tandry {

int RunGame(std::span<const Platform::PlatformBootstrap* const> backends, const std::vector<std::string>& arguments)
{
    Platform::PlatformConfig config{"Hollowmere", "Moorglen", arguments};
    std::string error;
    std::unique_ptr<Platform::ServiceBundle> platform =
        Platform::CreatePlatform(backends, std::getenv("MOORGLEN_PLATFORM"), config, error);
    if (platform == nullptr) {
        std::fprintf(stderr, "moorglen: %s\n", error.c_str());
        return 1;
    }
    Platform::InstallPlatform(std::move(platform));

    // All exist before the game's start-up hook runs.
    GetGameControllerCommon();
    // These calls are made only to create each singleton; their results are discarded.
    GetScenario();
    GetQstGameControllerScene();
    // The editor stays dormant in play; only its controller takes part.
    GetQstGameControllerSceneEditor();
    GetGameControllerISpy();
    RegisterBoards();
    {
        std::unique_ptr<GameApp> game = std::make_unique<GameApp>();
        game->Init();
        game->Start();
    }
    ShutdownProfileManager();
    // This comes last, after everything that uses the platform is gone.
    Platform::ResetPlatform();
    return 0;
}

} // namespace Tandry
