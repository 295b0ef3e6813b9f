// The game's start-up and teardown on the recording headless platform, on
// the least data the start-up needs (WriteStartupData).
#include "tests/game/support/GameAppFixture.h"

#include "app/AppFactories.h"
#include "app/UserDataDir.h"
#include "audio/SoundBank.h"
#include "game/app/GlobalResources.h"
#include "game/controls/CursorWidget.h"
#include "game/profiles/ProfileManager.h"
#include "game/sound/AmbientSounds.h"
#include "game/sound/UiSound.h"
#include "graphics/display/DDImage.h"
#include "particles/ParticleEffectFiles.h"
#include "particles/Particles.h"
#include "particles/cGlobalParticles.h"
#include "platform/headless/HeadlessShell.h"
#include "platform/window/WindowSystemBase.h"
#include "resources/ini/IniDocument.h"
#include "resources/manager/ResourceManagerException.h"
#include "resources/pak/PakInterface.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using ShellTest::WindowOnlyGameApp;

class GameAppStartupTest : public AppTest::AppFixture {
protected:
    void SetUp() override
    {
        // The base fixture runs first. The game-wide singletons are then reset so each test starts
        // with no game settings, boards, scene starter, language table or global resources.
        AppFixture::SetUp();
        Tandry::ResetGameIni();
        Tandry::ResetBoardRegistry();
        Tandry::ResetSceneStarter();
        Tandry::ResetLangTableForTests();
        Tandry::ResetGlobalResources();
    }
    void TearDown() override
    {
        // The game is destroyed before the shell state and the platform fixture go, so its
        // teardown still finds the platform.
        app.reset();
        ShellTest::ResetGameShellState();
        AppFixture::TearDown();
    }

    void Write(const std::string& path, const std::string& bytes)
    {
        // Every missing parent folder below the program folder is made, so nested paths such as
        // `data/properties` work.
        std::filesystem::create_directories(std::filesystem::path(ProgramFolder() + "/" + path).parent_path());
        TestSupport::WriteFile(ProgramFolder() + "/" + path, bytes);
    }
    void WriteCaption(const std::wstring& caption)
    {
        Tandry::WideIniDocument document;
        const auto section = document.FindOrAddSection(L"Interface");
        document.FindOrAddKey(section, L"WindowCaption").SetValue(caption);
        std::filesystem::create_directories(ProgramFolder() + "/res");
        // Saved through a relative path with a backslash, so it lands under the current folder.
        // `ProgramFolder` is only used to make `res`.
        ASSERT_TRUE(Tandry::WideIniDocument::SaveUtf16("res\\lang.ini", document));
    }
    void Start()
    {
        // `app` is set before `Init` runs, so a test whose start-up ends the process can still
        // inspect the game object afterwards.
        app = std::make_unique<WindowOnlyGameApp>();
        app->Init();
    }
    // Starts the game, which must end the process; its exit code.
    int StartFailing()
    {
        // `ExitCodeOf` runs the start-up in a way that must end with an exit, and returns that
        // code. State left by the start-up stays readable through `app`.
        return ExitCodeOf([this] { Start(); });
    }
    std::vector<std::wstring> BoxTexts()
    {
        std::vector<std::wstring> texts;
        // One entry per message box the headless platform recorded, in the order they were shown.
        for (const auto& box : mPlatform->Dialogs().GetBoxes())
            texts.push_back(box.text);
        return texts;
    }

    std::unique_ptr<WindowOnlyGameApp> app;
};

TEST_F(GameAppStartupTest, TheDataRootIsTheFrameworksDataFolder)
{
    ShellTest::WriteStartupData(ProgramFolder());
    Start();

    // The root is the platform's app-data folder plus two fixed segments. The profiles folder ends
    // in a backslash, and `GetUserDataDir` is the root plus one backslash.
    const std::wstring root = Tandry::WidenString(*mPlatform->Folders().HeadlessFolders::GetAppDataFolder()) +
                              L"\\Hollowmere\\Moorglen";
    EXPECT_EQ(Tandry::gGameDataDir, root);
    EXPECT_EQ(Tandry::gProfilesDir, root + L"\\profiles\\");
    EXPECT_EQ(Tandry::gGameDataDir + L"\\", Tandry::GetUserDataDir());
    EXPECT_TRUE(std::filesystem::is_directory(DataFolder() + "/profiles"));
}

