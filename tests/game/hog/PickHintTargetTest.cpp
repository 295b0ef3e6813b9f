// Which notepad record a hidden-object hint shows: only shown records with
// elements left, the first of them when [Game] "HintNoRandomRecord" is set,
// otherwise the one the 15-bit C runtime generator picks.
#include "game/hog/PickHintTarget.h"

#include "resources/ini/GameIni.h"
#include "util/RandomGenerator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Tandry::TNotepad;

// Resets both the settings and the picker around each test. PickHintTarget keeps its first reading
// of the setting (see the last test), so a reading cached in one test would otherwise leak into
// the next.
class PickHintTargetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Tandry::ResetGameIni();
        Tandry::ResetPickHintTarget();
    }
    void TearDown() override
    {
        Tandry::ResetGameIni();
        Tandry::ResetPickHintTarget();
    }

    // Records "r0".."rN" with their counts; the shown ones by index.
    static void Fill(TNotepad& notepad, const std::vector<int>& counts, const std::vector<size_t>& shown)
    {
        // Record i is named "r"+i with counts[i]; only the indices in shown are set shown.
        for (size_t i = 0; i < counts.size(); ++i)
            notepad.AddRecord(L"r" + std::to_wstring(i), counts[i]);
        for (size_t index : shown)
            notepad.SetRecordShown(index, true);
    }
    static std::wstring Text(const TNotepad::TRecord* record) { return record != nullptr ? record->itemText : L"<none>"; }
};

TEST_F(PickHintTargetTest, WithoutRandomTheFirstShownRecordWithACountIsTaken)
{
    Tandry::gGameIni.LoadText("[Game]\nHintNoRandomRecord=1\n");
    struct Case {
        const char* what;
        std::vector<int> counts;
        std::vector<size_t> shown;
        const wchar_t* picked;
    };
    const Case cases[] = {
        {"the first candidate", {2, 1, 3}, {0, 1, 2}, L"r0"},
        {"found records are skipped", {0, 0, 3, 1}, {0, 1, 2, 3}, L"r2"},
        {"records not on display are skipped", {2, 1, 3}, {2}, L"r2"},
        {"nothing shown", {2, 1}, {}, L"<none>"},
        {"everything found", {0, 0}, {0, 1}, L"<none>"},
        {"no records", {}, {}, L"<none>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TNotepad notepad;
        Fill(notepad, c.counts, c.shown);
        // With the setting on, repeated picks must not move.
        for (int repeat = 0; repeat < 3; ++repeat)
            EXPECT_EQ(Text(Tandry::PickHintTarget(notepad)), c.picked);
    }
}

// The classic generator from its formula: state * 214013 + 2531011, bits 16..30.
int ModelRand(uint32_t& state)
{
    // The uint32_t arithmetic wraps mod 2^32, and the mask keeps 15 bits, so results fall in
    // 0..32767.
    state = state * 214013u + 2531011u;
    return static_cast<int>((state >> 16) & 0x7FFFu);
}

TEST_F(PickHintTargetTest, ARandomPickIsTheCandidateAtRandModuloTheirNumber)
{
    TNotepad notepad;
    // Candidates r1, r2, r4 (r0 found, r3 not shown).
    Fill(notepad, {0, 4, 1, 2, 5}, {0, 1, 2, 4});
    const std::wstring candidates[] = {L"r1", L"r2", L"r4"};
    // Includes the largest seed, to check that it wraps the same way in both generators.
    const uint32_t seeds[] = {1, 7, 12345, 0xFFFFFFFFu};
    for (uint32_t seed : seeds) {
        SCOPED_TRACE(seed);
        // The game generator and the model start from the same seed, so each pick must match the
        // model's next draw.
        Tandry::CrtSeed(seed);
        uint32_t state = seed;
        for (int pick = 0; pick < 20; ++pick)
            EXPECT_EQ(Text(Tandry::PickHintTarget(notepad)), candidates[ModelRand(state) % 3]);
    }
}

TEST_F(PickHintTargetTest, TheSettingIsReadOnceUntilReset)
{
    TNotepad notepad;
    Fill(notepad, {1, 1, 1, 1}, {0, 1, 2, 3});
    Tandry::gGameIni.LoadText("[Game]\nHintNoRandomRecord=1\n");
    EXPECT_EQ(Text(Tandry::PickHintTarget(notepad)), L"r0");
    // Only the settings are reset here, not the picker, so the reading of 1 taken above must still
    // hold.
    Tandry::ResetGameIni();
    Tandry::gGameIni.LoadText("[Game]\nHintNoRandomRecord=0\n");
    Tandry::CrtSeed(3);
    for (int pick = 0; pick < 5; ++pick)
        EXPECT_EQ(Text(Tandry::PickHintTarget(notepad)), L"r0") << "the first reading holds";
    // Resetting the picker makes it read 0. The next pick is then random over all four shown
    // records, with count 1 each.
    Tandry::ResetPickHintTarget();
    Tandry::CrtSeed(3);
    uint32_t state = 3;
    EXPECT_EQ(Text(Tandry::PickHintTarget(notepad)), L"r" + std::to_wstring(ModelRand(state) % 4));
}

} // namespace
