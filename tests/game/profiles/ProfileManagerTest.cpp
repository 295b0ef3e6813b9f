/*
 * Tests the profile store returned by GetProfileManager. It keeps each profile as a .prf file in
 * the profiles folder and names the current profile in a UTF-16 settings file. The tests cover how
 * file names are handed out and names are read back, how values fall back to the game.ini
 * defaults, how a bad CRC gives one notice per selection, and how failed writes are reported. Most
 * tests call Restart between steps, so the final write reaches the disk and the next
 * GetProfileManager reads the files afresh. Headless dialogs record each message box, and the
 * SafeWrite test fault forces writes to fail.
 */
#include "game/profiles/ProfileManager.h"

#include "platform/Platform.h"
#include "platform/debug/DebugOutput.h"
#include "platform/fs/SafeWrite.h"
#include "platform/fs/ScratchFolder.h"
#include "platform/headless/HeadlessPlatform.h"
#include "resources/pak/FileUtils.h"
#include "util/StringUtils.h"

#include "tests/game/support/ProfileFolderFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Tandry::GetProfileManager;
using TestSupport::ReadFile;
using TestSupport::WriteFile;
namespace fs = std::filesystem;

// Fixture over the profile folders that adds a restart of the store and a builder for UTF-16
// settings text.
class ProfileStoreTest : public ShellTest::ProfileFolderFixture {
protected:
    // Runs the final write, so that the next GetProfileManager reads the disk again.
    void Restart() { Tandry::ShutdownProfileManager(); }

    // A UTF-16 file: the byte-order mark, then the text.
    static std::string Utf16(const std::string& text)
    {
        std::string bytes = "\xFF\xFE";
        // Each char becomes a low byte followed by a zero high byte, which is little-endian UTF-16
        // only for ASCII text; "Bo" becomes FF FE 42 00 6F 00.
        for (const char c : text) {
            bytes += c;
            bytes += '\0';
        }
        return bytes;
    }
};

TEST_F(ProfileStoreTest, NewProfilesTakeTheFirstFreeFilesAndListInNameOrder)
{
    Tandry::ProfileManager& store = GetProfileManager();
    EXPECT_EQ(store.GetCurrentName(), L"");
    // Files are handed out in creation order, so Bo gets profile0.prf, Al profile1.prf and Di
    // profile2.prf, while the list is sorted by name.
    EXPECT_TRUE(store.CreateProfile(L"Bo"));
    EXPECT_TRUE(store.CreateProfile(L"Al"));
    EXPECT_TRUE(store.CreateProfile(L"Di"));
    // A name already held is refused, and no fourth file appears.
    EXPECT_FALSE(store.CreateProfile(L"Al"));
    store.SelectProfile(L"Bo");
    Restart();
    EXPECT_EQ(TestSupport::NamesIn(Profiles()),
              (std::vector<std::string>{"profile0.prf", "profile1.prf", "profile2.prf"}));
    // The name is stored as hex of its 16-bit units, lower case: "Bo" is 0042 then 006f.
    EXPECT_NE(ReadFile(Profiles() / "profile0.prf").find("Name=0042006f"), std::string::npos);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Al", L"Bo", L"Di"}));
    EXPECT_EQ(GetProfileManager().GetCurrentName(), L"Bo");
}

TEST_F(ProfileStoreTest, FreeFileNamesSkipFilesOnDiskInAnyCase)
{
    WriteFile(Profiles() / "profile0.prf", "");
    WriteFile(Profiles() / "profile2.prf", "");
    // profile0 and profile2 are on disk, so the lowest free number is 1.
    EXPECT_EQ(GetProfileManager().FirstFreeFileName(), "profile1.prf");
    // The comparison ignores case, so this file blocks profile1.prf and 2 is already taken,
    // leaving 3.
    WriteFile(Profiles() / "Profile1.PRF", "");
    EXPECT_EQ(GetProfileManager().FirstFreeFileName(), "profile3.prf");
    // Names held by entries that are not on disk yet count too.
    GetProfileManager().CreateProfile(L"x");
    EXPECT_EQ(GetProfileManager().FirstFreeFileName(), "profile4.prf");
}

