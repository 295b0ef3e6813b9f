// The sample's quest played end to end with scripted input on the scene
// host, through the application's own loop: the dresser opened, the latch
// pulled, the key flown into the bar, taken and used on the door, the way to
// the millrace, and there the lantern lit. Tutorials are off for the player.
#include "audio/SoundBank.h"
#include "game/app/BoardRegistry.h"
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/PlayerInfo.h"
#include "game/quest/layers/QstAnimLayer.h"
#include "game/quest/field/QstField.h"
#include "game/quest/field/QstFieldItemLayer.h"
#include "game/quest/items/QstItemState.h"
#include "game/quest/field/QstFieldLayer.h"
#include "game/quest/layers/QstLayer.h"
#include "game/quest/layers/QstLayerData.h"
#include "game/quest/pool/QstPoolExtBoard.h"
#include "game/quest/pool/QstPoolPlace.h"
#include "game/quest/pool/QstPoolWidget.h"
#include "game/sound/UiSound.h"
#include "platform/window/VirtualKeys.h"
#include "resources/ini/IniDocument.h"
#include "tests/app/AppTestSupport.h"
#include "tests/game/quest/pool/PoolTestSupport.h"
#include "tests/game/quest/scene/ScenePlayFixture.h"

#include <functional>

namespace {

using QuestTest::ScenePlayFixture;
using ShellTest::ScriptedInput;
using Tandry::QstScene;

// Turns the player's tutorials off and records every sound played. Quest-scene boards are captured
// by name instead of being built, so following an exit leaves the test on its own host.
class SamplePlaythroughTest : public ScenePlayFixture {
protected:
    void SetUp() override
    {
        ScenePlayFixture::SetUp();
        // A fatal failure in the base SetUp leaves no started game, so the rest is skipped.
        if (HasFatalFailure())
            return;
        Tandry::PlayerInfo& player = Tandry::GetGameControllerCommon().GetPlayerInfo();
        player.showTutorial = false;
        // The flag is saved with the player info, not only set in memory.
        player.Save();
        sounds = std::make_unique<AppTest::RecordingSoundManager>(Platform::WindowHandle(), false);
        sounds->giveInstances = true;
        Tandry::ResetUiSoundBank();
        // The bank is reset and then pointed at the recorder before its sounds.ini is loaded, so
        // every file it plays lands in sounds->played.
        Tandry::GetUiSoundBank().SetSoundManager(sounds.get());
        Tandry::NarrowIniDocument::Load("res\\sounds.ini", Tandry::GetUiSoundBank().document);
        // The hook records the requested scene name and returns nullptr, so no board is made;
        // gameBoards keeps the names in the order they were asked for.
        Tandry::GetBoardRegistry().questScene = [this](const std::string& sceneName) -> Tandry::BaseBoard* {
            gameBoards.push_back(sceneName);
            return nullptr;
        };
    }
    void TearDown() override
    {
        // The host and script go first, while the hook and sound bank they may reach are still in
        // place.
        CloseHost();
        // Cleared so the lambda capturing this cannot outlive the fixture.
        Tandry::GetBoardRegistry().questScene = {};
        Tandry::ResetUiSoundBank();
        // The recorder is freed only after the bank has been reset and no longer points at it.
        sounds.reset();
        ScenePlayFixture::TearDown();
    }

    // The files played from the sound folder, in order.
    std::vector<std::string> Plays() const
    {
        const std::string soundFolder = "data\\sound\\";
        std::vector<std::string> names;
        for (const auto& play : sounds->played)
            if (play.file.rfind(soundFolder, 0) == 0)
                names.push_back(play.file.substr(soundFolder.size()));
        return names;
    }

