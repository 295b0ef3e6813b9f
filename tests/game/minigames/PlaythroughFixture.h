// What the scene playthroughs on the scene host share: the loop run until
// the scripted input is done, the boards and movies the scene asks for
// written down instead of opened, and the game's settings with the skip time
// lowered to one second.
#pragma once

#include "game/app/BoardRegistry.h"
#include "platform/headless/HeadlessPlatform.h"
#include "resources/ini/GameIni.h"
#include "tests/game/minigames/MinigameFixture.h"
#include "tests/game/quest/pool/PoolTestSupport.h"
#include "tests/game/support/ScriptedInput.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace MinigameTest {

class PlaythroughFixture : public MinigameFixture {
protected:
    static constexpr int kUpdateLimit = 6000;

    void SetUp() override
    {
        MinigameFixture::SetUp();
        if (HasFatalFailure())
            return;
        Tandry::GetBoardRegistry().questScene = [this](const std::string& sceneName) -> Tandry::BaseBoard* {
            gameBoards.push_back(sceneName);
            return nullptr;
        };
        Tandry::GetBoardRegistry().movie = [this](const std::string& movieName,
                                                  const std::string&) -> Tandry::BaseBoard* {
            movies.push_back(movieName);
            return nullptr;
        };
        Tandry::ResetQstPoolUpdateCount();
    }
    void TearDown() override
    {
        script.reset();
        Tandry::GetBoardRegistry().questScene = {};
        Tandry::GetBoardRegistry().movie = {};
        MinigameFixture::TearDown();
    }
    static Platform::HeadlessPlatform& platform()
    {
        return dynamic_cast<Platform::HeadlessPlatform&>(Platform::GetPlatform());
    }
    // The scene on the host with a fresh script.
    void Start(const std::string& sceneName)
    {
        script.reset();
        OpenHost(sceneName);
        script = std::make_unique<ShellTest::ScriptedInput>(started.Game(), platform().Windows(), 40000);
    }
    void Play(int updateLimit = kUpdateLimit)
    {
        int updates = 0;
        while (!script->Done() && updates < updateLimit && started.Game().RunUntilUpdated())
            ++updates;
        for (int settle = 0; settle < 5; ++settle)
            started.Game().RunUntilUpdated();
        EXPECT_TRUE(script->Done()) << script->Pending() << " steps left";
        EXPECT_TRUE(script->Misses().empty()) << script->Misses().front();
    }
    // The game's settings with the skip time lowered (and whatever else the
    // test changes in them), as a copy beside them.
    void LowerTheSkipTime(const std::function<std::string(std::string)>& alsoChange = nullptr)
    {
        std::string settings = TestSupport::ReadFile(folder.Path() / "res" / "game.ini");
        const std::string written = "MinigameSkipTime=120";
        ASSERT_NE(settings.find(written), std::string::npos);
        settings.replace(settings.find(written), written.size(), "MinigameSkipTime=1");
        if (alsoChange)
            settings = alsoChange(std::move(settings));
        TestSupport::WriteFile(folder.Path() / "res" / "game_skip.ini", settings);
        Tandry::gGameIni.Load("res\\game_skip.ini");
        ASSERT_EQ(Tandry::gGameIni.GetFloat("MinigameSkipTime", "Game", 0.0f), 1.0f);
    }
    std::function<Tandry::QstScene*()> TheScene()
    {
        return [this] { return host != nullptr ? host->scene : nullptr; };
    }
    std::function<Tandry::QstPoolData*()> ThePool()
    {
        return [this] { return host != nullptr ? host->pool : nullptr; };
    }

    std::unique_ptr<ShellTest::ScriptedInput> script;
    std::vector<std::string> gameBoards;
    std::vector<std::string> movies;
};

} // namespace MinigameTest
