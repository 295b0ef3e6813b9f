// Walking to and fro between two scenes of the whole game, headless: the
// controller keeps the pictures of the two most recent scenes, so once both
// have been shown every further walk finds what the last one left, and the
// counts of live pictures, surfaces, sounds and ambient sets stop growing.
#include "tests/game/support/StandingRoadTest.h"

#include "audio/SoundManager.h"
#include "game/app/GameApp.h"
#include "game/quest/scene/QstGameControllerScene.h"
#include "game/quest/scene/QstScene.h"
#include "game/sound/AmbientSet.h"
#include "game/sound/AmbientSound.h"
#include "game/sound/AmbientSounds.h"
#include "graphics/display/D3DInterface.h"
#include "graphics/display/DDInterface.h"
#include "platform/audio/AudioOutput.h"
#include "platform/ddraw/DDrawRuntime.h"
#include "platform/dsound/DSoundRuntime.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using ShellTest::ScriptedInput;

// What the running game holds, by count.
struct Census {
    size_t displayImages = 0;
    size_t memoryImages = 0;
    size_t textureImages = 0;
    uint32_t surfaces = 0;
    uint32_t soundBuffers = 0;
    int loadedSounds = 0;
    size_t ambientSets = 0;
    int scenesWithPictures = 0;

    bool operator==(const Census&) const = default;
};

void PrintTo(const Census& c, std::ostream* out)
{
    *out << "{display images " << c.displayImages << ", memory images " << c.memoryImages << ", textured images "
         << c.textureImages << ", surfaces " << c.surfaces << ", sound buffers " << c.soundBuffers
         << ", loaded sounds " << c.loadedSounds << ", ambient sets " << c.ambientSets << ", scenes with pictures "
         << c.scenesWithPictures << "}";
}

// Whether an occasional ambient sound holds an instance: they come at random
// and go when they end, so counts are taken between them.
bool OccasionalSoundsQuiet()
{
    for (const auto& entry : Tandry::AmbientSounds::Entries())
        for (const auto& sound : entry.set->sounds)
            if (!sound->looping && !sound->playing.empty())
                return false;
    return true;
}

Census Count()
{
    Tandry::GameApp& game = *Tandry::gGameApp;
    Census census;
    census.displayImages = game.mDDInterface->mImageSet.size();
    census.memoryImages = game.mMemoryImages.size();
    if (game.mDDInterface->mD3DInterface != nullptr)
        census.textureImages = game.mDDInterface->mD3DInterface->mTextureImages.size();
    census.surfaces = Platform::DDrawRuntime::Get().LiveCount(Platform::DDrawObjectKind::Surface);
    census.soundBuffers = Platform::DSoundRuntime::Get().LiveCount(Platform::DSoundObjectKind::Buffer);
    census.loadedSounds = game.mSoundManager->CountLoadedSounds();
    census.ambientSets = Tandry::AmbientSounds::Entries().size();
    for (const auto& [name, scene] : Tandry::GetQstGameControllerScene().Levels())
        census.scenesWithPictures += scene->ImagesLoaded() ? 1 : 0;
    return census;
}

class QstGameControllerSceneWalkTest : public ShellTest::StandingRoadTest {
protected:
    QstGameControllerSceneWalkTest()
    {
        // A headless device plays only what is pulled from it, and a sound
        // that is never heard never ends: the frames follow the clock.
        mRoad.onAdvance = [this, sample = mRoad.onAdvance] {
            sample();
            const uint64_t now = mRoad.platform->Clock().GetTickCount();
            const uint64_t due = now * Platform::AudioOutput::kRate / 1000;
            if (mPulledTo == 0 || due < mPulledTo)
                mPulledTo = due;
            mRoad.platform->Audio().Render(static_cast<uint32_t>(due - mPulledTo));
            mPulledTo = due;
        };
    }

    // Into the scene by a click on the layer, until it shows, the fades of
    // the switch (the ambient sets' included) are over and no occasional
    // sound plays.
    void WalkTo(ScriptedInput& in, const std::string& layer, const std::string& scene)
    {
        in.AtUpdate(0)
            .MoveTo(ShellTest::SceneLayerPixel(layer))
            .AtUpdate(0)
            .ClickAt(ShellTest::SceneLayerPixel(layer))
            .When([scene] { return ShellTest::SceneReady(scene); })
            .Run([this] { mArrived = Tandry::gGameApp->mUpdateCount; })
            .When([this] {
                return Tandry::gGameApp->mUpdateCount >= mArrived + kSettleUpdates && OccasionalSoundsQuiet();
            });
    }

    static constexpr int kSettleUpdates = 300;
    int mArrived = 0;
    uint64_t mPulledTo = 0;
};

TEST_F(QstGameControllerSceneWalkTest, WalkingToAndFroBetweenTwoScenesHoldsNoMoreAfterEachRoundTrip)
{
    constexpr int kRoundTrips = 3;
    StandIn("millrace", {{"lantern", "lit"}, {"gate", "open"}}, {});
    std::vector<Census> inStudy;
    std::vector<Census> inMillrace;
    RunWith([&](ScriptedInput& in) {
        ShellTest::PressPlay(in);
        in.When([] { return ShellTest::SceneReady("millrace"); });
        for (int trip = 0; trip < kRoundTrips; ++trip) {
            WalkTo(in, "main/gate_open", "study");
            in.Run([&] { inStudy.push_back(Count()); });
            WalkTo(in, "main/millrace_exit", "millrace");
            in.Run([&] { inMillrace.push_back(Count()); });
        }
        in.CloseWindow();
    });
    ASSERT_EQ(inStudy.size(), static_cast<size_t>(kRoundTrips));
    ASSERT_EQ(inMillrace.size(), static_cast<size_t>(kRoundTrips));
    EXPECT_EQ(inStudy.front().scenesWithPictures, 2);
    for (int trip = 1; trip < kRoundTrips; ++trip) {
        EXPECT_EQ(inStudy[trip], inStudy.front()) << "in the study on round trip " << trip + 1;
        EXPECT_EQ(inMillrace[trip], inMillrace.front()) << "in the millrace on round trip " << trip + 1;
    }
}

} // namespace
