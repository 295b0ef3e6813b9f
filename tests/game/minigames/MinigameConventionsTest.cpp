// What every mini-game shares, in tables: the factory's names, the picture
// records' hit test and draw position, the shake's targets and intervals,
// and the one way a game plays a sound.
#include "audio/SoundBank.h"
#include "game/minigames/MinigameFactory.h"
#include "game/minigames/MinigameImage.h"
#include "game/minigames/PlayMinigameSound.h"
#include "game/minigames/QstFieldBuro.h"
#include "game/minigames/QstFieldChain.h"
#include "game/minigames/QstFieldDoorLock.h"
#include "game/minigames/QstFieldGorelka.h"
#include "game/minigames/QstFieldLock15.h"
#include "game/minigames/QstFieldMummy.h"
#include "game/minigames/QstFieldMusicBox.h"
#include "game/minigames/QstFieldPuzzle.h"
#include "game/minigames/QstFieldSpyGlass.h"
#include "game/minigames/QstFieldSeif.h"
#include "game/minigames/ShakeEffect.h"
#include "graphics/display/DDImage.h"
#include "tests/game/minigames/MinigameFixture.h"
#include "tests/game/quest/field/FieldTestSupport.h"
#include "util/RandomGenerator.h"

#include <gtest/gtest.h>

#include <memory>
#include <typeinfo>

namespace {

using QuestTest::FieldFixture;

// The field fixture supplies the picture, scene, Element parser and reports list that the factory
// test uses unchanged.
class MinigameFactoryTest : public FieldFixture {};

TEST_F(MinigameFactoryTest, TheTypeNamesItsGameExactly)
{
    struct TypeCase {
        const char* element;
        const std::type_info* made;
        const char* report;
    };
    // Type names match exactly: a different case or a trailing space is refused with one report
    // quoting the type as written, while an empty or absent type gives null with no report at all.
    const TypeCase cases[] = {
        {"<Field name=\"a\" mask=\"a/\" type=\"safe\"/>", &typeid(Tandry::QstFieldSeif), nullptr},
        {"<Field name=\"a\" mask=\"a/\" type=\"buro\"/>", &typeid(Tandry::QstFieldBuro), nullptr},
        {"<Field name=\"a\" mask=\"a/\" type=\"door_lock\"/>", &typeid(Tandry::QstFieldDoorLock), nullptr},
        {"<Field name=\"a\" mask=\"a/\" type=\"lock15\"/>", &typeid(Tandry::QstFieldLock15), nullptr},
        {"<Field name=\"a\" mask=\"a/\" type=\"spy_glass\"/>", &typeid(Tandry::QstFieldSpyGlass), nullptr},
        {"<Field name=\"a\" mask=\"a/\" type=\"musicbox\"/>", &typeid(Tandry::QstFieldMusicBox), nullptr},
        {"<Field name=\"a\" mask=\"a/\" type=\"puzzle\"/>", &typeid(Tandry::QstFieldPuzzle), nullptr},
        {"<Field name=\"a\" mask=\"a/\" type=\"gorelka\"/>", &typeid(Tandry::QstFieldGorelka), nullptr},
        {"<Field name=\"a\" mask=\"a/\" type=\"Safe\"/>", nullptr, "Can't create minigame of type \"Safe\""},
        {"<Field name=\"a\" mask=\"a/\" type=\"DOOR_LOCK\"/>", nullptr,
         "Can't create minigame of type \"DOOR_LOCK\""},
        {"<Field name=\"a\" mask=\"a/\" type=\"safe \"/>", nullptr, "Can't create minigame of type \"safe \""},
        {"<Field name=\"a\" mask=\"a/\" type=\"\"/>", nullptr, nullptr},
        {"<Field name=\"a\" mask=\"a/\"/>", nullptr, nullptr},
        {"<Field name=\"a\" mask=\"a/\" type=\"chain\"/>", &typeid(Tandry::QstFieldChain), nullptr},
        {"<Field name=\"a\" mask=\"a/\" type=\"mummy\"/>", &typeid(Tandry::QstFieldMummy), nullptr},
        {"<Field name=\"a\" mask=\"a/\" type=\"Chain\"/>", nullptr, "Can't create minigame of type \"Chain\""},
    };
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.element);
        // Cleared per case so each expectation sees only the reports of its own element.
        reports.clear();
        Tandry::XmlElement element = Element(c.element);
        // Held in a unique_ptr so each made game is destroyed at the end of its iteration.
        std::unique_ptr<Tandry::QstFieldMinigame> made(Tandry::CreateMinigameField(picture, element, scene.get()));
        if (c.made == nullptr) {
            EXPECT_EQ(made, nullptr);
        } else {
            // ASSERT stops this test here rather than dereferencing a null game on the next line.
            ASSERT_NE(made, nullptr);
            const Tandry::QstFieldMinigame& game = *made;
            // typeid of a polymorphic reference yields the most-derived class, so a base or a
            // subclass of the expected game would not match.
            EXPECT_EQ(typeid(game), *c.made);
        }
        // A null report means no report at all; otherwise exactly one report with exactly that
        // text.
        if (c.report == nullptr)
            EXPECT_TRUE(reports.empty());
        else
            EXPECT_EQ(reports, std::vector<std::string>{c.report});
    }
}

