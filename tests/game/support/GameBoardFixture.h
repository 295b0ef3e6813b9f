// The game board on the sample's own scenes: the game object started headless
// on a copy of the built game folder, with the shared layouts, the music
// playlist, the UI sounds on a recording sound manager, and the real board
// switch. The quest-scene maker makes real game boards; the other makers
// write their name into a log and make an empty board.
#pragma once

#include "audio/SoundBank.h"
#include "game/app/BoardRegistry.h"
#include "game/app/GameApp.h"
#include "game/app/RegisterBoards.h"
#include "game/app/SceneStarter.h"
#include "game/boards/BaseBoard.h"
#include "game/boards/GameBoard.h"
#include "game/hog/GameControllerISpy.h"
#include "game/layouts/SharedLayouts.h"
#include "game/sound/MusicPlaylist.h"
#include "game/sound/UiSound.h"
#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"
#include "resources/ini/IniDocument.h"
#include "tests/app/AppTestSupport.h"
#include "tests/game/support/SampleSceneFixture.h"
#include "tests/game/support/ShellAppFixture.h"
#include "tests/game/support/WidgetFrame.h"
#include "widgets/WidgetFlag.h"
#include "widgets/WidgetFlagState.h"
#include "widgets/WidgetManager.h"

#include <memory>
#include <string>
#include <vector>

namespace ShellTest {

// Made by the logging makers; shows nothing.
class LoggedBoard : public Tandry::BaseBoard {
public:
    explicit LoggedBoard(std::string boardName) : BaseBoard(false), mName(std::move(boardName)) {}
    std::string GetName() override { return mName; }

private:
    std::string mName;
};

class GameBoardFixture : public SampleSceneFixture {
protected:
    void SetUp() override
    {
        SampleSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
        sounds = std::make_unique<AppTest::RecordingSoundManager>(Platform::WindowHandle(), false);
        sounds->giveInstances = true;
        Tandry::ResetUiSoundBank();
        Tandry::GetUiSoundBank().SetSoundManager(sounds.get());
        Tandry::NarrowIniDocument::Load("res\\sounds.ini", Tandry::GetUiSoundBank().document);
        Tandry::LoadSharedLayouts();
        Game().mMusicPlaylist = new Tandry::MusicPlaylist();
        Game().mHasFocus = true;
        // As a shown window is; the boards of play pause while the game is inactive.
        Game().mActive = true;
        Tandry::ResetBoardRegistry();
        Tandry::RegisterBoards();
        Tandry::BoardRegistry& registry = Tandry::GetBoardRegistry();
        registry.mainMenu = [this](bool) -> Tandry::BaseBoard* {
            log.push_back("menu");
            return new LoggedBoard("Menu");
        };
        registry.credits = [this]() -> Tandry::BaseBoard* {
            log.push_back("credits");
            return new LoggedBoard("Menu");
        };
    }
    void TearDown() override
    {
        // The boards go while the scenes they show still exist.
        Tandry::WidgetManager* manager = Game().mWidgetManager;
        if (manager != nullptr)
            manager->RemoveAllWidgets(false, false);
        Tandry::BaseBoard* current = Game().mCurrentBoard;
        Tandry::BaseBoard* next = Game().mNextBoard;
        delete current;
        if (next != current)
            delete next;
        delete Game().mHeldBoard;
        Game().mCurrentBoard = nullptr;
        Game().mNextBoard = nullptr;
        Game().mHeldBoard = nullptr;
        // The scenes' ambient sets hold sound instances of the recording manager.
        Tandry::SetSceneService(nullptr);
        Tandry::ResetQstGameControllerScene();
        Tandry::ResetGameControllerISpy();
        Tandry::AmbientSounds::FreeAll();
        Tandry::FreeSharedLayouts();
        Tandry::ResetBoardRegistry();
        Tandry::ResetSceneStarter();
        Tandry::ResetUiSoundBank();
        sounds.reset();
        SampleSceneFixture::TearDown();
    }

    Tandry::GameApp& Game() { return started.Game(); }

    // The first board of the game: a stand-in for the menu, so that the game
    // board comes through a switch with its transition and music.
    void StartFromMenu()
    {
        Game().SwitchBoard(new LoggedBoard("Menu"));
        RunUpdatePass(Game());
    }
    // Runs update passes until no switch is in progress.
    void FinishSwitch()
    {
        for (int pass = 0; pass < 2000 && Game().IsSwitching(); ++pass)
            RunUpdatePass(Game());
        ASSERT_FALSE(Game().IsSwitching());
    }
    // A game board of the scene switched to from the menu stand-in.
    Tandry::GameBoard& OpenFromMenu(const std::string& sceneName)
    {
        StartFromMenu();
        Game().SwitchBoard(new Tandry::GameBoard(sceneName));
        FinishSwitch();
        return *dynamic_cast<Tandry::GameBoard*>(Game().mCurrentBoard);
    }
    Tandry::GameBoard* CurrentGameBoard() { return dynamic_cast<Tandry::GameBoard*>(Game().mCurrentBoard); }

    // The board and the manager's top-level widgets above it, drawn as a frame.
    static void DrawFrame(Tandry::WidgetContainer& board, Tandry::MemoryImage& screen)
    {
        DrawWidgetFrame(board, screen);
    }

    std::unique_ptr<AppTest::RecordingSoundManager> sounds;
    std::vector<std::string> log;
};

} // namespace ShellTest