TEST_F(ProfileStoreTest, StoredNamesAreFoundFromMainOnwardsAndTheFirstFileKeepsAName)
{
    // The name is read as hex: upper-case digits and a stray character are fine.
    WriteFile(Profiles() / "a.prf", "[Main]\r\nCRC=1\r\n[Other]\r\nname=0041006E006Ex\r\n");
    WriteFile(Profiles() / "b.prf", "[Main]\r\nName=0041006e006e\r\n");
    WriteFile(Profiles() / "c.prf", "[Other]\r\nName=0042\r\n[Main]\r\nX=1\r\n");
    WriteFile(Profiles() / "d.txt", "[Main]\r\nName=0043\r\n");
    // The last key "Name" found wins.
    WriteFile(Profiles() / "e.prf", "[main]\r\nNAME=0044\r\n[x]\r\nName=\r\n");
    // a.prf gives Ann, with the stray x ignored. b.prf repeats Ann, so it is not listed. c.prf has
    // its Name before [Main]. d.txt lacks the .prf ending. In e.prf the later empty Name wins,
    // which gives the empty name.
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"", L"Ann"}));
    // The second file stays on disk, and no new profile gets its name.
    GetProfileManager().CreateProfile(L"New");
    Restart();
    EXPECT_TRUE(fs::exists(Profiles() / "b.prf"));
    EXPECT_EQ(ReadFile(Profiles() / "b.prf"), "[Main]\r\nName=0041006e006e\r\n");
    // None of the files a to e take the profileN pattern, so the new profile gets profile0.prf.
    EXPECT_TRUE(fs::exists(Profiles() / "profile0.prf"));
}

// A key "Name" beyond [Main] is where the next start reads the traveller's
// name from: a file the store writes must read back under the name it was
// written under, or the traveller comes back renamed (and not current).
TEST_F(ProfileStoreTest, AFileReadsBackUnderTheNameItWasSavedUnder)
{
    // A stray key written after the load: here, a level record called "Name".
    UseNewProfile(L"Ann");
    Tandry::ProfileManager& store = GetProfileManager();
    store.SetValue("Levels", "s1", "1,0.000");
    // Under the last-key-wins rule of list reading, this key would rename the file to Bo. The
    // expectations below show the saved file still reads back as Ann, with its level record
    // intact.
    store.SetValue("Levels", "name", Tandry::WideStringToHex(L"Bo"));
    Restart();
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Ann"}));
    EXPECT_EQ(GetProfileManager().GetCurrentName(), L"Ann");
    EXPECT_TRUE(GetProfileManager().LoadCurrentProfile());
    EXPECT_EQ(GetProfileManager().GetString("Levels", "s1"), "1,0.000");
    Restart();

    // A file that holds one already, with a good CRC: listed by it, and a
    // rename lasts.
    Tandry::NarrowIniDocument doc;
    // Two [Main] sections and a [x] section each hold a case variant of Name; the last one, 0043,
    // makes the profile "C".
    const std::string text = "[Main]\r\nName=0041\r\nCRC=0\r\n[Main]\r\nname=0042\r\n[x]\r\nNAME=0043\r\nk=v\r\n";
    Tandry::NarrowIniDocument::LoadBytes(text.data(), text.size(), doc);
    // The CRC is computed with the CRC key's name passed in, then stored, so the load's check
    // passes and no box is shown.
    doc.FindKey("Main", "CRC").SetValue(std::to_string(doc.ComputeCrc16("CRC")));
    TestSupport::WriteFile(Profiles() / "profile0.prf", Tandry::NarrowIniDocument::SaveBytes(doc));
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"C"}));
    Tandry::ProfileManager& again = GetProfileManager();
    again.SelectProfile(L"C");
    ASSERT_TRUE(again.LoadCurrentProfile());
    // The file held Name keys in three sections; the rename must leave it reading back as Dee,
    // with the other data (x/k) kept.
    EXPECT_TRUE(again.RenameProfile(L"C", L"Dee"));
    Restart();
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Dee"}));
    EXPECT_EQ(GetProfileManager().GetCurrentName(), L"Dee");
    EXPECT_TRUE(GetProfileManager().LoadCurrentProfile());
    EXPECT_EQ(GetProfileManager().GetString("x", "k"), "v");
    EXPECT_TRUE(Dialogs().GetBoxes().empty());
}

