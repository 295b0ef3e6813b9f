/*
 * Builds the SDL back end's set of services. CreateSdl starts SDL's video and event subsystems and
 * refuses a video driver that would show nothing; only then does it construct SdlPlatform, which
 * fills the service slots with SDL or system implementations. The window system is made before
 * dialogs and the presenter, which bind to it by reference. The destructor releases the
 * SDL-holding services before it quits the same subsystems that CreateSdl started. GetBackendTable
 * offers the SDL bootstrap ahead of the headless one.
 */
#include "platform/sdl/SdlPlatform.h"

#include "platform/Platform.h"
#include "platform/ddraw/DDrawRuntime.h"
#include "platform/debug/StderrDebugOutput.h"
#include "platform/folders/XdgFolders.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/instance/SocketSingleInstance.h"
#include "platform/process/SystemProcess.h"
#include "platform/registry/FileRegistry.h"
#include "platform/sdl/SdlAudioOutput.h"
#include "platform/sdl/SdlClipboard.h"
#include "platform/sdl/SdlCursors.h"
#include "platform/sdl/SdlDialogs.h"
#include "platform/sdl/SdlPresenter.h"
#include "platform/sdl/SdlShell.h"
#include "platform/sdl/SdlWindowSystem.h"
#include "platform/thread/SystemThreadControl.h"
#include "platform/time/SystemClock.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace Platform {
namespace {

// Started in CreateSdl and quit either on CreateSdl's failure path or in ~SdlPlatform, so start
// and quit always name the same set.
constexpr uint32_t kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

class SdlPlatform : public ServiceBundle {
public:
    explicit SdlPlatform(const PlatformConfig& config)
        : ServiceBundle(config.company, config.product)
    {
        Services& services = MutableServices();
        services.clock = std::make_unique<SystemClock>();
        services.audio = std::make_unique<SdlAudioOutput>();
        services.threads = std::make_unique<SystemThreadControl>();
        services.process = std::make_unique<SystemProcess>(config.arguments);
        services.debugOutput = std::make_unique<StderrDebugOutput>();
        services.folders = std::make_unique<XdgFolders>();
        // One game per data folder: another install or another user's game is no second copy.
        std::string dataFolder;
        if (auto appData = services.folders->GetAppDataFolder())
            dataFolder = *appData + "/" + config.company + "/" + config.product;
        services.singleInstance = std::make_unique<SocketSingleInstance>(dataFolder);
        std::string registryFile;
        if (auto settings = services.folders->GetSettingsFolder())
            registryFile = *settings + "/" + config.company + "/" + config.product + "/registry.ini";
        services.registry = std::make_unique<FileRegistry>(registryFile);
        services.clipboard = std::make_unique<SdlClipboard>();
        services.shell = std::make_unique<SdlShell>();
        // Needs the clock and the single-instance service, so it comes after both. It stays a
        // local owner until dialogs and the presenter have bound to it, and is then moved into the
        // bundle.
        auto windows = std::make_unique<SdlWindowSystem>(*services.clock, *services.singleInstance);
        services.dialogs = std::make_unique<SdlDialogs>(*windows);
        services.cursors = std::make_unique<SdlCursors>();
        services.presenter = std::make_unique<SdlPresenter>(*windows);
        services.windows = std::move(windows);
        // Only tests read the stand-ins' call log; a player's game keeps none.
        DDrawSettings settings = DDrawRuntime::Get().GetSettings();
        settings.logCalls = false;
        DDrawRuntime::Get().SetSettings(settings);
    }

    ~SdlPlatform() override
    {
        // Everything that holds SDL objects goes before SDL itself.
        Services& services = MutableServices();
        // The window service is closed first, then the other services that hold SDL objects are
        // reset one by one. SDL_QuitSubSystem runs only after all of them.
        CloseWindowService();
        services.cursors.reset();
        services.dialogs.reset();
        services.clipboard.reset();
        services.shell.reset();
        services.audio.reset();
        SDL_QuitSubSystem(kSubsystems);
    }
};

// SDL falls back to a video driver that shows nothing when no display
// answers: the game would run on with no window and nothing said. Only a
// driver asked for by name may be one of those.
bool ShowsNothing(const char* driver)
{
    // SDL_GetHint also sees the SDL_VIDEODRIVER environment variable, so a driver chosen there,
    // such as tests' "dummy", counts as asked for. Only with no such choice do "offscreen" and
    // "dummy" mean nothing would be shown.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if (driver == nullptr || (asked != nullptr && asked[0] != '\0'))
        return false;
    return std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}

std::unique_ptr<ServiceBundle> CreateSdl(const PlatformConfig& config)
{
    // On failure nothing was started, so there is nothing to quit; a null result means this back
    // end cannot be used.
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        std::fprintf(stderr, "No window can be opened: SDL cannot start: %s\n", SDL_GetError());
        return nullptr;
    }
    if (ShowsNothing(SDL_GetCurrentVideoDriver())) {
        std::fprintf(stderr, "No window can be opened: no display was found (DISPLAY and WAYLAND_DISPLAY are "
                             "unset or do not answer).\n");
        // Undone here because no SdlPlatform exists yet whose destructor would do it.
        SDL_QuitSubSystem(kSubsystems);
        return nullptr;
    }
    return std::make_unique<SdlPlatform>(config);
}

// The table holds only the bootstraps' addresses, so kSdlBootstrap may be defined after it; the
// headless bootstrap is the second entry.
const PlatformBootstrap* const kTable[] = {&kSdlBootstrap, &kHeadlessBootstrap};

} // namespace

const PlatformBootstrap kSdlBootstrap = {"sdl", "a window, input and dialogs through SDL2", CreateSdl};

// A span over the static two-entry table, valid for the program's whole run.
std::span<const PlatformBootstrap* const> GetBackendTable()
{
    return kTable;
}

} // namespace Platform