TEST_F(GameAppStartupTest, AProfileDirIsJoinedBelowTheDataRootAndEveryLevelIsMade)
{
    ShellTest::WriteStartupData(ProgramFolder());
    // The `ProfileDir` value is appended below the root. Each missing level is created, as the
    // directory check shows.
    Write("res/game.ini", "[Game]\nProfileDir=sub\\deeper\n");
    Start();

    const std::wstring root = Tandry::WidenString(*mPlatform->Folders().HeadlessFolders::GetAppDataFolder()) +
                              L"\\Hollowmere\\Moorglen\\sub\\deeper";
    EXPECT_EQ(Tandry::gGameDataDir, root);
    EXPECT_EQ(Tandry::gProfilesDir, root + L"\\profiles\\");
    EXPECT_TRUE(std::filesystem::is_directory(DataFolder() + "/sub/deeper/profiles"));
}

TEST_F(GameAppStartupTest, WithoutADataFolderTheRootIsTheCurrentFolder)
{
    // With no app-data folder reported, the root falls back to ".", and the profiles folder is
    // made beside the program.
    mPlatform->Folders().noAppData = true;
    ShellTest::WriteStartupData(ProgramFolder());
    Start();

    EXPECT_EQ(Tandry::gGameDataDir, L".");
    EXPECT_EQ(Tandry::gProfilesDir, L".\\profiles\\");
    EXPECT_TRUE(std::filesystem::is_directory(ProgramFolder() + "/profiles"));
}