TEST_F(ProfileStoreTest, ValuesRoundTripAndFallBackToTheGameDefaults)
{
    WriteFile(data.Path() / "res" / "game.ini", "[Game]\r\nStart=menu\r\nCount=7\r\n");
    Tandry::ProfileManager& store = GetProfileManager();
    store.CreateProfile(L"Ann");
    // No profile current: reads see the defaults, writes are dropped.
    EXPECT_EQ(store.GetString("Game", "Start"), "menu");
    store.SetValue("Game", "Start", "lost");
    EXPECT_FALSE(store.HasKey("Game", "Start"));
    store.SelectProfile(L"Ann");
    EXPECT_TRUE(store.LoadCurrentProfile());
    EXPECT_EQ(store.GetString("Game", "Start"), "menu");
    // HasKey looks only at the profile document: the default read above does not copy the value
    // in.
    EXPECT_FALSE(store.HasKey("Game", "Start"));
    EXPECT_EQ(store.GetValue("Game", "Count").GetInt(), 7);
    store.SetValue("Levels", "s1", "1,0.500");
    store.SetValue("Levels", "a0", "x");
    store.SetValue("Levels", "m", "y");
    store.GetValue("Main", "Progress").SetInt(-3);
    EXPECT_EQ(store.GetValue("Main", "Progress").GetInt(), -3);
    // GetFloat reads the leading number of "1,0.500", giving 1.0. Below, GetInt of "x" gives 0.
    EXPECT_EQ(store.GetValue("Levels", "s1").GetFloat(), 1.0f);
    EXPECT_EQ(store.GetValue("Levels", "a0").GetInt(), 0);
    std::vector<std::string> keys{"kept"};
    // Key names are appended after what the vector already holds, in insertion order.
    EXPECT_TRUE(store.GetKeyNames("Levels", keys));
    EXPECT_EQ(keys, (std::vector<std::string>{"kept", "s1", "a0", "m"}));
    // A missing section still returns true and adds nothing, so the size stays 4.
    EXPECT_TRUE(store.GetKeyNames("Nothing", keys));
    EXPECT_EQ(keys.size(), 4u);
    int first = 0;
    float second = 0.0f;
    // The list reader splits "1,0.500" at the comma into the int 1 and the float 0.5.
    Tandry::StringTokenizer list = store.GetListReader("Levels", "s1");
    EXPECT_TRUE(list.NextInt(first));
    EXPECT_TRUE(list.NextFloat(second));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0.5f);
    store.SaveCurrentProfile();
    // The removal happens after the save, so only the final write in Restart can carry it to disk.
    store.RemoveSection("Levels");
    EXPECT_FALSE(store.HasKey("Levels", "s1"));
    Restart();
    // What was saved before the section went is on disk, checked by its CRC.
    Tandry::ProfileManager& again = GetProfileManager();
    EXPECT_EQ(again.GetCurrentName(), L"Ann");
    EXPECT_TRUE(again.LoadCurrentProfile());
    EXPECT_FALSE(again.HasKey("Levels", "s1"));  // the final write saved the removal too
    EXPECT_EQ(again.GetString("Main", "Progress"), "-3");
    EXPECT_TRUE(Dialogs().GetBoxes().empty());
}

TEST_F(ProfileStoreTest, RemoveSectionWithoutALoadedDocumentDoesNothing)
{
    GetProfileManager().CreateProfile(L"Ann");
    Restart();
    // No LoadCurrentProfile runs in the next instance, so there is no document for RemoveSection
    // to change. The final write leaves the file byte for byte the same.
    const std::string before = ReadFile(Profiles() / "profile0.prf");
    GetProfileManager().RemoveSection("Main");
    Restart();
    EXPECT_EQ(ReadFile(Profiles() / "profile0.prf"), before);
}

