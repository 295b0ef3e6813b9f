// The sample's scenes for the quest benchmarks: the game object started
// headless on a copy of the built game folder (the shell benchmarks' copy),
// its resources and global pictures bound, "res\\game.ini" read and one
// current profile in a data folder of its own, as the sample-scene tests set
// them up; everything put back when the rig goes.
#pragma once

#include "bench/game/support/HeadlessGame.h"
#include "game/app/GlobalResources.h"
#include "game/profiles/ProfileManager.h"
#include "game/quest/scene/QstGameControllerScene.h"
#include "resources/ini/GameIni.h"
#include "tests/game/data/StartedGame.h"
#include "tests/game/support/SampleSceneState.h"
#include "util/StringUtils.h"

#include <filesystem>
#include <memory>
#include <string>

namespace BenchGame {

class SampleScenes {
public:
    SampleScenes()
    {
        // A benchmark that ran a game on other data may have left its
        // language table read; the sample's texts are read anew.
        Tandry::ResetLangTableForTests();
        if (!HeadlessGame::Prepare())
            return;
        mPrevious = fs::current_path();
        fs::current_path(HeadlessGame::GameFolder());
        mStarted = std::make_unique<GameDataTest::StartedGame>();
        std::string error;
        if (!mStarted->LoadResources(error) || !Tandry::BindGlobalResources(mStarted->Resources()))
            return;
        Tandry::gGameIni.Load("res\\game.ini");
        const fs::path data = HeadlessGame::GameFolder().parent_path() / "scene-data";
        fs::remove_all(data);
        fs::create_directories(data / "profiles");
        Tandry::gGameDataDir = Tandry::WidenString(data.string());
        Tandry::gProfilesDir = Tandry::gGameDataDir + L"\\profiles\\";
        Tandry::ProfileManager& store = Tandry::GetProfileManager();
        if (!store.CreateProfile(L"Bench"))
            return;
        store.SelectProfile(L"Bench");
        mReady = store.LoadCurrentProfile();
        ShellTest::ResetSceneCounters();
    }
    ~SampleScenes()
    {
        ShellTest::ResetSampleSceneState();
        mStarted.reset();
        Tandry::GetSharedPakInterface()->Reset();
        Platform::FolderCache::Reset();
        if (!mPrevious.empty())
            fs::current_path(mPrevious);
    }
    SampleScenes(const SampleScenes&) = delete;
    SampleScenes& operator=(const SampleScenes&) = delete;

    bool Ready() const { return mReady; }
    Tandry::GameApp& Game() { return mStarted->Game(); }
    // Loaded through the scene controller, as the game loads it.
    static Tandry::QstScene* Scene(const std::string& sceneName)
    {
        return Tandry::GetQstGameControllerScene().GetSceneByName(sceneName);
    }

private:
    fs::path mPrevious;
    std::unique_ptr<GameDataTest::StartedGame> mStarted;
    bool mReady = false;
};

} // namespace BenchGame