    std::unique_ptr<AppTest::RecordingSoundManager> sounds;
    std::vector<std::string> gameBoards;
};

TEST_F(SamplePlaythroughTest, TheKeyFromTheDresserOpensTheDoorAndTheLanternLightsAtTheMillrace)
{
    OpenHost("lamphouse");
    ASSERT_NE(host->scene, nullptr);
    QstScene* lamphouse = host->scene;
    EXPECT_EQ(lamphouse->name, "lamphouse");

    // Each -1 marks a step whose Run never happened, so a failing expectation shows which step was
    // missed.
    int clickedDresser = -1;
    int dresserOpen = -1;
    int pulledAt = -1;
    float drawerAlphaSoon = -1.0f;
    int keyShownAt = -1;
    std::vector<std::string> soundsAfterLatch;
    std::vector<std::string> soundsAfterKey;
    std::string keyStateOnArrival;
    Tandry::QstItem* key = lamphouse->FindItem("key");
    ASSERT_NE(key, nullptr);

    // Each Run records the update count at that point, and each When holds the script until its
    // condition is true. The chain is strictly ordered, so every timestamp is read after the step
    // before it has settled.
    script->Run([&] { clickedDresser = Now(); })
        .ClickAt(ScriptedInput::SceneLayer(TheScene(), "main/dresser"))
        .When([&] { return TopFieldIs("dresser") && lamphouse->GetTopField()->fade == 1.0f; })
        .Run([&] { dresserOpen = Now(); })
        .ClickAt(ScriptedInput::SceneLayer(TheScene(), "dresser/latch"))
        .Run([&] { pulledAt = Now(); })
        .When([&] { return Now() >= pulledAt + 3; })
        .Run([&] {
            // Read three updates after the latch click, while the drawer front is still fading.
            drawerAlphaSoon = LayerOf("dresser/drawer_front")->alpha;
            soundsAfterLatch = Plays();
        })
        .When([&] { return StateOf("key") == "normal"; })
        .Run([&] { keyShownAt = Now(); })
        .When([&] { return LayerOf("dresser/key")->alpha == 1.0f; })
        .ClickAt(ScriptedInput::SceneLayer(TheScene(), "dresser/key"))
        .When([&] { return host->pool->HasItem(key) && host->pool->FindSlot(key)->place->visible; })
        .Run([&] {
            // Read as soon as the key's flight ends and its place in the bar shows.
            keyStateOnArrival = StateOf("key");
            soundsAfterKey = Plays();
        })
        // The hidden bar shows its top rows: the mouse there raises it.
        .MoveTo(host->pool->GetOriginX() + 350, host->pool->GetOriginY() + 105)
        .When([&] { return host->pool->GetHidePhase() == 0.0f; })
        .MoveTo(ScriptedInput::PoolSlot(ThePool(), 0))
        .When([&] { return !host->tooltips.empty(); })
        .PressKey(Platform::VK_ESCAPE)
        .When([&] { return TopFieldIs("main"); })
        .ClickAt(ScriptedInput::PoolSlot(ThePool(), 0))
        .When([&] { return host->pool->GetDraggedItem() == key; })
        .MoveTo(ScriptedInput::SceneLayer(TheScene(), "main/door_shut"))
        .ClickAt(ScriptedInput::SceneLayer(TheScene(), "main/door_shut"))
        .When([&] { return StateOf("door") == "open"; });
    // The application's loop runs until the chain is done, or until the fixture's update limit is
    // reached.
    Play();

    // The close-up opened in 34 updates of its fade.
    EXPECT_EQ(dresserOpen - clickedDresser, 34);
    EXPECT_EQ(StateOf("latch"), "pulled");
    EXPECT_GT(drawerAlphaSoon, 0.0f) << "the drawer front fades";
    EXPECT_LT(drawerAlphaSoon, 1.0f);
    EXPECT_EQ(soundsAfterLatch, std::vector<std::string>{"latch"});
    // Each update steps 0.01 s, so 0.5 s is 50 updates; 2 updates of slack are allowed either way.
    EXPECT_NEAR(keyShownAt - pulledAt, 50, 2) << "0.5 s after the latch";
    EXPECT_EQ(keyStateOnArrival, "pool");
    // Plays() always lists from the start, so the latch sound comes before the pick-up.
    EXPECT_EQ(soundsAfterKey, (std::vector<std::string>{"latch", "key_pick"}));
    ASSERT_FALSE(host->tooltips.empty());
    // Shown while the mouse rested on slot 0, before Escape.
    EXPECT_EQ(host->tooltips.back(), L"Grandfather's door key");

    // The door is open and the key spent.
    EXPECT_FALSE(host->pool->HasItem(key));
    // Using the key on the door also empties the hand.
    EXPECT_EQ(host->pool->GetDraggedItem(), nullptr);
    Tandry::PlayerInfo& player = Tandry::GetGameControllerCommon().GetPlayerInfo();
    ASSERT_EQ(player.notebooks.count("moor"), 1u);
    ASSERT_EQ(player.notebooks["moor"].records.size(), 1u);
    EXPECT_EQ(player.notebooks["moor"].records[0].name, "1");
    EXPECT_TRUE(player.notebooks["moor"].newRecord);
    // One of the road's eight steps.
    EXPECT_FLOAT_EQ(player.progress, 0.125f);
    EXPECT_EQ(Plays().back(), "door");
    EXPECT_EQ(host->portrait.requestedFace, 3);

    // Through the open door.
    // Once the open door has faded in, the mouse comes onto it again: its
    // exit label shows under the mouse and takes the click.
    script->When([&] { return LayerOf("main/door_open")->alpha == 1.0f; })
        .MoveTo(ScriptedInput::SceneLayer(TheScene(), "main/hearth"))
        .AtUpdate(0)
        .MoveTo(ScriptedInput::SceneLayer(TheScene(), "main/door_open"))
        .AtUpdate(0)
        .ClickAt(ScriptedInput::SceneLayer(TheScene(), "main/door_open"));
    Play();
    // The exit asks the registry for the millrace board; the hook records the name and builds
    // nothing.
    EXPECT_EQ(gameBoards, std::vector<std::string>{"millrace"});

    // Writes the scene's item states into the profile, where Profile("Scenes", ...) reads them
    // back.
    lamphouse->SaveState();
    const std::string saved = Profile("Scenes", "lamphouse");
    for (const char* part : {"name=\"drawer\"", "state=\"open\" name=\"door\"", "state=\"pool\" name=\"key\"",
                             "state=\"pulled\" name=\"latch\""})
        EXPECT_NE(saved.find(part), std::string::npos) << part << " in\n" << saved;
    // The saved state holds items only, with nothing under draw_fields.
    EXPECT_EQ(saved.find("draw_fields"), std::string::npos) << saved;

    // The millrace on a host of its own.
    OpenHost("millrace");
    ASSERT_EQ(host->scene->name, "millrace");
    script->ClickAt(ScriptedInput::SceneLayer(TheScene(), "main/lantern_dark"))
        .When([&] { return StateOf("lantern") == "lit"; })
        .AtUpdate(0);
    Play();
    EXPECT_EQ(StateOf("gate"), "open");
    // dynamic_cast gives nullptr for a layer that is not an animation layer; the ASSERT stops
    // before it is used.
    auto* flame = dynamic_cast<Tandry::QstAnimLayer*>(LayerOf("main/flame"));
    ASSERT_NE(flame, nullptr);
    EXPECT_GT(flame->alpha, 0.0f);
    EXPECT_GT(flame->elapsed, 0.0f) << "the flame plays";
    EXPECT_FALSE(flame->finished);
    ASSERT_FALSE(host->bubbles.empty());
    EXPECT_EQ(host->bubbles.back().first, L"The wick catches, and the gate beside the lantern swings free.");
    // The glen's diary opens with the lamphouse's record, then the millrace's.
    ASSERT_EQ(player.notebooks.count("glen"), 1u);
    // A reference into the map, so it reads the stored entry and not a copy.
    const Tandry::NotebookEntry& glen = player.notebooks["glen"];
    ASSERT_EQ(glen.records.size(), 2u);
    EXPECT_EQ(glen.records[0].name, "1");
    EXPECT_EQ(glen.records[1].name, "2");
    EXPECT_EQ(glen.records[1].pages, 1) << "one page";
    EXPECT_EQ(glen.spread, 0) << "the millrace's first page is the second";
    // Two of the road's eight steps.
    EXPECT_FLOAT_EQ(player.progress, 0.25f);
}

} // namespace