// A saved profile Ann (file profile0.prf) and Bo (profile1.prf), with
// settings naming Ann, and Ann's CRC then edited by hand.
class DamagedProfileTest : public ProfileStoreTest {
protected:
    // Restart writes both profile files and settings naming Ann. A "1" is then put in front of the
    // stored CRC digits, so CRC=123 would become CRC=1123 and the check fails.
    void SetUp() override
    {
        ProfileStoreTest::SetUp();
        GetProfileManager().CreateProfile(L"Ann");
        GetProfileManager().CreateProfile(L"Bo");
        GetProfileManager().SelectProfile(L"Ann");
        GetProfileManager().SetValue("Main", "Progress", "2");
        Restart();
        std::string text = ReadFile(Profiles() / "profile0.prf");
        const size_t crc = text.find("CRC=");
        ASSERT_NE(crc, std::string::npos);
        text.insert(crc + 4, "1");
        WriteFile(Profiles() / "profile0.prf", text);
        damaged = text;
    }

    // The edited file text, for checking later that the store never overwrote it.
    std::string damaged;
};

TEST_F(DamagedProfileTest, GivesOneNoticePerSelectionAndIsNeverWritten)
{
    WriteFile(data.Path() / "res" / "game.ini", "[Main]\r\nProgress=fallback\r\n");
    Tandry::ProfileManager& store = GetProfileManager();
    EXPECT_EQ(store.GetCurrentName(), L"Ann");
    // The load fails because the stored CRC no longer matches.
    EXPECT_FALSE(store.LoadCurrentProfile());
    // Over repeated calls, reads fall back to game.ini, HasKey and GetKeyNames see no document,
    // and writes are dropped, yet only one box appears.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(store.GetString("Main", "Progress"), "fallback");
        EXPECT_FALSE(store.HasKey("Main", "Progress"));
        store.SetValue("Main", "Progress", "9");
        std::vector<std::string> keys;
        EXPECT_FALSE(store.GetKeyNames("Main", keys));
    }
    // Saving a profile that failed its check writes nothing, and the boxes below show it gives no
    // further notice.
    store.SaveCurrentProfile();
    std::vector<Platform::HeadlessDialogs::BoxRecord> boxes = Dialogs().GetBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    // The box names both the file and, in parentheses, the profile.
    EXPECT_EQ(boxes[0].text, L"Bad CRC: \"profile0.prf\" (Ann)");
    EXPECT_EQ(boxes[0].caption, L"Error!");
    EXPECT_EQ(boxes[0].flags, 0x30u);
    EXPECT_EQ(boxes[0].owner, nullptr);

    store.SelectProfile(L"Bo");
    // Choosing Bo and then Ann again is a new selection, so Ann is checked afresh and gives a
    // second box. The repeated load at 233 adds none.
    EXPECT_TRUE(store.LoadCurrentProfile());
    store.SelectProfile(L"Ann");
    EXPECT_FALSE(store.LoadCurrentProfile());
    EXPECT_FALSE(store.LoadCurrentProfile());
    EXPECT_EQ(Dialogs().GetBoxes().size(), 2u);
    Restart();
    // The final write on Restart leaves the damaged file as it was.
    EXPECT_EQ(ReadFile(Profiles() / "profile0.prf"), damaged);
}

// Putting the current profile back (as a list refresh does) is no new
// choice: the damaged file is not checked again and no second notice shows.
TEST_F(DamagedProfileTest, PuttingTheCurrentProfileBackGivesNoSecondNotice)
{
    Tandry::ProfileManager& store = GetProfileManager();
    EXPECT_FALSE(store.FailedCheck(L"Ann"));
    EXPECT_FALSE(store.LoadCurrentProfile());
    EXPECT_TRUE(store.FailedCheck(L"Ann"));
    EXPECT_FALSE(store.FailedCheck(L"Bo"));
    EXPECT_FALSE(store.FailedCheck(L"Nobody"));
    // Ann is already current, so this selection does not clear the failed check.
    store.SelectProfile(L"Ann");
    EXPECT_FALSE(store.LoadCurrentProfile());
    EXPECT_TRUE(store.FailedCheck(L"Ann"));
    EXPECT_EQ(Dialogs().GetBoxes().size(), 1u);
    store.SelectProfile(L"Bo");
    EXPECT_FALSE(store.FailedCheck(L"Ann")) << "another choice checks it again next time";
}

