// The game object's services: the sound-effect volume kept for game code
// while the mixer plays at full volume, the custom-cursors choice across
// focus loss, the screen-mode change told to the profile, the dialogs, the
// cursor and the board, the per-update work, and the data language.
#include "app/SoundManagerStub.h"
#include "audio/SoundBank.h"
#include "game/sound/MusicPlaylist.h"
#include "game/sound/UiSound.h"
#include "resources/ini/GameIni.h"
#include "resources/pak/PakInterface.h"
#include "tests/game/support/GameServicesFixture.h"
#include "tests/game/support/LevelTestSupport.h"
#include "tests/game/support/ShellSoundTestSupport.h"
#include "widgets/Dialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using ShellTest::GameServicesFixture;

// A sound instance that notes the volume each play starts at.
class VolumeInstance : public AppTest::RecordingSoundInstance {
public:
    // Holds a reference to the owning manager's `played` list, so that list must outlive the
    // instance. `BankSoundManager` keeps both together.
    explicit VolumeInstance(std::vector<double>& played) : mPlayed(played) {}
    // Only stores the volume. The entry is written when `Play` runs, so a play with no earlier
    // `SetPlayVolume` records -1.0.
    void SetPlayVolume(double volume) override { mVolume = volume; }
    bool Play(bool /*looping*/, bool /*autoRelease*/) override
    {
        mPlayed.push_back(mVolume);
        return true;
    }

private:
    std::vector<double>& mPlayed;
    // -1.0 marks "never set". It differs from every volume these tests set (0.0 to 1.0).
    double mVolume = -1.0;
};

// The UI sound bank's mixer: every file loads, every instance notes its volume.
class BankSoundManager : public AppTest::SoundManagerStub {
public:
    // Every path loads as id 0. `NewSoundInstance` ignores the id anyway.
    int LoadSoundFile(const std::string& /*path*/) override { return 0; }
    // Each request makes a fresh instance, even for an id seen before. So each play of a bank
    // sound adds its own entry to `played`, and the test can count plays.
    Tandry::SoundInstance* NewSoundInstance(int /*id*/) override
    {
        instances.push_back(std::make_unique<VolumeInstance>(played));
        return instances.back().get();
    }

    // Declared before `instances`, so it is destroyed after them. Every instance holds a reference
    // into this vector.
    std::vector<double> played;
    std::vector<std::unique_ptr<VolumeInstance>> instances;
};

// Logs "<id> windowed" or "<id> full" for each screen-mode hook; the hook
// of closer closes that dialog first.
class ModeDialog : public Tandry::Dialog {
public:
    // The log is held by reference. The test's vector must outlive every `ScreenModeChanged` call
    // on the dialog.
    ModeDialog(int dialogId, std::vector<std::string>& log) : Dialog(dialogId, false, L"", L"", L"", 0), mLog(log) {}
    int ScreenModeChanged(bool windowed) override
    {
        // Closing another dialog from inside this hook is how
        // `ADialogClosedByAnEarlierHookIsNotTold` checks that the game skips a dialog removed
        // while it walks the dialogs.
        if (closer != 0)
            Tandry::gApplication->CloseDialog(closer);
        // `id` comes from the `Dialog` base, so dialog 7 in windowed mode logs "7 windowed".
        mLog.push_back(std::to_string(id) + (windowed ? " windowed" : " full"));
        return 0;
    }

    // 0 closes nothing; any other value is the id of the dialog to close.
    int closer = 0;

private:
    std::vector<std::string>& mLog;
};

class GameAppServicesTest : public GameServicesFixture {
protected:
    void TearDown() override
    {
        // The first test points the shared UI sound bank at a `BankSoundManager` on its own stack.
        // Resetting the bank before the fixture's teardown keeps that pointer from reaching later
        // tests.
        Tandry::ResetUiSoundBank();
        GameServicesFixture::TearDown();
    }

    AppTest::RecordingSoundManager& Mixer()
    {
        // The reference `dynamic_cast` throws `std::bad_cast` if the game's mixer is not a
        // recording one. The test then fails instead of reading the wrong object. `volumes` is
        // that mixer's history of levels.
        return dynamic_cast<AppTest::RecordingSoundManager&>(*app->mSoundManager);
    }

