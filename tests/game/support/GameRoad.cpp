/*
 * Runs the whole game headless through RunGame, with a bootstrap table holding only the road's
 * platform. The file-scope gRoad pointer links the test's Road to that platform, which RunGame
 * creates itself. The test's constructor sets gRoad and prepares the folders. The platform then
 * reads gRoad to aim its folders at the scratch folder and its program path into the game copy.
 * Each clock move may create the scripted input and calls onAdvance; the platform's destructor
 * records what became of the script and calls onPlatformEnd. The input helpers reach the window
 * system through gRoad->platform, so they work only during a run.
 */
#include "tests/game/support/GameRoad.h"

#include "game/app/GameApp.h"
#include "game/app/RunGame.h"
#include "game/boards/BaseBoard.h"
#include "game/profiles/ProfileManager.h"
#include "platform/Platform.h"
#include "resources/ini/GameIni.h"
#include "util/StringUtils.h"

#include <cstdlib>
#include <fstream>
#include <optional>

namespace ShellTest {

namespace {

namespace fs = std::filesystem;

// Set by the GameRoadTest constructor and cleared by its destructor; the platform made inside
// RunGame has no other way to reach the test's road.
Road* gRoad = nullptr;

class RoadFolders : public Platform::Folders {
public:
    explicit RoadFolders(fs::path root) : mRoot(std::move(root)) {}
    // Both folders lie under the scratch root, so DataFolder() (data/Hollowmere/Moorglen) is where
    // profiles written before the run are found.
    std::optional<std::string> GetAppDataFolder() override { return (mRoot / "data").string(); }
    std::optional<std::string> GetSettingsFolder() override { return (mRoot / "config").string(); }
    std::optional<std::string> GetSystemFolder() override { return std::nullopt; }

private:
    fs::path mRoot;
};

// The headless back end, made by its own bootstrap, with the road's folders
// and the program's folder in the game copy.
class RoadPlatform : public Platform::HeadlessPlatform {
public:
    explicit RoadPlatform(const Options& options) : HeadlessPlatform(options)
    {
        MutableServices().folders = std::make_unique<RoadFolders>(gRoad->xdg);
        Process().SetProgramPath((gRoad->game / "moorglen").string());
        // Each move of the virtual clock is routed to Advanced; the destructor removes the
        // listener before the platform's members go.
        Clock().SetAdvanceListener([this](uint32_t) { Advanced(); });
    }
    ~RoadPlatform() override
    {
        Clock().SetAdvanceListener(nullptr);
        // Its hook belongs to this window system.
        if (ScriptedInput* input = gRoad->input.get()) {
            // The results are copied into the road before the input is reset, because the input
            // lives no longer than this platform.
            gRoad->scriptMade = true;
            gRoad->scriptPending = input->Pending();
            gRoad->scriptTimedOut = input->TimedOut();
            gRoad->scriptMisses = input->Misses();
            gRoad->input.reset();
        }
        if (gRoad->onPlatformEnd)
            gRoad->onPlatformEnd(*this);
    }

private:
    void Advanced()
    {
        // Made once, since input stays set afterwards, and only once gGameApp exists, because
        // ScriptedInput is built on the application.
        if (gRoad->script && gRoad->input == nullptr && Tandry::gGameApp != nullptr) {
            gRoad->input = std::make_unique<ScriptedInput>(*Tandry::gGameApp, Windows(), gRoad->scriptPumpLimit);
            gRoad->script(*gRoad->input);
            // The count right after the script ran; scriptPending at the end is subtracted from
            // it. For example, 5 steps made and 2 pending means 3 were taken.
            gRoad->scriptSteps = gRoad->input->Pending();
        }
        if (gRoad->onAdvance)
            gRoad->onAdvance();
    }
};

std::unique_ptr<Platform::ServiceBundle> CreateRoadPlatform(const Platform::PlatformConfig& config)
{
    Platform::HeadlessPlatform::Options options;
    options.company = config.company;
    options.product = config.product;
    auto platform = std::make_unique<RoadPlatform>(options);
    platform->Process().SetArguments(config.arguments);
    // The returned bundle owns the platform; this raw pointer is what Inject and Click use.
    gRoad->platform = platform.get();
    return platform;
}

// The headless bootstrap's name and description with only the factory swapped.
const Platform::PlatformBootstrap kRoadBootstrap = {Platform::kHeadlessBootstrap.name,
                                                    Platform::kHeadlessBootstrap.description, CreateRoadPlatform};

} // namespace

Road* CurrentRoad()
{
    return gRoad;
}

GameRoadTest::GameRoadTest()
{
    mRoad.game = mFolder.Path();
    // The 3D device names the program file as its driver, and the capability
    // test trusts a driver by that file's year: where the build folder holds
    // no game program, the game would take the 2D path and draw other pixels.
    if (!fs::exists(mRoad.game / "moorglen"))
        std::ofstream(mRoad.game / "moorglen").put('\n');
    mRoad.xdg = mScratch.Path();
    fs::create_directories(mRoad.xdg / "data");
    fs::create_directories(mRoad.xdg / "config");
    gRoad = &mRoad;
    unsetenv("MOORGLEN_PLATFORM");
}

GameRoadTest::~GameRoadTest()
{
    gRoad = nullptr;
    Tandry::ResetGameFolders();
}

fs::path GameRoadTest::DataFolder() const
{
    return mRoad.xdg / "data" / "Hollowmere" / "Moorglen";
}

fs::path GameRoadTest::ProfilesFolder() const
{
    return DataFolder() / "profiles";
}

void WriteProfiles(const fs::path& dataFolder, const std::function<void(Tandry::ProfileManager&)>& edit)
{
    const std::wstring root = Tandry::WidenString(dataFolder.string());
    fs::create_directories(dataFolder / "profiles");
    // These globals point the store at the given folder. ResetGameFolders below runs after the
    // inner scope, so the store's WriteAll and destruction finish first.
    Tandry::gGameDataDir = root;
    Tandry::gProfilesDir = root + L"\\profiles\\";
    {
        Tandry::ProfileManager store;
        edit(store);
        store.WriteAll();
    }
    Tandry::ResetGameFolders();
}

void GameRoadTest::WithProfiles(const std::function<void(Tandry::ProfileManager&)>& edit)
{
    // WriteProfiles needs an installed platform, so a plain headless one exists only for the edit.
    Platform::InstallHeadlessPlatform();
    WriteProfiles(DataFolder(), edit);
    Platform::ResetPlatform();
}

void GameRoadTest::MakeProfile(const std::wstring& name)
{
    WithProfiles([&name](Tandry::ProfileManager& store) {
        ASSERT_TRUE(store.CreateProfile(name));
        store.SelectProfile(name);
    });
}

void GameRoadTest::SkipLogos()
{
    // Binary mode keeps the CRLF line endings exactly; the LogoList entry is left empty.
    std::ofstream(mRoad.game / "logo" / "logo.ini", std::ios::binary) << "[Game]\r\nFadeTime=0.5\r\nLogoList=\r\n";
}

void GameRoadTest::LowerTheSkipTime()
{
    ChangeGameSetting("MinigameSkipTime=120", "MinigameSkipTime=1");
}

void GameRoadTest::ChangeGameSetting(const std::string& written, const std::string& changed)
{
    const fs::path settingsFile = mRoad.game / "res" / "game.ini";
    std::string settings = TestSupport::ReadFile(settingsFile);
    // Only the first occurrence is replaced; a missing text fails the test and prints the text
    // sought.
    const size_t at = settings.find(written);
    ASSERT_NE(at, std::string::npos) << written;
    settings.replace(at, written.size(), changed);
    TestSupport::WriteFile(settingsFile, settings);
    // The pack of the settings is read before the loose files: without it,
    // the loose copy beside it (the same files) is what the game reads.
    fs::remove(mRoad.game / "main.pak");
    // Read afresh by the game, not from a copy read before.
    Tandry::ResetGameIni();
}

int GameRoadTest::Run()
{
    const Platform::PlatformBootstrap* const table[] = {&kRoadBootstrap};
    // The working folder is saved and restored after RunGame returns.
    const fs::path previous = fs::current_path();
    const int code = Tandry::RunGame(table, {});
    fs::current_path(previous);
    return code;
}

void Inject(Platform::InputEventKind kind, int x, int y)
{
    Platform::InputEvent event;
    event.kind = kind;
    event.x = x;
    event.y = y;
    gRoad->platform->Windows().Inject(event);
}

void Click(int x, int y)
{
    Inject(Platform::InputEventKind::MouseMotion, x, y);
    Inject(Platform::InputEventKind::MouseButtonDown, x, y);
    Inject(Platform::InputEventKind::MouseButtonUp, x, y);
    // After the release, the pointer is moved to (1023, 767).
    Inject(Platform::InputEventKind::MouseMotion, 1023, 767);
}

Tandry::BaseBoard* CurrentBoard()
{
    // Null when no game application exists, before or after a run.
    return Tandry::gGameApp != nullptr ? Tandry::gGameApp->mCurrentBoard : nullptr;
}

std::string CurrentBoardName()
{
    Tandry::BaseBoard* board = CurrentBoard();
    return board != nullptr ? board->GetName() : std::string();
}

} // namespace ShellTest