TEST_F(DamagedProfileTest, RenamingItHoldsForTheRunOnlyAndLeavesTheFile)
{
    Tandry::ProfileManager& store = GetProfileManager();
    store.SelectProfile(L"Bo");
    // Ann is not loaded, and renaming her reads her file, which fails the check and shows the one
    // box.
    EXPECT_TRUE(store.RenameProfile(L"Ann", L"Cy"));
    EXPECT_EQ(Dialogs().GetBoxes().size(), 1u);
    EXPECT_TRUE(store.Exists(L"Cy"));
    Restart();
    // The new name lives only in memory: the file keeps Ann, and the next start lists her again.
    EXPECT_EQ(ReadFile(Profiles() / "profile0.prf"), damaged);
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Ann", L"Bo"}));
}

// A file left empty has lost its player as surely as a damaged one: the
// player is told by the same box when the list is read, and the file stays
// as it is. A file that holds something but no name is no player's.
TEST_F(ProfileStoreTest, AnEmptyFileIsToldAsADamagedOneAndLeftAsItIs)
{
    WriteFile(Profiles() / "profile0.prf", "");
    WriteFile(Profiles() / "profile1.prf", "[Main]\r\nProgress=1\r\n");
    // The empty file is told in a box, without a profile name in parentheses. The file with
    // content but no name is neither listed nor told.
    EXPECT_EQ(Names(), std::vector<std::wstring>{});
    const std::vector<Platform::HeadlessDialogs::BoxRecord> boxes = Dialogs().GetBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Bad CRC: \"profile0.prf\"");
    EXPECT_EQ(boxes[0].caption, L"Error!");
    EXPECT_EQ(boxes[0].flags, 0x30u);
    EXPECT_EQ(boxes[0].owner, nullptr);

    // profile0 and profile1 are taken on disk, so Ann gets another file, and both old files are
    // left untouched.
    UseNewProfile(L"Ann");
    Restart();
    EXPECT_EQ(ReadFile(Profiles() / "profile0.prf"), "");
    EXPECT_EQ(ReadFile(Profiles() / "profile1.prf"), "[Main]\r\nProgress=1\r\n");
    EXPECT_EQ(Names(), std::vector<std::wstring>{L"Ann"});
    EXPECT_EQ(Dialogs().GetBoxes().size(), 2u) << "told again at the next start";
}

TEST_F(ProfileStoreTest, SettingsNameTheCurrentProfileOnlyInQuotes)
{
    GetProfileManager().CreateProfile(L"Ann");
    GetProfileManager().CreateProfile(L"Bo");
    GetProfileManager().SelectProfile(L"Bo");
    Restart();
    // The settings file is UTF-16 with a byte-order mark and holds the current name in double
    // quotes.
    EXPECT_EQ(ReadFile(Settings()), Utf16("[Main]\r\nProfile=\"Bo\""));

    const struct {
        std::string settings;
        std::wstring current;
    } cases[] = {
        {Utf16("[Main]\r\nProfile=\"Bo\""), L"Bo"},
        {Utf16("[Main]\r\nProfile=Bo"), L"Ann"},
        {Utf16("[Main]\r\nProfile=\"\""), L"Ann"},
        {Utf16("[Main]\r\nProfile=\"Cy\""), L"Ann"},
        {Utf16("[main]\r\nprofile=\"Bo\""), L"Bo"},
        // Without a byte-order mark the '[' goes in its place: no [Main].
        {Utf16("[Main]\r\nProfile=\"Bo\"").substr(2), L"Ann"},
        {Utf16("[Main]\r\nProfile=\"Bo\"") + "\x01", L"Bo"},
        {"\xFF\xFE\x01", L"Ann"},
        {"", L"Ann"},
    };
    for (const auto& c : cases) {
        WriteFile(Settings(), c.settings);
        EXPECT_EQ(GetProfileManager().GetCurrentName(), c.current) << testing::PrintToString(c.settings);
        // Restarting makes the next case's settings be read by a new instance.
        Restart();
    }
}

