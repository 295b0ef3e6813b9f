/*
 * Checks ambient sound sets over a DSoundManager with 32 instance slots: a set is read from
 * data/ambient/<name>.ini, one record per section, each naming a sound that the UI sound bank maps
 * to a file. Start and Stop on a set begin plays and fades, UpdateAll advances timers and fades by
 * one step, and Release marks a set for deletion once it has nothing left to wait for. Volumes
 * combine the picked volume, the game's ambient volume and the AmbientMul setting. The fixture
 * binds the bank to the manager before any set loads and frees every set before the bank and
 * manager go.
 */
#include "tests/game/support/ShellSoundTestSupport.h"

#include "audio/DSoundManager.h"
#include "audio/SoundBank.h"
#include "audio/SoundInstance.h"
#include "game/sound/AmbientSounds.h"
#include "platform/dsound/DSoundRuntime.h"
#include "resources/ini/GameIni.h"
#include "tests/support/BuildPaths.h"

#include <cmath>
#include <limits>

namespace {

using namespace ShellSoundTest;
using Tandry::AmbientSet;
using Tandry::AmbientSound;
using Tandry::AmbientSounds;

// Time each UpdateAll advances, in the units of delay, pause and fade: pause=5 takes 500 steps.
constexpr float kStep = 0.01f;

class AmbientSoundsTest : public ShellSoundFixture {
protected:
    void SetUp() override
    {
        ShellSoundFixture::SetUp();
        Platform::DSoundRuntime::Get().Reset();
        const std::string sounds = std::string(BuildPaths::TestData()) + "/sounds/";
        std::filesystem::create_directories("data/sound");
        for (const char* name : {"click.ogg", "tone.ogg"})
            std::filesystem::copy_file(sounds + name, std::string("data/sound/") + name);
        mManager = std::make_unique<Tandry::DSoundManager>(reinterpret_cast<Platform::WindowHandle>(0x40), false);
        Tandry::ResetUiSoundBank();
        Tandry::SoundBank& bank = Tandry::GetUiSoundBank();
        bank.SetSoundManager(mManager.get());
        // Ambient sections are looked up here by name: bird plays click and wind plays tone.
        const std::string document = "[sounds]\nbird=click\nwind=tone\n";
        Tandry::NarrowIniDocument::LoadBytes(document.data(), document.size(), bank.document);
        GameIni("[Game]\nAmbientMul=1\n");
    }

    void TearDown() override
    {
        // Sets hold instances from the manager, so they are freed first; the bank goes before the
        // manager it points to.
        AmbientSounds::FreeAll();
        Tandry::ResetUiSoundBank();
        mManager.reset();
        Tandry::ResetGameIni();
        Tandry::ResetAmbientMultiplier();
        ShellSoundFixture::TearDown();
    }

    static void GameIni(const std::string& text)
    {
        Tandry::ResetGameIni();
        Tandry::gGameIni.LoadText(text);
        // Reset after the new text is loaded so the multiplier follows that text, which the test
        // without AmbientMul relies on.
        Tandry::ResetAmbientMultiplier();
    }

    AmbientSet* LoadSet(const std::string& text)
    {
        WriteFile("data/ambient/test.ini", text);
        return AmbientSounds::Load("test");
    }

    // How many of the 32 instance slots can still be had; gives them back.
    int FreeSlots()
    {
        std::vector<Tandry::SoundInstance*> taken;
        const int id = mManager->LoadSoundFile("data\\sound\\click");
        // Takes instances until the manager refuses, so the count is the free slots; each is
        // discarded again so the next count is not lowered.
        while (Tandry::SoundInstance* instance = mManager->NewSoundInstance(id))
            taken.push_back(instance);
        for (Tandry::SoundInstance* instance : taken)
            instance->Discard();
        return static_cast<int>(taken.size());
    }

