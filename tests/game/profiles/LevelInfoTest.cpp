/*
 * Checks how a level record moves between a LevelInfo and the current profile. SaveToProfile puts
 * it under [Levels], keyed by its name, as a done flag and a value with three decimals, and
 * LoadFromProfile reads that text back. Parse reads the same fields from a comma token stream.
 * SaveCurrentProfile has to run before SavedProfile can see what was stored.
 */
#include "game/profiles/LevelInfo.h"

#include "tests/game/support/ProfileFolderFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Tandry::LevelInfo;

class LevelInfoTest : public ShellTest::ProfileFolderFixture {};

TEST_F(LevelInfoTest, RecordIsStoredUnderLevelsWithItsName)
{
    UseNewProfile(L"Ann");
    LevelInfo won("s1");
    won.done = true;
    won.SaveToProfile();
    LevelInfo carried("s2");
    carried.value = 0.25f;
    carried.SaveToProfile();
    // The store is written to disk here, so SavedProfile reads the file that both records went
    // into.
    Tandry::GetProfileManager().SaveCurrentProfile();
    Tandry::NarrowIniDocument saved = SavedProfile();
    EXPECT_EQ(ValueOf(saved, "Levels", "s1"), "1,0.000");
    EXPECT_EQ(ValueOf(saved, "Levels", "s2"), "0,0.250");

    LevelInfo read("s2");
    // Set to true first, so the check below shows LoadFromProfile overwrites done with the stored
    // 0 rather than keeping it.
    read.done = true;
    read.LoadFromProfile();
    EXPECT_FALSE(read.done);
    EXPECT_EQ(read.value, 0.25f);
    EXPECT_EQ(read.Serialize(), "0,0.250") << "the value is carried unchanged";
}

TEST_F(LevelInfoTest, ParseReadsWhatItCanAndLeavesTheRest)
{
    struct Case {
        const char* text;
        bool done;
        float value;
    };
    // Every record starts as done with value 9.
    for (const Case& c : {Case{"1,0.5", true, 0.5f}, Case{"0,2", false, 2.0f}, Case{"2,1", false, 1.0f},
                          Case{"x,0.5", true, 0.5f}, Case{"1", true, 9.0f}, Case{"", true, 9.0f},
                          Case{"0,y,3", false, 9.0f}, Case{" 1 , 0.125 ,extra", true, 0.125f},
                          Case{"99999999999,1e60", false, 3.4028235e38f}}) {
        LevelInfo info("s");
        // Done true and value 9 mark a field Parse left alone: "x,0.5" keeps done but takes 0.5.
        // The last case reads 1e60 as the largest float and the int-overflowing flag as not done.
        info.done = true;
        info.value = 9.0f;
        Tandry::StringTokenizer tokens(c.text, ',');
        info.Parse(tokens);
        EXPECT_EQ(info.done, c.done) << c.text;
        EXPECT_EQ(info.value, c.value) << c.text;
    }
}

TEST_F(LevelInfoTest, MissingRecordIsNotDone)
{
    UseNewProfile(L"Ann");
    // A name never saved loads as not done with value 0.
    LevelInfo info("never");
    info.LoadFromProfile();
    EXPECT_FALSE(info.done);
    EXPECT_EQ(info.value, 0.0f);
}

} // namespace