TEST_F(ProfileStoreTest, TheFinalWriteKeepsTheOtherSettings)
{
    GetProfileManager().CreateProfile(L"Ann");
    Restart();
    WriteFile(Settings(), Utf16("; mine\r\n[Video]\r\nWidth=800\r\n[Main]\r\nVolume=3\r\nProfile=x\r\n"));
    // Profile=x names no profile, so the current profile falls back to Ann, and the final write
    // puts back "Ann" in quotes.
    GetProfileManager();
    Restart();
    EXPECT_EQ(ReadFile(Settings()),
              Utf16("; mine\r\n\r\n[Video]\r\nWidth=800\r\n\r\n[Main]\r\nVolume=3\r\nProfile=\"Ann\""));
}

TEST_F(ProfileStoreTest, NoCurrentProfileWritesNoSettings)
{
    GetProfileManager();
    Restart();
    // With no profile current, the final write leaves the settings file uncreated.
    EXPECT_FALSE(fs::exists(Settings()));
}

TEST_F(ProfileStoreTest, DeletingTheCurrentProfileHandsOverToTheNext)
{
    Tandry::ProfileManager& store = GetProfileManager();
    for (const wchar_t* name : {L"A", L"B", L"C"})
        store.CreateProfile(name);
    store.SelectProfile(L"B");
    store.SaveCurrentProfile();
    ASSERT_TRUE(fs::exists(Profiles() / "profile1.prf"));
    // An unknown name is refused without touching any file.
    EXPECT_FALSE(store.DeleteProfile(L"Z"));
    EXPECT_TRUE(store.DeleteProfile(L"B"));
    EXPECT_FALSE(fs::exists(Profiles() / "profile1.prf"));
    // Deleting the current B removes its file and makes C, the next name, current.
    EXPECT_EQ(store.GetCurrentName(), L"C");
    EXPECT_TRUE(store.DeleteProfile(L"A"));  // another one: C stays current
    EXPECT_EQ(store.GetCurrentName(), L"C");
    EXPECT_TRUE(store.DeleteProfile(L"C"));
    // Once no profile is left, nothing is current and nothing can be loaded.
    EXPECT_EQ(store.GetCurrentName(), L"");
    EXPECT_FALSE(store.LoadCurrentProfile());
}

TEST_F(ProfileStoreTest, RenamingTheCurrentProfileKeepsItCurrentWithItsDocument)
{
    Tandry::ProfileManager& store = GetProfileManager();
    store.CreateProfile(L"Ann");
    store.CreateProfile(L"Bo");
    store.SelectProfile(L"Ann");
    store.SetValue("Main", "Progress", "4");
    // Renaming onto an existing name, or from a missing one, is refused.
    EXPECT_FALSE(store.RenameProfile(L"Ann", L"Bo"));
    EXPECT_FALSE(store.RenameProfile(L"Cy", L"Dee"));
    EXPECT_TRUE(store.RenameProfile(L"Ann", L"Zed"));
    EXPECT_EQ(store.GetCurrentName(), L"Zed");
    // The loaded document moves with the rename: its values stay, and its Main/Name now holds the
    // new name in hex.
    EXPECT_EQ(store.GetString("Main", "Progress"), "4");
    EXPECT_EQ(store.GetString("Main", "Name"), Tandry::WideStringToHex(L"Zed"));
    Restart();
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Bo", L"Zed"}));
    EXPECT_EQ(GetProfileManager().GetCurrentName(), L"Zed");
}

TEST_F(ProfileStoreTest, AProfileRenamedWhileUnloadedKeepsItsNewName)
{
    GetProfileManager().CreateProfile(L"Ann");
    GetProfileManager().CreateProfile(L"Bo");
    Restart();
    Tandry::ProfileManager& store = GetProfileManager();
    store.SelectProfile(L"Bo");
    // Ann's file is not loaded; the rename still lasts past the restart, and her valid CRC gives
    // no box.
    EXPECT_TRUE(store.RenameProfile(L"Ann", L"Cy"));
    Restart();
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"Bo", L"Cy"}));
    EXPECT_TRUE(Dialogs().GetBoxes().empty());
}

TEST_F(ProfileStoreTest, NamesBeyondSixteenBitsAndEmptyNamesRoundTrip)
{
    const std::wstring smile{wchar_t(0xD83D), wchar_t(0xDE00)};
    GetProfileManager().CreateProfile(smile);
    GetProfileManager().CreateProfile(L"");
    Restart();
    // The empty name sorts first; the name of two 16-bit units comes back whole.
    EXPECT_EQ(Names(), (std::vector<std::wstring>{L"", smile}));
}