TEST(MinigameImageTest, HitsAboveAlphaTenAtTheTruncatedPictureOffset)
{
    // A 4 x 1 picture with alphas 10, 11, 0 and 255, at (10.5, 20) of the
    // scene, in a field at (3, 4).
    Tandry::DDImage pixels(nullptr);
    // The top byte is alpha. "Above ten" is strict, so alpha 10 misses and alpha 11 hits.
    const uint32_t row[4] = {0x0AFFFFFFu, 0x0BFFFFFFu, 0x00000000u, 0xFF000000u};
    pixels.SetBits(row, 4, 1, true);
    Tandry::MinigameImage record;
    record.x = 10.5f;
    record.y = 20.0f;
    record.image = &pixels;
    struct HitCase {
        float x;
        float y;
        bool hit;
    };
    // Picture x = trunc(field point + 3 - 10.5).
    const HitCase cases[] = {
        {8.0f, 16.0f, false}, {8.6f, 16.0f, true},  {9.0f, 16.0f, true},   {10.0f, 16.0f, false},
        {11.0f, 16.0f, true}, {12.5f, 16.0f, false}, {9.0f, 15.0f, false}, {9.0f, 17.0f, false},
        {7.2f, 16.0f, false},
    };
    // With the field at (3, 4): x 8.0 gives 0.5, which truncates to column 0 (alpha 10, miss), and
    // 8.6 gives 1.1, column 1 (hit). x 10.0 is column 2 (alpha 0), x 11.0 is column 3 (hit), and
    // 12.5 is column 5, outside. y 16 maps to row 0, while 15 and 17 leave the one-row picture. x
    // 7.2 gives -0.3, which truncates to column 0 and so still misses on alpha.
    for (const HitCase& c : cases)
        EXPECT_EQ(record.HitTest(3.0f, 4.0f, c.x, c.y), c.hit) << c.x << "," << c.y;
    // DrawX is trunc(10.5 - 3) = 7.
    EXPECT_EQ(record.DrawX(3.0f), 7);
    EXPECT_EQ(record.DrawX(11.0f), 0) << "-0.5 truncates towards zero";
    // With no picture, both the hit test and the half width fall back to nothing.
    record.image = nullptr;
    EXPECT_FALSE(record.HitTest(3.0f, 4.0f, 9.0f, 16.0f)) << "no picture, never hit";
    EXPECT_EQ(record.HalfWidth(), 0);
}

TEST(ShakeEffectTest, TargetsAndIntervalsStayInTheirRangesOverManySeeds)
{
    for (uint32_t seed = 1; seed <= 200; ++seed) {
        // Both the library generator and the C runtime one are reseeded, so the 200 passes run 200
        // different draw sequences.
        Tandry::RandomGenerator::Global().Seed(seed);
        Tandry::CrtSeed(seed);
        // Amplitude 2 keeps targets and offsets within -2 to 1, and the interval timer within 0 to
        // 0.05 s.
        Tandry::ShakeEffect shake(2, 2, 0.02f, 0.05f, 1000.0f);
        // 50 updates of 0.01 s cover 0.5 s, so many intervals of 0.02 to 0.05 s are drawn per
        // seed.
        for (int update = 0; update < 50; ++update) {
            shake.Update(0.01f);
            ASSERT_GE(shake.targetX, -2);
            ASSERT_LE(shake.targetX, 1);
            ASSERT_GE(shake.targetY, -2);
            ASSERT_LE(shake.targetY, 1);
            ASSERT_GE(shake.timer, 0.0f);
            ASSERT_LE(shake.timer, 0.05f);
            ASSERT_GE(shake.offsetX, -2.0f);
            ASSERT_LE(shake.offsetX, 1.0f);
        }
    }
    Tandry::ShakeEffect first(2, 2, 0.02f, 0.05f, 1000.0f);
    first.Update(0.01f);
    // The first update already starts an interval of at least the 0.02 s minimum.
    EXPECT_GE(first.timer, 0.02f) << "a new interval on the first update";
    // With zero amplitude the targets and offsets stay at 0 however long the effect runs.
    Tandry::ShakeEffect still(0, 0, 0.02f, 0.05f, 1000.0f);
    for (int update = 0; update < 20; ++update)
        still.Update(0.01f);
    EXPECT_EQ(still.targetX, 0);
    EXPECT_EQ(still.offsetY, 0.0f);
}

class PlayMinigameSoundTest : public MinigameTest::MinigameFixture {};

TEST_F(PlayMinigameSoundTest, PlaysOnceReleasedAtTheEffectsVolumeAndCentrePan)
{
    // The effects volume is passed straight through as the play volume.
    started.Game().SetSfxVolume(0.6);
    Tandry::PlayMinigameSound("safe_turn");

    ASSERT_EQ(sounds.plays.size(), 1u);
    // The fixture's sound manager records each Play with the name, flags, volume and pan set
    // before it.
    const MinigameTest::SoundPlay play = sounds.plays[0];
    EXPECT_EQ(play.name, "safe_turn");
    EXPECT_TRUE(play.autoRelease);
    EXPECT_FALSE(play.looping);
    EXPECT_DOUBLE_EQ(play.volume, 0.6);
    EXPECT_EQ(play.pan, 0);
    // Clearing first lets the second call's absence of any play be seen.
    sounds.plays.clear();
    started.Game().SetSfxVolume(0.0);
    Tandry::PlayMinigameSound("safe_turn");
    EXPECT_TRUE(sounds.plays.empty()) << "nothing at volume 0";
}

} // namespace
