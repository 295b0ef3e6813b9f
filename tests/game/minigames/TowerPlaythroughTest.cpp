// The tower played with scripted input on the scene host, through the
// application's own loop, from a profile standing in the tower, on a copy
// whose skip time is 1 s: the floor keys taken, the music box won by its
// skip button (the third key), the lookout waited out (the fourth key,
// back to the tower), the four keys dropped into the tile lock and the lock
// won by its skip button, the open trapdoor leading down into the workshop.
// Then the road: the tower's exit leads back into the study.
#include "game/minigames/QstFieldLock15.h"
#include "game/minigames/QstFieldMusicBox.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/pool/QstPoolData.h"
#include "tests/game/minigames/PlaythroughFixture.h"
#include "tests/game/support/ScriptedInput.h"
#include "tests/game/support/TowerRoad.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using ShellTest::ScriptedInput;

constexpr int kTowerUpdateLimit = 8000;

class TowerPlaythroughTest : public MinigameTest::PlaythroughFixture {
protected:
    void Play() { PlaythroughFixture::Play(kTowerUpdateLimit); }
    bool InBar(const std::string& itemName) { return tower.InBar(itemName); }
    std::string StateOf(const std::string& itemName) { return tower.Common().StateOf(itemName); }

    ShellTest::TowerRoad tower{TheScene(), ThePool()};
};

TEST_F(TowerPlaythroughTest, WithAOneSecondSkipTimeTheMusicBoxAndTheTileLockAreSkipped)
{
    LowerTheSkipTime();
    Start("tower");
    ASSERT_NE(host->scene, nullptr);
    ASSERT_EQ(host->scene->name, "tower");
    for (const char* key : {"key3", "key4"})
        EXPECT_EQ(StateOf(key), "off") << key;

    // 1. The floor keys, and the music box by its skip button.
    tower.TakeTheFloorKeys(*script);
    tower.OpenTheMusicBox(*script);
    tower.Common().SkipField(*script, "mbox");
    script->When([this] { return StateOf("musicbox") == "done" && tower.Common().TopFieldIs("main"); });
    Play();
    EXPECT_TRUE(InBar("key1"));
    EXPECT_TRUE(InBar("key2"));
    EXPECT_TRUE(host->pool->HasItem(host->scene->FindItem("key3")));
    ASSERT_NE(tower.MusicBox(), nullptr);
    EXPECT_EQ(tower.MusicBox()->melodyIndex, 0) << "won by the skip, not by play";

    // 2. The spy glass leads to the lookout, which is waited out there.
    script->ClickAt(ScriptedInput::SceneLayer(TheScene(), "main/spyglass")).When([this] {
        return !gameBoards.empty();
    });
    Play();
    EXPECT_EQ(gameBoards, std::vector<std::string>{"lookout"});
    Start("lookout");
    ASSERT_NE(host->scene, nullptr);
    script->When([this] { return gameBoards.size() == 2; });
    Play();
    EXPECT_EQ(gameBoards, (std::vector<std::string>{"lookout", "tower"}));

    // 3. Back in the tower with four keys; the tile lock by its skip button.
    Start("tower");
    EXPECT_EQ(StateOf("spyglass"), "used");
    EXPECT_TRUE(host->pool->HasItem(host->scene->FindItem("key4")));
    tower.OpenTheTileLock(*script);
    tower.DropTheKeys(*script);
    tower.Common().SkipField(*script, "tiles");
    script->When([this] { return StateOf("trapdoor") == "open" && tower.Common().TopFieldIs("main"); });
    Play();
    EXPECT_EQ(StateOf("tilelock"), "open");
    for (const char* key : {"key1", "key2", "key3", "key4"})
        EXPECT_FALSE(host->pool->HasItem(host->scene->FindItem(key))) << key << " is spent";
    EXPECT_EQ(tower.DialogKeys(), (std::vector<std::string>{"musicbox", "lock15"}));

    // 4. The open trapdoor leads down into the workshop, with no movie.
    tower.ClickTheOpenTrapdoor(*script);
    script->When([this] { return gameBoards.size() == 3; });
    Play();
    EXPECT_EQ(gameBoards, (std::vector<std::string>{"lookout", "tower", "workshop"}));
    EXPECT_TRUE(movies.empty());

    host->scene->SaveState();
    const std::string saved = Profile("Scenes", "tower");
    for (const char* part : {"state=\"done\" name=\"musicbox\"", "state=\"used\" name=\"spyglass\"",
                             "state=\"open\" name=\"tilelock\"", "state=\"open\" name=\"trapdoor\""})
        EXPECT_NE(saved.find(part), std::string::npos) << part << " in\n" << saved;
    EXPECT_TRUE(Boxes().empty());
}

// The road: the tower's way out leads back down into the study.
TEST_F(TowerPlaythroughTest, TheTowersExitLeadsBackIntoTheStudy)
{
    Start("tower");
    ASSERT_NE(host->scene, nullptr);
    script->MoveTo(ScriptedInput::SceneLayer(TheScene(), "main/back"))
        .AtUpdate(0)
        .MoveTo(ScriptedInput::SceneLayer(TheScene(), "main/study_exit"))
        .AtUpdate(0)
        .ClickAt(ScriptedInput::SceneLayer(TheScene(), "main/study_exit"))
        .When([this] { return !gameBoards.empty(); });
    Play();
    EXPECT_EQ(gameBoards, std::vector<std::string>{"study"});
    EXPECT_TRUE(Boxes().empty());
}

} // namespace