TEST_F(ProfileStoreTest, AFailedSaveLeavesTheOldFileAndTriesAgainLater)
{
    Tandry::ProfileManager& store = GetProfileManager();
    store.CreateProfile(L"Ann");
    store.SelectProfile(L"Ann");
    store.SaveCurrentProfile();
    const std::string before = ReadFile(Profiles() / "profile0.prf");
    std::vector<std::string> lines;
    Platform::SetDebugSink([&lines](const std::string& text) { lines.push_back(text); });
    // With the write fault set, the save fails and logs one debug line naming the file.
    Platform::SafeWrite::SetFaultForTests(Platform::SafeWrite::Fault::Write);
    store.SetValue("Main", "Progress", "1");
    store.SaveCurrentProfile();
    Platform::SafeWrite::SetFaultForTests(Platform::SafeWrite::Fault::None);
    Platform::SetDebugSink({});
    EXPECT_EQ(ReadFile(Profiles() / "profile0.prf"), before);
    // Only the old file is in the folder, so the failed save left no other file behind.
    EXPECT_EQ(TestSupport::NamesIn(Profiles()), (std::vector<std::string>{"profile0.prf"}));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("profile0.prf"), std::string::npos);
    // Without the fault the next save writes the pending change.
    store.SaveCurrentProfile();
    EXPECT_NE(ReadFile(Profiles() / "profile0.prf").find("Progress=1"), std::string::npos);
}

TEST_F(ProfileStoreTest, ASaveIfChangedWritesOnlyADocumentUnlikeTheOneItLastWrote)
{
    Tandry::ProfileManager& store = GetProfileManager();
    // No profile is current, so there is nothing to save.
    EXPECT_FALSE(store.SaveCurrentProfileIfChanged()) << "no profile";
    UseNewProfile(L"Ann");
    const std::filesystem::path file = Profiles() / "profile0.prf";
    EXPECT_TRUE(store.SaveCurrentProfileIfChanged()) << "never written";
    ASSERT_TRUE(std::filesystem::exists(file));
    // Compared with what the store wrote, not with the disk: a file gone is
    // not written again until the document changes.
    std::filesystem::remove(file);
    // The document equals the one last written, so the removed file is not written again.
    EXPECT_FALSE(store.SaveCurrentProfileIfChanged());
    EXPECT_FALSE(std::filesystem::exists(file));
    store.SetValue("Main", "Progress", "1");
    EXPECT_TRUE(store.SaveCurrentProfileIfChanged());
    Tandry::NarrowIniDocument saved = SavedProfile();
    EXPECT_EQ(ValueOf(saved, "Main", "Progress"), "1");
    // A failed write is no write: the next call tries again.
    store.SetValue("Main", "Progress", "2");
    Platform::SetDebugSink([](const std::string&) {});
    Platform::SafeWrite::SetFaultForTests(Platform::SafeWrite::Fault::Write);
    // The failed write is not recorded as written, so the unchanged document counts as new on the
    // next call.
    EXPECT_FALSE(store.SaveCurrentProfileIfChanged());
    Platform::SafeWrite::SetFaultForTests(Platform::SafeWrite::Fault::None);
    Platform::SetDebugSink({});
    EXPECT_TRUE(store.SaveCurrentProfileIfChanged());
    // The plain save writes whatever it last wrote.
    std::filesystem::remove(file);
    // SaveCurrentProfile writes even when nothing changed, so the removed file comes back.
    store.SaveCurrentProfile();
    EXPECT_TRUE(std::filesystem::exists(file));
}

TEST_F(ProfileStoreTest, CrcValuesOutOfRangeAreRefused)
{
    // A CRC far beyond the int range must not wrap onto a matching value.
    GetProfileManager().CreateProfile(L"Ann");
    GetProfileManager().SelectProfile(L"Ann");
    Restart();
    std::string text = ReadFile(Profiles() / "profile0.prf");
    const size_t crc = text.find("CRC=") + 4;
    const std::string value = text.substr(crc, text.find_first_not_of("0123456789", crc) - crc);
    // Adding 2^32 keeps the value equal modulo 2^32: CRC=1234 becomes CRC=4294968530, which a
    // 32-bit parse would turn back into 1234.
    text.replace(crc, value.size(), std::to_string(4294967296LL + std::stoll(value)));
    WriteFile(Profiles() / "profile0.prf", text);
    // The value is out of range, so the check fails with a box rather than matching.
    EXPECT_FALSE(GetProfileManager().LoadCurrentProfile());
    EXPECT_EQ(Dialogs().GetBoxes().size(), 1u);
}

