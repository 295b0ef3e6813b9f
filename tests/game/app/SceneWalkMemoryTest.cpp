// A long stay on the whole game, headless: the player walks between the
// workshop and the crypt fifty times, through the doors a player clicks.
// Both scenes stay among the two most recent ones, so the images of both
// stay loaded by design; after the first round trip nothing the walk makes
// may pile up: the live images, the shared images, the loaded sounds, the
// ambient sets and the heap stand where they stood after the first walks.
#include "audio/SoundManager.h"
#include "game/app/GameApp.h"
#include "game/sound/AmbientSounds.h"
#include "tests/game/support/LiveHeap.h"
#include "tests/game/support/QuestRoad.h"
#include "tests/game/support/StandInCallLogs.h"
#include "tests/game/support/StandingRoadTest.h"
#include "util/CritSectLock.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ShellTest::ScriptedInput;

constexpr int kWalks = 50;

// What the game holds on arriving in a scene.
struct Held {
    size_t heapBytes = 0;
    // Shown in the table only: the allocator keeps freed pages as it likes.
    size_t residentBytes = 0;
    size_t memoryImages = 0;
    size_t sharedImages = 0;
    int loadedSounds = 0;
    size_t ambientSets = 0;
};

Held WhatTheGameHolds()
{
    Tandry::GameApp& game = *Tandry::gGameApp;
    Held held;
    held.heapBytes = TestSupport::LiveHeapBytes();
    held.residentBytes = TestSupport::ResidentBytes();
    {
        Tandry::CritSectLock lock(game.GetDisplayLock());
        held.memoryImages = game.mMemoryImages.size();
        held.sharedImages = game.mSharedImages.size();
    }
    held.loadedSounds = game.mSoundManager != nullptr ? game.mSoundManager->CountLoadedSounds() : 0;
    held.ambientSets = Tandry::AmbientSounds::Entries().size();
    return held;
}

std::string Table(const std::vector<Held>& arrivals)
{
    std::ostringstream text;
    text << "walk heap resident images shared sounds ambient\n";
    for (size_t walk = 0; walk < arrivals.size(); ++walk) {
        const Held& held = arrivals[walk];
        text << walk << " " << held.heapBytes << " " << held.residentBytes << " " << held.memoryImages << " "
             << held.sharedImages << " " << held.loadedSounds << " " << held.ambientSets << "\n";
    }
    return text.str();
}

ScriptedInput::PointFinder SceneExit(const std::string& layerName)
{
    return ScriptedInput::SceneLayer([] { return ShellTest::RoadScene(); }, layerName);
}

using SceneWalkMemoryTest = ShellTest::StandingRoadTest;

TEST_F(SceneWalkMemoryTest, FiftyWalksBetweenTwoScenesLeaveWhatTheGameHoldsWhereTheFirstWalksLeftIt)
{
    StandIn("workshop", {{"frame", "done"}, {"burner", "lit"}, {"door", "open"}}, {});
    // The page turn between scenes is drawn in software on every frame of
    // its second; the walk needs only its end.
    ChangeGameSetting("GameToGame=page", "GameToGame=none");
    // Index 0 is the start in the workshop, index n the arrival of walk n.
    std::vector<Held> arrivals;
    RunWith([&](ScriptedInput& in) {
        // The walk measures the game as a player has it.
        TestSupport::StopStandInCallLogs();
        ShellTest::PressPlay(in);
        in.When([] { return ShellTest::SceneReady("workshop"); }).Run([&] { arrivals.push_back(WhatTheGameHolds()); });
        for (int walk = 1; walk <= kWalks; ++walk) {
            const bool intoTheCrypt = walk % 2 == 1;
            in.ClickAt(SceneExit(intoTheCrypt ? "main/door_open" : "main/workshop_door"))
                .When([intoTheCrypt] { return ShellTest::SceneReady(intoTheCrypt ? "crypt" : "workshop"); })
                .Run([&] { arrivals.push_back(WhatTheGameHolds()); });
        }
        in.CloseWindow();
    });

    ASSERT_EQ(arrivals.size(), static_cast<size_t>(kWalks + 1)) << Table(arrivals);
    // The figures of a run, in the test's XML report (--gtest_output=xml).
    for (const int walk : {0, 10, 25, 50}) {
        RecordProperty("heap_after_" + std::to_string(walk), std::to_string(arrivals[walk].heapBytes));
        RecordProperty("resident_after_" + std::to_string(walk), std::to_string(arrivals[walk].residentBytes));
    }
    // The two scenes' boards hold different amounts, so each scene's
    // arrivals are compared among themselves: the first after a round trip
    // with the last.
    for (const int first : {2, 3}) {
        const Held& settled = arrivals[first];
        const Held& last = arrivals[kWalks - first % 2];
        EXPECT_EQ(last.memoryImages, settled.memoryImages) << Table(arrivals);
        EXPECT_EQ(last.sharedImages, settled.sharedImages) << Table(arrivals);
        EXPECT_EQ(last.loadedSounds, settled.loadedSounds) << Table(arrivals);
        EXPECT_EQ(last.ambientSets, settled.ambientSets) << Table(arrivals);
        // A scene's smallest picture is kilobytes; a visit that kept one, or
        // a few records, would pass this many times over in the walks. The
        // headless clock's and cursors' records of every sleep and cursor
        // shown grow a little too; a player's back end keeps none.
        EXPECT_LT(last.heapBytes, settled.heapBytes + 64 * 1024) << Table(arrivals);
    }
}

} // namespace