    // The "FullScreen" of [Options] the current profile holds itself; empty when it holds none.
    static std::string StoredFullScreen()
    {
        Tandry::ProfileManager& store = Tandry::GetProfileManager();
        // `HasKey` is checked first, so an absent key reads as an empty string whatever
        // `GetString` would give for it.
        return store.HasKey("Options", "FullScreen") ? store.GetString("Options", "FullScreen") : std::string();
    }

    // A language file with the one text [Interface] "Hello".
    static void WriteLangFile(const std::string& folder, const std::wstring& hello)
    {
        // The `res` folder is made first so the save has a folder to write into.
        std::filesystem::create_directories(folder + "/res");
        Tandry::WideIniDocument document;
        const auto section = document.FindOrAddSection(L"Interface");
        document.FindOrAddKey(section, L"Hello").SetValue(hello);
        // `ASSERT_TRUE` in a void helper only leaves the helper. The calling test keeps running
        // but is marked failed.
        ASSERT_TRUE(Tandry::WideIniDocument::SaveUtf16(folder + "/res/lang.ini", document));
    }

    // Looked up through `GetLangTable` on each call, so a reload or a language change shows in the
    // next read.
    static std::wstring Hello() { return Tandry::GetLangString("Hello", Tandry::GetLangTable(), L"Interface"); }
};

TEST_F(GameAppServicesTest, TheMixerPlaysAtFullVolumeAndUiSoundsAtTheKeptOne)
{
    // Lives on the test's stack; `TearDown` detaches it from the bank.
    BankSoundManager bankMixer;
    Tandry::SoundBank& bank = Tandry::GetUiSoundBank();
    bank.SetSoundManager(&bankMixer);
    const std::string document = "[sounds]\nbuttonPress=press\n";
    // The bank maps `buttonPress` to "press". `LoadSoundFile` accepts any path, so the sound
    // loads.
    Tandry::NarrowIniDocument::LoadBytes(document.data(), document.size(), bank.document);

    // Asking for 0.4 leaves the mixer at 1.0, while the getter keeps 0.4 for game code.
    app->SetSfxVolume(0.4);
    ASSERT_FALSE(Mixer().volumes.empty());
    EXPECT_EQ(Mixer().volumes.back(), 1.0);
    EXPECT_EQ(app->GetSfxVolume(), 0.4);
    Tandry::PlayUiSound(Tandry::kUiSoundButtonPress);
    // Exactly one play, at 0.4. The bank applies the kept volume to each instance, not the mixer's
    // level.
    EXPECT_EQ(bankMixer.played, std::vector<double>{0.4});

    // The framework's mute goes through the same setter: silence, then full
    // volume again, and the player's value survives both.
    app->Mute(true);
    EXPECT_EQ(Mixer().volumes.back(), 0.0);
    app->Unmute(true);
    EXPECT_EQ(Mixer().volumes.back(), 1.0);
    EXPECT_EQ(app->GetSfxVolume(), 0.4);
}

TEST_F(GameAppServicesTest, FocusLossTurnsCustomCursorsOffAndPausesTheBoardUntilItReturns)
{
    const struct {
        bool choice;
        bool withBoard;
    } cases[] = {{true, true}, {false, true}, {true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.choice) + " " + std::to_string(c.withBoard));
        // The fixture's board is shared across the cases, so its hook log is cleared per case.
        board.hooks.clear();
        app->mCurrentBoard = c.withBoard ? &board : nullptr;
        app->SetCustomCursorsEnabled(c.choice);
        EXPECT_EQ(app->mCustomCursorsEnabled, c.choice);
        EXPECT_EQ(app->mCustomCursorsChoice, c.choice);

        app->OnAppFocusLost();
        // Focus loss forces the working flag off but leaves the choice. Focus gain then restores
        // the flag from the choice.
        EXPECT_FALSE(app->mCustomCursorsEnabled);
        EXPECT_EQ(app->mCustomCursorsChoice, c.choice);
        app->OnAppFocusGained();
        EXPECT_EQ(app->mCustomCursorsEnabled, c.choice);
        const std::vector<std::string> expected =
            c.withBoard ? std::vector<std::string>{"Pause", "Resume"} : std::vector<std::string>{};
        EXPECT_EQ(board.hooks, expected);
    }
}