TEST_F(GameAppStartupTest, TheDefaultsAreQuieterAndTheDataChooseTheScreenMode)
{
    struct Case {
        const char* gameIni;
        bool windowed;
    };
    // Only an explicit `FullScreen=0` gives windowed mode. A file with no `FullScreen` key starts
    // in full screen.
    const Case cases[] = {
        {"[Options]\nFullScreen=0\n", true},
        {"[Options]\nFullScreen=1\n", false},
        {"[Game]\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameIni);
        Write("res/game.ini", c.gameIni);
        WindowOnlyGameApp game;
        // Only the data step runs here, with no `Init`, so the values are the defaults the data
        // set. All three volumes default to 0.3.
        game.OnBeforeSettingsLoad();
        EXPECT_EQ(game.mWindowed, c.windowed);
        EXPECT_EQ(game.mMusicVolume, 0.3);
        EXPECT_EQ(game.mSfxVolume, 0.3);
        EXPECT_EQ(game.GetAmbientVolume(), 0.3);
    }
}

TEST_F(GameAppStartupTest, TheStoredScreenModeRulesOverTheData)
{
    Write("res/game.ini", "[Options]\nFullScreen=0\n");
    // `ScreenMode` 1 in the settings store overrides the data's `FullScreen=0`, because the stored
    // settings load after the data defaults.
    StoreDword("ScreenMode", 1);
    WindowOnlyGameApp game;
    game.OnBeforeSettingsLoad();
    game.LoadSettingsFromRegistry();
    EXPECT_FALSE(game.mWindowed);
}

TEST_F(GameAppStartupTest, TheAmbientVolumeIsStoredInHundredths)
{
    StoreDword("AmbientVolume", 55);
    WindowOnlyGameApp game;
    game.LoadSettingsFromRegistry();
    EXPECT_DOUBLE_EQ(game.GetAmbientVolume(), 0.55);

    // 0.555 is saved as 55, not 56, so the part below a hundredth is dropped rather than rounded.
    game.mAmbientVolume = 0.555;
    game.SaveSettingsToRegistry();
    EXPECT_EQ(StoredDword("AmbientVolume"), 55u);
}

TEST_F(GameAppStartupTest, TheUsersCursorChoiceIsSavedWhileFocusLossHasItOff)
{
    WindowOnlyGameApp game;
    game.LoadSettingsFromRegistry();
    // With nothing stored, the custom-cursor choice starts on.
    ASSERT_TRUE(game.mCustomCursorsChoice);
    // What focus loss does to the framework's flag.
    game.mCustomCursorsEnabled = false;

    game.SaveSettingsToRegistry();

    // The stored value follows the user's choice, not the flag focus loss turned off. Saving
    // leaves that flag as it was.
    EXPECT_EQ(StoredDword("CustomCursors"), 1u);
    EXPECT_FALSE(game.mCustomCursorsEnabled);
}

TEST_F(GameAppStartupTest, AFullStartUpLeavesEveryPieceInPlace)
{
    ShellTest::WriteStartupData(ProgramFolder());
    Start();

    EXPECT_FALSE(app->mLoadingFailed);
    for (Tandry::Font* font : {Tandry::FONT_BUTTON, Tandry::FONT_TEXT_BOLD})
        EXPECT_NE(font, nullptr);
    EXPECT_NE(Tandry::IMAGE_LOOP, nullptr);
    ASSERT_NE(Tandry::IMAGE_PARTS, nullptr);
    // The particle system draws from the same sheet the globals bound to `IMAGE_PARTS`.
    EXPECT_EQ(Tandry::Particles::Sheet(), Tandry::IMAGE_PARTS);

    ASSERT_NE(app->mBlankCursorImage, nullptr);
    EXPECT_EQ(app->mBlankCursorImage->mWidth, 1);
    EXPECT_EQ(app->mBlankCursorImage->mHeight, 1);
    // The blank cursor is a single pixel whose value is 0.
    EXPECT_EQ(app->mBlankCursorImage->GetBits()[0], 0u);
    ASSERT_NE(app->mCursorWidget, nullptr);
    EXPECT_EQ(app->mWidgetManager->cursorWidget, app->mCursorWidget);
    EXPECT_NE(app->mMusicPlaylist, nullptr);
    // The global particle widget joins the widget manager at the full 1024×768 screen size.
    EXPECT_EQ(Tandry::cGlobalParticles::Instance().parent, app->mWidgetManager);
    EXPECT_EQ(Tandry::cGlobalParticles::Instance().width, 1024);
    EXPECT_EQ(Tandry::cGlobalParticles::Instance().height, 768);
}

// The start-up written as one sequence: the calls that reach a seam (the
// manifest's parse, the two tracks, the first cursor, the particle widget
// joining the manager, the title screen's maker), each preceded by the steps
// whose effects first became visible since the one before. Steps seen at the
// same seam are written in a fixed order, so only their place against the
// seams is checked; the pack added first leaves nothing to see. The playlist
// loads its own tracks, which makes its construction a seam of its own.
class StartupSteps {
public:
    // Takes a reference to the test's pointer, not its value. The test fills that pointer after
    // the steps object is made, and `Probe` skips the game checks while it is null.
    StartupSteps(WindowOnlyGameApp*& game, std::string profilesFolder)
        : mGame(game), mProfilesFolder(std::move(profilesFolder))
    {
    }

    void Seam(const std::string& name)
    {
        // Probing before recording the seam puts every step that became visible since the previous
        // seam ahead of this seam's name.
        Probe();
        sequence.push_back(name);
    }
    void Probe()
    {
        // The test's `common.ini` writes one alias, so a count of 1 marks that file as read.
        if (Tandry::GetSharedPakInterface()->Aliases().size() == 1)
            Once("aliases read");
        if (Tandry::gGameIni.GetString("Marker", "Game", "") == "1")
            Once("game.ini read");
        if (std::filesystem::is_directory(mProfilesFolder))
            Once("folders made");
        if (Tandry::IMAGE_PARTS != nullptr)
            Once("globals bound");
        WindowOnlyGameApp* game = mGame;
        if (game == nullptr)
            return;
        if (game->mBlankCursorImage != nullptr)
            Once("blank cursor");
        if (game->mWidgetManager != nullptr && game->mWidgetManager->cursorWidget != nullptr)
            Once("cursor widget");
        // "Steps" is the caption the test writes into the language file.
        if (game->mWindowTitle == L"Steps")
            Once("caption");
        if (game->mMusicPlaylist != nullptr)
            Once("playlist");
        if (Tandry::ParticleTextureManager() != nullptr)
            Once("effect files");
        if (Tandry::GetUiSoundBank().document.GetSectionCount() > 0)
            Once("sound bank");
        if (Tandry::GetProfileManager().GetCurrentName() == L"Developer")
            Once("developer profile");
    }

    std::vector<std::string> sequence;

private:
    // The linear search keeps each step to its first sighting. Later probes, which still see the
    // same condition, add nothing.
    void Once(const std::string& step)
    {
        if (std::find(sequence.begin(), sequence.end(), step) == sequence.end())
            sequence.push_back(step);
    }

    // The referenced pointer must outlive this object. Both are locals of the same test.
    WindowOnlyGameApp*& mGame;
    std::string mProfilesFolder;
};

// A global, because the factory-made overrides have fixed signatures and cannot be handed the
// recorder. It is set only around the `Init` call.
StartupSteps* gSteps = nullptr;

class StepResourceManager : public AppTest::RecordingResourceManager {
public:
    using RecordingResourceManager::RecordingResourceManager;
    bool ParseResources(const Tandry::XMLParserElement& element) override
    {
        // Once per group of the manifest.
        if (!parsed)
            gSteps->Seam("manifest");
        // Only the first call is a seam. The flag stays set for every later group.
        parsed = true;
        return RecordingResourceManager::ParseResources(element);
    }
    bool parsed = false;
};

class StepMusic : public AppTest::RecordingMusic {
public:
    StepMusic() : RecordingMusic("steps") {}
    bool LoadTrack(int id, const std::string& fileName) override
    {
        // Each load is a seam named by id and file. Returning false means no track is really
        // loaded.
        gSteps->Seam("track " + std::to_string(id) + " " + fileName);
        return false;
    }
};

class StepWidgetManager : public AppTest::RecordingWidgetManager {
public:
    using RecordingWidgetManager::RecordingWidgetManager;
    void AddWidget(Tandry::Widget* widget) override
    {
        // Only the global particle widget is a seam; every other widget passes straight through.
        if (widget == &Tandry::cGlobalParticles::Instance())
            gSteps->Seam("particle widget");
        RecordingWidgetManager::AddWidget(widget);
    }
};

class StepGameApp : public WindowOnlyGameApp {
public:
    void ApplyCursor() override
    {
        // Only the first cursor application is a seam, so later cursor changes during start-up do
        // not add entries.
        if (!cursorSeen) {
            cursorSeen = true;
            gSteps->Seam("cursor");
        }
        WindowOnlyGameApp::ApplyCursor();
    }
    bool cursorSeen = false;
};

TEST_F(GameAppStartupTest, TheStartUpStepsRunInTheirOrder)
{
    ShellTest::WriteStartupData(ProgramFolder());
    // The marker makes the `game.ini` read visible, and the flag asks for the developer profile
    // step.
    Write("res/game.ini", "[Game]\nMarker=1\nCreateDeveloperProfile=1\n");
    Write("data/common.ini", "[common]\ndata\\x\\b.png=data\\x\\a.png\n");
    // One playlist track, plus a `Common` section that fills the UI sound bank.
    Write("res/sounds.ini", "[Music]\nMusicList=p.ogg\n[Common]\nclick=click.ogg\n");
    WriteCaption(L"Steps");

    WindowOnlyGameApp* game = nullptr;
    StartupSteps steps(game, DataFolder() + "/profiles");
    gSteps = &steps;
    Tandry::AppFactories& factories = Tandry::GetAppFactories();
    // The resource manager, the widget manager and all three music back ends are replaced, so
    // whichever music back end the start-up picks reports its tracks.
    factories.resourceManager = [](Tandry::TandryAppBase* owner) { return new StepResourceManager(owner); };
    factories.widgetManager = [](Tandry::TandryAppBase* owner) { return new StepWidgetManager(owner); };
    factories.silentMusic = [] { return new StepMusic(); };
    factories.fmodMusic = [](const std::string&) { return new StepMusic(); };
    factories.bassMusic = [](Platform::WindowHandle) { return new StepMusic(); };
    // The title-screen maker is the last seam. Returning null means no board is made.
    Tandry::GetBoardRegistry().titleScreen = [&steps]() -> Tandry::BaseBoard* {
        steps.Seam("title screen");
        return nullptr;
    };

    auto started = std::make_unique<StepGameApp>();
    // The pointer is filled before `Init`, so every probe during the start-up can see the game
    // object.
    game = started.get();
    app = std::move(started);
    app->Init();
    // A last probe records any step that only became visible after the final seam.
    steps.Probe();
    gSteps = nullptr;

    // Two fixed tracks load before the cursor is built. The playlist's own track 0 (`p.ogg`) loads
    // during the playlist's construction, ahead of the "playlist" step.
    const std::vector<std::string> expected = {
        "aliases read", "game.ini read", "folders made", "manifest",
        "globals bound", "track 0 data\\music\\track02ispy.ogg", "track 1 data\\music\\track01boevik.ogg",
        "blank cursor", "cursor widget", "cursor",
        "caption", "track 0 data\\music\\p.ogg", "playlist", "particle widget",
        "effect files", "sound bank", "developer profile", "title screen",
    };
    EXPECT_EQ(steps.sequence, expected);
}

TEST_F(GameAppStartupTest, TheCaptionComesFromTheLanguageTable)
{
    ShellTest::WriteStartupData(ProgramFolder());
    // The non-ASCII character checks that the caption survives the UTF-16 file and reaches the
    // window unchanged.
    WriteCaption(L"Moorglen \u00e9 Test");
    Start();

    auto& windows = dynamic_cast<Platform::WindowSystemBase&>(Platform::GetPlatform().GetWindows());
    EXPECT_EQ(app->mWindowTitle, L"Moorglen \u00e9 Test");
    EXPECT_EQ(windows.GetWindowTitle(app->mMainWindow), L"Moorglen \u00e9 Test");
}

TEST_F(GameAppStartupTest, WithoutACaptionTheTitleStays)
{
    ShellTest::WriteStartupData(ProgramFolder());
    Start();

    auto& windows = dynamic_cast<Platform::WindowSystemBase&>(Platform::GetPlatform().GetWindows());
    // With no `WindowCaption`, the built-in title is kept on the game object and on the window.
    EXPECT_EQ(app->mWindowTitle, L"Moorglen: Cinderlock");
    EXPECT_EQ(windows.GetWindowTitle(app->mMainWindow), L"Moorglen: Cinderlock");
}

TEST_F(GameAppStartupTest, AMissingManifestEndsTheRunWithItsError)
{
    // No start-up data is written, so the manifest is absent. The run ends with exit code 1 after
    // one message box.
    EXPECT_EQ(StartFailing(), 1);

    ASSERT_EQ(BoxTexts().size(), 1u);
    EXPECT_NE(BoxTexts()[0].find(L"resources.xml"), std::wstring::npos) << Tandry::WideToNarrow(BoxTexts()[0]);
    // The failure comes before any loading, so the loading-failed flag stays false and no fonts or
    // cursor widget exist.
    EXPECT_FALSE(app->mLoadingFailed);
    EXPECT_EQ(Tandry::FONT_BUTTON, nullptr);
    EXPECT_EQ(app->mCursorWidget, nullptr);
}

TEST_F(GameAppStartupTest, AMissingGlobalPictureStopsTheBindingAndTheStartUp)
{
    // IMAGE_LOOP is passed as the second argument. The start-up then reports that picture as not
    // found, as the expected box text shows.
    ShellTest::WriteStartupData(ProgramFolder(), "IMAGE_LOOP");
    // A picture in "Game", which must not load.
    const std::string manifestPath = ProgramFolder() + "/data/properties/resources.xml";
    std::string manifest = TestSupport::ReadFile(manifestPath);
    const std::string emptyGame = "<Resources id=\"Game\"/>";
    // If the empty "Game" group were not found, `find` would return `npos` and `replace` would
    // throw `std::out_of_range`.
    manifest.replace(manifest.find(emptyGame), emptyGame.size(),
                     "<Resources id=\"Game\"><Image id=\"IMAGE_FAST\" path=\"data/images/IMAGE_LINE.png\"/>"
                     "</Resources>");
    TestSupport::WriteFile(manifestPath, manifest);

    EXPECT_EQ(StartFailing(), 1);

    EXPECT_EQ(BoxTexts(), std::vector<std::wstring>{L"Image resource not found: IMAGE_LOOP"});
    EXPECT_TRUE(app->mLoadingFailed);
    // Pictures bound before IMAGE_LOOP stay set, and those after it stay null, so binding stops at
    // the first missing picture.
    EXPECT_NE(Tandry::IMAGE_HINT_RECH, nullptr);
    EXPECT_NE(Tandry::IMAGE_LINE, nullptr);
    EXPECT_EQ(Tandry::IMAGE_LOOP, nullptr);
    EXPECT_EQ(Tandry::IMAGE_PARTS, nullptr);
    // The "Game" group is never loaded, so its picture is unknown to the resource manager.
    EXPECT_THROW(app->mResourceManager->GetImageThrow("IMAGE_FAST"), Tandry::ResourceManagerException);
    EXPECT_EQ(app->mCursorWidget, nullptr);
    EXPECT_EQ(app->mMusicPlaylist, nullptr);
}

TEST_F(GameAppStartupTest, TheDeveloperProfileIsMadeOnlyWhenAsked)
{
    struct Case {
        const char* gameIni;
        std::wstring current;
    };
    const Case cases[] = {
        {"[Game]\nCreateDeveloperProfile=1\n", L"Developer"},
        {"[Game]\n", L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gameIni);
        // The data folder is wiped so a developer profile made by one case is not found by the
        // next.
        std::filesystem::remove_all(DataFolder());
        ShellTest::WriteStartupData(ProgramFolder());
        Write("res/game.ini", c.gameIni);
        Start();
        EXPECT_EQ(Tandry::GetProfileManager().GetCurrentName(), c.current);
        // Game, profile store, settings and global resources are all reset so the next case starts
        // from scratch.
        app.reset();
        Tandry::ShutdownProfileManager();
        Tandry::ResetGameIni();
        Tandry::ResetGlobalResources();
    }
}

TEST_F(GameAppStartupTest, TeardownOpensThePlayAddressAsWrittenAndLeavesNoGame)
{
    ShellTest::WriteStartupData(ProgramFolder());
    Write("play.url", "[InternetShortcut]\r\nURL=https://Example.org/Path?Q=1\r\n");
    Start();

    app.reset();

    auto& shell = dynamic_cast<Platform::HeadlessShell&>(Platform::GetPlatform().GetShell());
    // The address is opened exactly as written, with its case and query kept and the CRLF line
    // ends stripped.
    EXPECT_EQ(shell.GetOpenedUrls(), std::vector<std::string>{"https://Example.org/Path?Q=1"});
    EXPECT_EQ(Tandry::gGameApp, nullptr);
    EXPECT_EQ(Tandry::cGlobalParticles::Instance().parent, nullptr);
    // After teardown no global game pointer remains, the particle widget has no parent, and the
    // picture globals are cleared.
    EXPECT_EQ(Tandry::IMAGE_PARTS, nullptr);
}

// An ambient sound's instance that notes when it is given back.
class NotedInstance : public AppTest::RecordingSoundInstance {
public:
    // Writes to the shared note log, so its position can be compared with the sound manager's
    // deletion.
    void Discard() override { AppTest::Note("discard ambient instance"); }
};

// Deleting an ambient set discards its instances through the sound manager,
// so the teardown frees the sets while that manager still exists.
TEST_F(GameAppStartupTest, TeardownFreesTheAmbientSetsBeforeTheSoundManagerGoes)
{
    ShellTest::WriteStartupData(ProgramFolder());
    Start();
    ASSERT_NE(app->mSoundManager, nullptr);
    // The instance lives on the test's stack and is never played. Only its `Discard` call matters.
    NotedInstance instance;
    Tandry::AmbientSet* set = Tandry::AmbientSounds::Load("none");
    auto sound = std::make_unique<Tandry::AmbientSound>("wind", true);
    sound->running = true;
    sound->playing.push_back({&instance, 1.0f});
    set->sounds.push_back(std::move(sound));

    app.reset();

    // A negative index means the note never appeared.
    const int discarded = AppTest::IndexOf("discard ambient instance");
    EXPECT_GE(discarded, 0) << "the ambient set outlived the game";
    EXPECT_LT(discarded, AppTest::IndexOf("delete sound manager"));
    EXPECT_TRUE(Tandry::AmbientSounds::Entries().empty());
    // A set left behind must not reach the instance after this test.
    Tandry::AmbientSounds::FreeAll();
}

TEST_F(GameAppStartupTest, WithoutAPlayAddressTeardownOpensNothing)
{
    ShellTest::WriteStartupData(ProgramFolder());
    Start();
    app.reset();

    auto& shell = dynamic_cast<Platform::HeadlessShell&>(Platform::GetPlatform().GetShell());
    // With no `play.url`, teardown opens no address.
    EXPECT_TRUE(shell.GetOpenedUrls().empty());
}

} // namespace
