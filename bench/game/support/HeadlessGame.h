// The sample game on the headless back end, for the benchmarks of the game
// shell: a copy of the built game folder in a scratch folder (the game may
// rewrite files there), the data and settings folders beside it, and the
// platform made through the game's own bootstrap table as RunGame makes it.
// The clock is virtual: the loop's sleeps cost no wall time, and each move of
// the clock calls back, so a benchmark can stop the loop at its first frame.
#pragma once

#include "game/app/GameApp.h"
#include "game/app/RegisterBoards.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/Scenario.h"
#include "platform/Platform.h"
#include "platform/PlatformBootstrap.h"
#include "platform/folders/Folders.h"
#include "platform/fs/FolderCache.h"
#include "platform/headless/HeadlessPlatform.h"
#include "resources/pak/PakInterface.h"
#include "tests/game/support/GameShellState.h"
#include "tests/game/support/StandInCallLogs.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>

namespace BenchGame {

namespace fs = std::filesystem;

class HeadlessGame {
public:
    // False when the built game folder is missing.
    static bool Prepare()
    {
        State& s = TheState();
        if (!s.root.empty())
            return true;
        if (!fs::exists(fs::path(MOORGLEN_GAME_FOLDER) / "main.pak"))
            return false;
        s.root = fs::temp_directory_path() / ("moorglen-bench-" + std::to_string(getpid()));
        fs::remove_all(s.root);
        fs::create_directories(s.root / "data");
        fs::create_directories(s.root / "config");
        fs::copy(MOORGLEN_GAME_FOLDER, s.root / "game", fs::copy_options::recursive);
        s.previous = fs::current_path();
        std::atexit([] {
            std::error_code ignored;
            fs::current_path(TheState().previous, ignored);
            fs::remove_all(TheState().root, ignored);
        });
        unsetenv("MOORGLEN_PLATFORM");
        return true;
    }

    static fs::path GameFolder() { return TheState().root / "game"; }

    // Called on every move of the virtual clock while a platform is up.
    static void OnAdvance(std::function<void()> listener) { TheState().onAdvance = std::move(listener); }

    // The platform of the game's bootstrap, installed, with the game's
    // globals made as RunGame makes them before the game object.
    static Platform::HeadlessPlatform& InstallPlatform()
    {
        const Platform::PlatformBootstrap* const table[] = {&Bootstrap()};
        std::string error;
        Platform::InstallPlatform(
            Platform::CreatePlatform(table, nullptr, {"Hollowmere", "Moorglen", {}}, error));
        // The figures are the player's, whose game logs no calls.
        TestSupport::StopStandInCallLogs();
        Tandry::GetGameControllerCommon();
        Tandry::GetScenario();
        Tandry::RegisterBoards();
        return *TheState().platform;
    }

    // After the game object is gone: the platform and every global the game
    // filled, back to their start, so that the next run starts afresh.
    static void Reset()
    {
        Tandry::ShutdownProfileManager();
        Platform::ResetPlatform();
        TheState().platform = nullptr;
        ShellTest::ResetGameShellState();
        Tandry::GetSharedPakInterface()->Reset();
        Platform::FolderCache::Reset();
        // The framework moved to the program's folder; the other benchmarks
        // run where they started.
        fs::current_path(TheState().previous);
    }

private:
    struct State {
        fs::path root;
        fs::path previous;
        std::function<void()> onAdvance;
        Platform::HeadlessPlatform* platform = nullptr;
    };
    static State& TheState()
    {
        static State state;
        return state;
    }

    class BenchFolders : public Platform::Folders {
    public:
        std::optional<std::string> GetAppDataFolder() override { return (TheState().root / "data").string(); }
        std::optional<std::string> GetSettingsFolder() override { return (TheState().root / "config").string(); }
        std::optional<std::string> GetSystemFolder() override { return std::nullopt; }
    };

    class BenchPlatform : public Platform::HeadlessPlatform {
    public:
        explicit BenchPlatform(const Options& options) : HeadlessPlatform(options)
        {
            MutableServices().folders = std::make_unique<BenchFolders>();
            Process().SetProgramPath((GameFolder() / "moorglen").string());
            Clock().SetAdvanceListener([](uint32_t) {
                if (TheState().onAdvance)
                    TheState().onAdvance();
            });
        }
        ~BenchPlatform() override { Clock().SetAdvanceListener(nullptr); }
    };

    static std::unique_ptr<Platform::ServiceBundle> Create(const Platform::PlatformConfig& config)
    {
        Platform::HeadlessPlatform::Options options;
        options.company = config.company;
        options.product = config.product;
        auto platform = std::make_unique<BenchPlatform>(options);
        TheState().platform = platform.get();
        return platform;
    }

    static const Platform::PlatformBootstrap& Bootstrap()
    {
        static const Platform::PlatformBootstrap bootstrap = {Platform::kHeadlessBootstrap.name,
                                                              Platform::kHeadlessBootstrap.description, Create};
        return bootstrap;
    }
};

} // namespace BenchGame