TEST_F(GameAppServicesTest, AScreenModeChangeIsStoredAndToldToDialogsCursorAndBoard)
{
    // A current profile gives the mode change a place to store `FullScreen`.
    UseNewProfile(L"Tester");
    UseBoard();
    std::vector<std::string> told;
    app->AddDialog(7, new ModeDialog(7, told));
    app->AddDialog(3, new ModeDialog(3, told));
    app->SetCursorType(6);

    for (const bool windowed : {true, false}) {
        SCOPED_TRACE(windowed);
        told.clear();
        board.hooks.clear();
        // Both cursor fields are spoiled before each change. Finding `&aim` and kind 0 afterwards
        // proves the change rebuilt the cursor, for both modes.
        app->mCursorImages[0] = nullptr;
        app->mCursorKind = 5;

        app->ChangeScreenMode(windowed, false, false);
        EXPECT_EQ(app->mWindowed, windowed);
        // The stored value is the inverse of windowed: windowed writes "0", full screen writes
        // "1".
        EXPECT_EQ(StoredFullScreen(), windowed ? "0" : "1");
        const std::string mode = windowed ? " windowed" : " full";
        // Dialogs are told in the order they were added (7, then 3), not in id order.
        EXPECT_EQ(told, (std::vector<std::string>{"7" + mode, "3" + mode}));
        EXPECT_EQ(app->mCursorImages[0], &aim);
        EXPECT_EQ(app->mCursorKind, 0);
        EXPECT_EQ(board.hooks, std::vector<std::string>{"ScreenModeChanged" + mode});
    }
}

TEST_F(GameAppServicesTest, WithoutACurrentProfileTheModeChangesAndNothingIsStored)
{
    Tandry::ProfileManager& store = Tandry::GetProfileManager();
    // Making a profile does not select it, as the empty current name confirms.
    ASSERT_TRUE(store.CreateProfile(L"Other"));
    ASSERT_TRUE(store.GetCurrentName().empty());

    app->ChangeScreenMode(!app->mWindowed, false, false);
    // Selecting and loading "Other" only after the change shows that the change wrote nothing into
    // it.
    store.SelectProfile(L"Other");
    ASSERT_TRUE(store.LoadCurrentProfile());
    EXPECT_EQ(StoredFullScreen(), "");
}

TEST_F(GameAppServicesTest, AModeChangeBeforeTheStartUpMadeTheProfileStoreDoesNotMakeIt)
{
    // The folders are not final yet: a store made now would read and write the wrong one.
    Tandry::ResetGameFolders();
    app->ChangeScreenMode(!app->mWindowed, false, false);
    // `FindProfileManager` reports whether a store exists without making one. Null shows the
    // change did not create it.
    EXPECT_EQ(Tandry::FindProfileManager(), nullptr);
}

TEST_F(GameAppServicesTest, ADialogClosedByAnEarlierHookIsNotTold)
{
    std::vector<std::string> told;
    auto* first = new ModeDialog(1, told);
    // Dialog 1's hook closes dialog 2, so the walk must skip 2 and still reach 4.
    first->closer = 2;
    app->AddDialog(1, first);
    app->AddDialog(2, new ModeDialog(2, told));
    app->AddDialog(4, new ModeDialog(4, told));

    app->ChangeScreenMode(true, false, true);
    EXPECT_EQ(told, (std::vector<std::string>{"1 windowed", "4 windowed"}));
}

TEST_F(GameAppServicesTest, AScreenModeChangeDuringTheLockKeepsTheDragAndTheKindAskedFor)
{
    // Kind 4 is set before the lock. Kind 5 is asked for while locked, so it is held as pending.
    app->SetCursorType(4);
    app->SetCursorLock(true);
    app->SetCursorType(5);

    app->ChangeScreenMode(true, false, true);
    EXPECT_EQ(overlay.useAlt, 1);
    EXPECT_EQ(overlay.ShownImage(), &hand2);
    EXPECT_EQ(app->mPendingCursorType, 5);

    // Unlocking applies the pending kind 5 and its picture.
    app->SetCursorLock(false);
    EXPECT_EQ(app->mCursorType, 5);
    EXPECT_EQ(overlay.ShownImage(), &magnifier);
}