    std::unique_ptr<Tandry::DSoundManager> mManager;
};

TEST_F(AmbientSoundsTest, ASetFileGivesOneRecordPerSectionInFileOrder)
{
    // The section "[Wind]" yields the name "wind". "0.5/0.7, 0.2" gives two ranges, a lone value
    // having equal min and max. The looping bed with a fade starts at factor 0 to fade in; bird,
    // with no fade, starts at factor 1 with target 1.
    AmbientSet* set = LoadSet("[Wind]\nloop=1\nvolume=0.5/0.7, 0.2\nfade=2\n[bird]\ndelay=1\npause=3/4\npan=-1/1\n");
    ASSERT_EQ(set->sounds.size(), 2u);
    const AmbientSound& wind = *set->sounds[0];
    EXPECT_EQ(wind.name, "wind");
    EXPECT_TRUE(wind.looping);
    ASSERT_EQ(wind.volumes.size(), 2u);
    EXPECT_EQ(wind.volumes[0].min, 0.5f);
    EXPECT_EQ(wind.volumes[0].max, 0.7f);
    EXPECT_EQ(wind.volumes[1].min, 0.2f);
    EXPECT_EQ(wind.volumes[1].max, 0.2f);
    EXPECT_EQ(wind.fadeFactor, 0);
    const AmbientSound& bird = *set->sounds[1];
    EXPECT_FALSE(bird.looping);
    EXPECT_EQ(bird.fadeFactor, 1);
    EXPECT_EQ(bird.fadeTarget, 1);
    EXPECT_TRUE(bird.volumes.empty());
    EXPECT_EQ(bird.pans[0].min, -1);

    // A missing file still yields a registered, empty set, so there are two entries.
    AmbientSet* missing = AmbientSounds::Load("nothing");
    EXPECT_TRUE(missing->sounds.empty());
    EXPECT_EQ(AmbientSounds::Entries().size(), 2u);
    // A released empty set has nothing to wait for.
    AmbientSounds::Release(missing);
    AmbientSounds::UpdateAll(kStep);
    EXPECT_EQ(AmbientSounds::Entries().size(), 1u);
}

// Scenes load their sets at profile load and release them unplayed when the
// profile goes; such a set has nothing to wait for.
TEST_F(AmbientSoundsTest, AReleasedSetThatNeverStartedGoesOnTheNextUpdate)
{
    AmbientSet* set = LoadSet("[wind]\nloop=1\nvolume=1\nfade=0.5\n[bird]\ndelay=0\nvolume=1\n");
    AmbientSet::Stop(set); // a stop before any start changes nothing
    AmbientSounds::Release(set);
    AmbientSounds::UpdateAll(kStep);
    EXPECT_TRUE(AmbientSounds::Entries().empty());
    // Loading and releasing took no instance, so every slot is free.
    EXPECT_EQ(FreeSlots(), 32);
}

TEST_F(AmbientSoundsTest, AnOccasionalSoundPlaysAfterItsDelayAndThenEveryPause)
{
    AmbientSet* set = LoadSet("[bird]\ndelay=0\npause=5\nvolume=1\n");
    AmbientSound& bird = *set->sounds[0];
    AmbientSet::Start(set);
    // The wait as the record counts it: a float sum of the steps.
    int expectedGap = 0;
    // Counted the way the record sums its float timer rather than as 5/0.01, so rounding cannot
    // shift the gap; it comes to 500.
    for (float timer = 0; !(5.0f <= timer); timer += kStep)
        ++expectedGap;
    std::vector<int> plays;
    size_t known = 0;
    for (int update = 1; update <= 1200; ++update) {
        AmbientSounds::UpdateAll(kStep);
        // Nothing is rendered, so no instance ends and playing only grows; each growth is one new
        // play. Delay 0 plays on update 1, then every 500 updates: 1, 501, 1001.
        if (bird.playing.size() > known)
            plays.push_back(update);
        known = bird.playing.size(); // nothing is rendered, so nothing ends
    }
    EXPECT_EQ(expectedGap, 500);
    EXPECT_EQ(plays, (std::vector<int>{1, 1 + expectedGap, 1 + 2 * expectedGap}));
}

TEST_F(AmbientSoundsTest, AFadeToZeroStopsALoopingBedAndItsReleasedSetGoesInTheSameUpdate)
{
    AmbientSet* set = LoadSet("[wind]\nloop=1\nvolume=0.8\nfade=0.1\n");
    AmbientSound& wind = *set->sounds[0];
    AmbientSet::Start(set);
    ASSERT_EQ(wind.playing.size(), 1u);
    Tandry::SoundInstance* instance = wind.playing[0].instance;
    EXPECT_TRUE(instance->IsPlaying());
    EXPECT_EQ(instance->GetPlayVolume(), 0); // the fade starts at 0
    int fadeUpdates = 0;
    // fade=0.1 gives speed 10, so progress grows 0.1 per update; the float sum is counted to match
    // the code's own rounding.
    for (float progress = 0; progress < 1; progress += kStep * 10.0f)
        ++fadeUpdates;
    for (int i = 0; i < fadeUpdates; ++i)
        AmbientSounds::UpdateAll(kStep);
    EXPECT_FALSE(wind.fading);
    EXPECT_EQ(wind.fadeFactor, 1);
    // 0.8 times the fixture's ambient volume 0.5; the next test sets 0.25 and gets 0.2.
    EXPECT_FLOAT_EQ(static_cast<float>(instance->GetPlayVolume()), 0.8f * 0.5f);

    AmbientSet::Stop(set);
    AmbientSounds::Release(set);
    // The fade out takes as many updates as the fade in. Until its last one the released set stays
    // and its instance keeps its slot, leaving 31 free; the last update ends the fade and deletes
    // the set in the same update.
    for (int i = 1; i < fadeUpdates; ++i) {
        AmbientSounds::UpdateAll(kStep);
        ASSERT_EQ(AmbientSounds::Entries().size(), 1u) << i;
        EXPECT_TRUE(instance->IsPlaying());
    }
    EXPECT_EQ(FreeSlots(), 31);
    AmbientSounds::UpdateAll(kStep);
    EXPECT_TRUE(AmbientSounds::Entries().empty());
    EXPECT_EQ(FreeSlots(), 32);
}

TEST_F(AmbientSoundsTest, OutsideAFadeVolumesStayUntilApplyVolume)
{
    AmbientSet* set = LoadSet("[wind]\nloop=1\nvolume=0.8\nfade=0\n");
    AmbientSound& wind = *set->sounds[0];
    AmbientSet::Start(set);
    // fade=0 gives the fastest speed, 1000, so one step finishes the fade.
    AmbientSounds::UpdateAll(kStep); // speed 1000: done in one update
    ASSERT_FALSE(wind.fading);
    Tandry::SoundInstance* instance = wind.playing[0].instance;
    EXPECT_FLOAT_EQ(static_cast<float>(instance->GetPlayVolume()), 0.4f);
    mGame->mAmbientVolume = 0.25;
    // Outside a fade UpdateAll leaves the volume alone; only ApplyVolume applies 0.8 × 0.25 = 0.2.
    AmbientSounds::UpdateAll(kStep);
    EXPECT_FLOAT_EQ(static_cast<float>(instance->GetPlayVolume()), 0.4f);
    AmbientSounds::ApplyVolume();
    EXPECT_FLOAT_EQ(static_cast<float>(instance->GetPlayVolume()), 0.2f);
}

TEST_F(AmbientSoundsTest, ASecondStopDoesNothing)
{
    AmbientSet* set = LoadSet("[wind]\nloop=1\nvolume=1\nfade=1\n");
    AmbientSound& wind = *set->sounds[0];
    AmbientSet::Start(set);
    AmbientSet::Stop(set);
    for (int i = 0; i < 30; ++i)
        AmbientSounds::UpdateAll(kStep);
    const float progress = wind.fadeProgress;
    EXPECT_GT(progress, 0);
    // The repeated Stop must neither reset the fade progress nor change its target.
    AmbientSet::Stop(set);
    EXPECT_EQ(wind.fadeProgress, progress);
    EXPECT_EQ(wind.fadeTarget, 0);
}

TEST_F(AmbientSoundsTest, PicksFollowTheRangeFormula)
{
    const Tandry::AmbientRanges ranges = Tandry::ParseAmbientRanges({"0.3/0.5", "2"});
    // For each seed the expected picks use the same formula: a range chosen by rand % count, then
    // k = rand % 10000 and min + k/10000 × (max − min). The lone value 2 still draws k, so each
    // pick takes two numbers; reseeding replays them.
    for (uint32_t seed : {1u, 99u, 12345u}) {
        Tandry::CrtSeed(seed);
        std::vector<float> expected;
        for (int i = 0; i < 50; ++i) {
            const int which = Tandry::CrtRand() % 2;
            const int k = Tandry::CrtRand() % 10000;
            expected.push_back(which == 1 ? 2.0f : static_cast<float>(0.3f + k / 10000.0 * (0.5f - 0.3f)));
        }
        Tandry::CrtSeed(seed);
        for (int i = 0; i < 50; ++i)
            EXPECT_EQ(Tandry::PickFromRanges(ranges), expected[i]);
    }
    const Tandry::AmbientRanges one = Tandry::ParseAmbientRanges({"0.3/0.5"});
    float low = 1, high = 0;
    for (int i = 0; i < 20000; ++i) {
        const float v = Tandry::PickFromRanges(one);
        low = std::min(low, v);
        high = std::max(high, v);
    }
    EXPECT_GE(low, 0.3f);
    // k is at most 9999, so the highest pick is 0.3 + 0.9999 × 0.2 = 0.49998; no ranges gives 0.
    EXPECT_LE(high, 0.49998f + 1e-6f);
    EXPECT_EQ(Tandry::PickFromRanges({}), 0);
}

TEST_F(AmbientSoundsTest, FadePicksThatWouldNeverEndGiveTheFastestFade)
{
    const struct {
        const char* fade;
        float speed;
    } cases[] = {{"0", 1000}, {"-2", 1000}, {"nan", 1000}, {"inf", 1000}, {"-inf", 1000}, {"", 1000}, {"4", 0.25f}};
    for (const auto& c : cases) {
        AmbientSound sound("wind", true);
        if (*c.fade != '\0')
            sound.fades = Tandry::ParseAmbientRanges({c.fade});
        EXPECT_EQ(sound.FadeSpeed(), c.speed) << c.fade;
    }
}

TEST_F(AmbientSoundsTest, WithoutAmbientMulAmbientSoundsAreSilent)
{
    GameIni("[Game]\nOther=1\n");
    AmbientSet* set = LoadSet("[wind]\nloop=1\nvolume=1\nfade=0\n");
    AmbientSet::Start(set);
    AmbientSounds::UpdateAll(kStep);
    // The bed still plays, but without AmbientMul its loudness factor and volume are 0.
    ASSERT_EQ(set->sounds[0]->playing.size(), 1u); // the bed is forced to play
    EXPECT_EQ(set->sounds[0]->playing[0].instance->GetPlayVolume(), 0);
    EXPECT_EQ(set->sounds[0]->LoudnessFactor(), 0);
}

// Stopped beds keep their instances; deleting the set must give them back.
TEST_F(AmbientSoundsTest, ReleasedSetsGiveTheirInstanceSlotsBack)
{
    // Forty cycles outnumber the 32 slots, so an instance kept after deletion would leave a later
    // start with none. fade=0.05 ends within the 10 updates allowed.
    for (int cycle = 1; cycle <= 40; ++cycle) {
        AmbientSet* set = LoadSet("[wind]\nloop=1\nvolume=1\nfade=0.05\n");
        AmbientSet::Start(set);
        ASSERT_EQ(set->sounds[0]->playing.size(), 1u) << cycle;
        for (int i = 0; i < 10; ++i)
            AmbientSounds::UpdateAll(kStep);
        AmbientSet::Stop(set);
        AmbientSounds::Release(set);
        for (int i = 0; i < 10 && !AmbientSounds::Entries().empty(); ++i)
            AmbientSounds::UpdateAll(kStep);
        ASSERT_TRUE(AmbientSounds::Entries().empty()) << cycle;
    }
    EXPECT_EQ(FreeSlots(), 32);
}

TEST_F(AmbientSoundsTest, AStoppedBedIsPlayedAgainByTheNextStart)
{
    AmbientSet* set = LoadSet("[wind]\nloop=1\nvolume=1\nfade=0\n");
    AmbientSet::Start(set);
    AmbientSet::Stop(set);
    AmbientSounds::UpdateAll(kStep);
    AmbientSound& wind = *set->sounds[0];
    // fade=0 lets one update finish the stop; the stopped bed keeps its instance, and the next
    // Start plays that same instance rather than taking a new slot.
    ASSERT_TRUE(wind.finished);
    ASSERT_EQ(wind.playing.size(), 1u);
    Tandry::SoundInstance* instance = wind.playing[0].instance;
    EXPECT_FALSE(instance->IsPlaying());
    AmbientSet::Start(set);
    EXPECT_EQ(wind.playing.size(), 1u);
    EXPECT_EQ(wind.playing[0].instance, instance);
    EXPECT_TRUE(instance->IsPlaying());
    // FreeAll stops and deletes every set and gives every slot back.
    AmbientSounds::FreeAll();
    EXPECT_TRUE(AmbientSounds::Entries().empty());
    EXPECT_EQ(FreeSlots(), 32);
}

} // namespace
