// A quest test on the sample's own scenes: the game object started headless
// on a copy of the built game folder with its resources and global pictures,
// "res\\game.ini" read, a data folder of the test's own with one current
// profile, and the scene controller, the common controller, the store and
// the shell's seams put back afterwards.
#pragma once

#include "game/app/GlobalResources.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/PlayerInfo.h"
#include "game/profiles/ProfileManager.h"
#include "game/quest/scene/QstGameControllerScene.h"
#include "platform/Platform.h"
#include "platform/fs/ScratchFolder.h"
#include "platform/headless/HeadlessPlatform.h"
#include "resources/ini/GameIni.h"
#include "tests/game/data/GameFolder.h"
#include "tests/game/data/StartedGame.h"
#include "tests/game/support/SampleSceneState.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace ShellTest {

class SampleSceneFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(started.LoadResources(error)) << error;
        ASSERT_TRUE(Tandry::BindGlobalResources(started.Resources()));
        Tandry::gGameIni.Load("res\\game.ini");
        Tandry::gGameDataDir = Tandry::WidenString(data.Path().string());
        Tandry::gProfilesDir = Tandry::gGameDataDir + L"\\profiles\\";
        std::filesystem::create_directories(data.Path() / "profiles");
        Tandry::ProfileManager& store = Tandry::GetProfileManager();
        ASSERT_TRUE(store.CreateProfile(L"Tess"));
        store.SelectProfile(L"Tess");
        ASSERT_TRUE(store.LoadCurrentProfile());
        // The lamphouse's tutorial would add its box to the scene: the
        // tests that play it switch it on.
        Tandry::GetGameControllerCommon().GetPlayerInfo().showTutorial = false;
        ResetSceneCounters();
    }
    void TearDown() override { ResetSampleSceneState(); }

    static Tandry::QstGameControllerScene& Controller() { return Tandry::GetQstGameControllerScene(); }
    static Tandry::QstScene* Scene(const std::string& sceneName) { return Controller().GetSceneByName(sceneName); }
    static std::vector<Platform::HeadlessDialogs::BoxRecord> Boxes()
    {
        return dynamic_cast<Platform::HeadlessDialogs&>(Platform::GetPlatform().GetDialogs()).GetBoxes();
    }
    static std::string Profile(const std::string& section, const std::string& key)
    {
        return Tandry::GetProfileManager().GetString(section, key);
    }

    GameDataTest::GameFolderCopy folder;
    GameDataTest::StartedGame started;
    TestSupport::ScratchFolder data;
};

} // namespace ShellTest