// The store's writes as runs of failures: the first failed write of a run is
// to be told and the later ones not, until a write lands; every failed save
// of the current profile reaches the save-trouble call, the write of all
// (whose callers tell the player themselves) does not, and a save that has
// nothing to write changes nothing.
int gStoreTroubleCalls = 0;

// Each row gives the write to run, whether to change the document first, and whether to fail it.
// It then gives the expected WritesFailing, the expected untold trouble, and the running count of
// save-trouble calls.
TEST_F(ProfileStoreTest, FailedWritesAreToldOncePerRunOfFailures)
{
    Tandry::ProfileManager& store = GetProfileManager();
    UseNewProfile(L"Ann");
    gStoreTroubleCalls = 0;
    Tandry::SetProfileSaveTroubleCall([] { ++gStoreTroubleCalls; });
    // The custom deleter clears the trouble call and debug sink when the test leaves scope, even
    // after a failed ASSERT. The pointer is only there to be non-null, since unique_ptr calls no
    // deleter on null.
    const std::unique_ptr<void, void (*)(void*)> reset(&store, [](void*) {
        Tandry::SetProfileSaveTroubleCall(nullptr);
        Platform::SetDebugSink({});
    });
    Platform::SetDebugSink([](const std::string&) {});

    enum class Write { Save, SaveIfChanged, All };
    const struct {
        const char* what;
        Write write;
        bool change;
        bool fail;
        bool failing;
        bool toTell;
        int calls;
    } steps[] = {
        {"a save fails", Write::Save, false, true, true, true, 1},
        {"another save fails", Write::Save, false, true, true, false, 2},
        {"a changed save fails", Write::SaveIfChanged, true, true, true, false, 3},
        {"the write of all fails", Write::All, false, true, true, false, 3},
        {"a save lands", Write::Save, false, false, false, false, 3},
        {"nothing changed to save", Write::SaveIfChanged, false, true, false, false, 3},
        {"the write of all fails anew", Write::All, false, true, true, true, 3},
        {"a save fails", Write::Save, false, true, true, false, 4},
        {"the write of all lands", Write::All, false, false, false, false, 4},
        {"a changed save fails anew", Write::SaveIfChanged, true, true, true, true, 5},
        {"it lands once the folder takes it", Write::SaveIfChanged, false, false, false, false, 5},
    };
    int changes = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        // Each change gives SaveIfChanged a document different from the one last written.
        if (step.change)
            store.SetValue("Main", "Progress", std::to_string(++changes));
        // The fault is set only around the write and cleared right after it, so the checks and the
        // next row's SetValue run without it.
        Platform::SafeWrite::SetFaultForTests(step.fail ? Platform::SafeWrite::Fault::Write
                                                        : Platform::SafeWrite::Fault::None);
        switch (step.write) {
        case Write::Save:
            store.SaveCurrentProfile();
            break;
        case Write::SaveIfChanged:
            store.SaveCurrentProfileIfChanged();
            break;
        case Write::All:
            store.WriteAll();
            break;
        }
        Platform::SafeWrite::SetFaultForTests(Platform::SafeWrite::Fault::None);
        EXPECT_EQ(store.WritesFailing(), step.failing);
        EXPECT_EQ(store.TakeUntoldWriteTrouble(), step.toTell);
        // Taking the trouble clears it, so a second take in the same step finds nothing.
        EXPECT_FALSE(store.TakeUntoldWriteTrouble()) << "asked twice";
        EXPECT_EQ(gStoreTroubleCalls, step.calls);
    }
    // The last row's save lands with the second change, so the file holds Progress=2.
    EXPECT_NE(ReadFile(Profiles() / "profile0.prf").find("Progress=" + std::to_string(changes)), std::string::npos);
}

} // namespace