TEST_F(GameAppServicesTest, OneUpdateAdvancesThePlaylistOnceAndTheAmbientSetsByOneStep)
{
    // The "menu" entry lists the three tracks by index.
    TestSupport::WriteFile(ProgramFolder() + "/res/sounds.ini", "[Music]\nMusicList=a.ogg,b.ogg,c.ogg\nmenu=0,1,2\n");
    auto* music = new ShellSoundTest::RecordingMusic();
    // The game's own music interface is deleted before the pointer is replaced, so it is not
    // leaked.
    delete app->mMusicInterface;
    app->mMusicInterface = music;

    Tandry::AmbientSet* set = Tandry::AmbientSounds::Load("none");
    auto sound = std::make_unique<Tandry::AmbientSound>("bird", false);
    Tandry::AmbientSound& bird = *sound;
    bird.running = true;
    // A running sound with a long interval only advances its timer over one update, so the timer
    // shows exactly how far one step went.
    bird.nextInterval = 100;
    set->sounds.push_back(std::move(sound));

    // Without a playlist the ambient sets still advance.
    app->UpdateTick();
    // One update adds 0.01 to the timer.
    EXPECT_EQ(bird.timer, 0.01f);

    app->mMusicPlaylist = new Tandry::MusicPlaylist();
    // Switching to "menu" fades in index 0 at once.
    app->mMusicPlaylist->SwitchTo("menu");
    ASSERT_EQ(music->FadedIn(), std::vector<int>{0});
    // The track has ended: each playlist update starts the next one.
    app->UpdateTick();
    EXPECT_EQ(music->FadedIn(), (std::vector<int>{0, 1}));
    // Written as a float sum so the comparison matches the two float additions exactly.
    EXPECT_EQ(bird.timer, 0.01f + 0.01f);
}

TEST_F(GameAppServicesTest, ALanguageReadsItsFolderFirstAndReloadsEveryClusterScene)
{
    WriteLangFile(ProgramFolder(), L"Hello");
    WriteLangFile(ProgramFolder() + "/data/fr", L"Bonjour");
    // "bridge" is in both clusters, and south has an empty entry between its names.
    Tandry::gGameIni.LoadText("[Clusters]\nnorth=mill,bridge\nsouth=bridge,,well\n");
    ShellTest::RecordingSceneService scenes;
    Tandry::SetSceneService(&scenes);
    ASSERT_EQ(Hello(), L"Hello");

    app->SetLanguage("fr");
    EXPECT_EQ(app->GetLanguage(), "fr");
    // The pack prefix is the language folder with a trailing backslash.
    EXPECT_EQ(Tandry::GetSharedPakInterface()->PrefixFolder(), "data\\fr\\");
    EXPECT_EQ(Hello(), L"Bonjour");
    // Each named scene is reloaded once, in sorted order. The duplicate "bridge" and the empty
    // entry add no call: mill, bridge, bridge, (empty), well gives bridge, mill, well.
    EXPECT_EQ(scenes.calls, (std::vector<std::string>{"texts bridge", "texts mill", "texts well"}));

    // An empty language clears the prefix, so the base file is read again.
    app->SetLanguage("");
    EXPECT_EQ(app->GetLanguage(), "");
    EXPECT_EQ(Tandry::GetSharedPakInterface()->PrefixFolder(), "");
    EXPECT_EQ(Hello(), L"Hello");
}

TEST_F(GameAppServicesTest, ReloadingTextsWithoutTheQuestEngineReadsTheTableAgain)
{
    WriteLangFile(ProgramFolder(), L"Hello");
    // No scene service is set here, so only the table reload is exercised.
    Tandry::gGameIni.LoadText("[Clusters]\nnorth=mill\n");
    ASSERT_EQ(Hello(), L"Hello");

    // The file is overwritten on disk. Only the explicit reload makes the new text visible.
    WriteLangFile(ProgramFolder(), L"Hi");
    Tandry::ReloadLanguageTexts();
    EXPECT_EQ(Hello(), L"Hi");
}

} // namespace
