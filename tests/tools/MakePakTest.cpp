/*
 * Tests the makepak tool in two ways: by launching the built program through the shell in a chosen
 * folder and capturing its exit code and both output streams, and by calling RunMakePak in process
 * with string streams. The resulting packs are checked by parsing the name table directly and by
 * mounting the pack through the shared pak interface and reading each file back. In-process tests
 * enter a scratch folder so that relative paths such as out.pak resolve inside it. The shared
 * interface is process-wide, so it is reset around each use to keep one test's pack out of the
 * next.
 */
#include "tools/makepak/MakePak.h"

#include "platform/fs/ScratchFolder.h"
#include "resources/pak/PakFile.h"
#include "resources/pak/PakInterface.h"
#include "resources/pak/PakTable.h"
#include "resources/pak/PakWriter.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <filesystem>
#include <sstream>

namespace {

using TestSupport::NamesIn;
using TestSupport::ReadFile;
using TestSupport::ScratchFolder;
using TestSupport::WriteFile;
using Tandry::GetSharedPakInterface;
using Tandry::PakClose;
using Tandry::PakFileHandle;
using Tandry::PakInterface;
using Tandry::PakOpen;
using Tandry::PakRead;
using Tandry::PakReadWholeFile;
using Tandry::PakTable;
using Tandry::PakTableEntry;
using Tandry::PakTableStatus;
using Tandry::ParsePakTable;
namespace fs = std::filesystem;

// Tests run the program from this folder, so every name in the pack starts with the Data folder
// given on the command line.
const std::string kFixture = std::string(BuildPaths::TestData()) + "/files/tool";

// code is the exit status, or -1 when the program did not exit normally (see RunProgram).
struct Outcome {
    int code;
    std::string out;
    std::string err;
};

// Runs the built program in folder, as a user would from a shell.
Outcome RunProgram(const std::string& folder, const std::string& arguments, const ScratchFolder& scratch)
{
    const std::string out = scratch / "stdout.txt";
    const std::string err = scratch / "stderr.txt";
    // The folder, the program and the capture files are single-quoted so spaces survive the shell;
    // arguments is pasted in unquoted, so callers quote their own paths, as the tests do with the
    // output path.
    const std::string command = "cd '" + folder + "' && '" + BuildPaths::MakePak() + "' " + arguments + " >'" + out
        + "' 2>'" + err + "'";
    const int status = std::system(command.c_str());
    // A run ended by a signal gives -1, so a crash can never pass as exit code 0.
    Outcome run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
    // The capture files are removed so that NamesIn checks on the scratch folder see only what the
    // program wrote.
    fs::remove(out);
    fs::remove(err);
    return run;
}

// Paths in args resolve against the current directory, so callers must first enter a scratch
// folder.
Outcome RunInProcess(const std::vector<std::string>& args)
{
    std::ostringstream out;
    std::ostringstream err;
    const int code = Tandry::RunMakePak(args, out, err);
    return {code, out.str(), err.str()};
}

// Reads the stored names straight from the pack bytes, without mounting it, in the order the table
// keeps them; a bad status fails the test but the entries found are still returned.
std::vector<std::string> TableNames(const std::string& packPath)
{
    const std::string bytes = ReadFile(packPath);
    const PakTable table = ParsePakTable(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    EXPECT_EQ(table.status, PakTableStatus::Ok);
    std::vector<std::string> names;
    for (const PakTableEntry& entry : table.entries)
        names.push_back(entry.name);
    return names;
}

// Every file below folder/Data can be read back from the pack with its bytes.
void ExpectPackHoldsFixture(const std::string& packPath)
{
    PakInterface* pak = GetSharedPakInterface();
    // Drops any packs an earlier test added, so lookups below can only hit this pack.
    pak->Reset();
    ASSERT_TRUE(pak->AddPakFile(packPath));
    size_t files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kFixture + "/Data")) {
        if (!entry.is_regular_file())
            continue;
        ++files;
        // The lookup name is mixed-case and slash-separated (Data/Sub/b.png), while the table
        // stores DATA\SUB\B.PNG, so this also checks that lookups ignore case and separator style.
        const std::string relative = fs::relative(entry.path(), kFixture).string();
        PakFileHandle* file = PakOpen(relative);
        ASSERT_NE(file, nullptr) << relative;
        EXPECT_NE(file->record, nullptr) << relative;
        // One byte of room beyond the file size: a record holding extra bytes would return size+1
        // and fail the comparison instead of being cut silently.
        std::string bytes(static_cast<size_t>(entry.file_size()) + 1, '\0');
        bytes.resize(PakRead(bytes.data(), 1, bytes.size(), file));
        PakClose(file);
        EXPECT_EQ(bytes, ReadFile(entry.path())) << relative;
    }
    EXPECT_EQ(files, 5u);
    // The interface holds one record more than the five files read here; the exact total is
    // pinned.
    EXPECT_EQ(pak->Records().size(), files + 1);
    pak->Reset();
}

// Upper-cased, backslash-separated and sorted within the folder; for example SOUNDS comes before
// SUB because O sorts before U.
const std::vector<std::string> kFixtureNames = {"DATA\\A.TXT", "DATA\\GUI\\MAIN\\BACK.JPG",
    "DATA\\GUI\\MAIN\\LAYERS.INI", "DATA\\SOUNDS\\CLICK.WAV", "DATA\\SUB\\B.PNG"};

TEST(MakePakProgram, WithoutArgumentsPrintsItsUsage)
{
    ScratchFolder scratch;
    const Outcome run = RunProgram(scratch.Path().string(), "", scratch);
    EXPECT_NE(run.code, 0);
    EXPECT_NE(run.err.find("usage: makepak <output file> <folder>..."), std::string::npos) << run.err;
    EXPECT_EQ(NamesIn(scratch.Path()), std::vector<std::string>{});
}

TEST(MakePakProgram, PacksAFixtureFolderThatTheFileLayerReadsBack)
{
    ScratchFolder scratch;
    const std::string output = scratch / "fixture.pak";
    const Outcome run = RunProgram(kFixture, "'" + output + "' Data", scratch);
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(TableNames(output), kFixtureNames);
    ExpectPackHoldsFixture(output);
}

TEST(MakePakProgram, BuildTimePackIsWhatTheProgramWrites)
{
    ScratchFolder scratch;
    const std::string output = scratch / "fixture.pak";
    ASSERT_EQ(RunProgram(kFixture, "'" + output + "' Data", scratch).code, 0);
    // The pack made at build time must match this run byte for byte, so the tool's output has to
    // be the same on every run.
    EXPECT_EQ(ReadFile(BuildPaths::FixturePack()), ReadFile(output));
    ExpectPackHoldsFixture(BuildPaths::FixturePack());
}

TEST(MakePak, BadArgumentsPrintTheUsageAndTouchNothing)
{
    // Enter makes the scratch folder the working directory, so Data and out.pak below live inside
    // it.
    ScratchFolder scratch(ScratchFolder::Enter);
    WriteFile("Data/a.txt", "a");
    WriteFile("out.pak", "previous");
    // Covers no arguments, a missing folder, absolute paths with either separator, parent steps at
    // the start or in the middle, a leading ./, an empty name and option-like arguments in either
    // place; each must give exit code 2 and leave out.pak holding "previous".
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"out.pak"},
        {"out.pak", "/absolute"},
        {"out.pak", "\\absolute"},
        {"out.pak", "../Data"},
        {"out.pak", "Data/../Data"},
        {"out.pak", "./Data"},
        {"out.pak", ""},
        {"-v", "Data"},
        {"out.pak", "Data", "--level=9"},
    };
    for (const auto& args : cases) {
        const Outcome run = RunInProcess(args);
        EXPECT_EQ(run.code, 2) << testing::PrintToString(args);
        EXPECT_NE(run.err.find("usage: makepak"), std::string::npos) << run.err;
        EXPECT_EQ(ReadFile("out.pak"), "previous");
    }
}

TEST(MakePak, FoldersArePackedInArgumentOrderUnderTheNamesGiven)
{
    ScratchFolder scratch(ScratchFolder::Enter);
    WriteFile("Sub/Data/x.txt", "x");
    WriteFile("Res/b.ini", "b");
    WriteFile("Res/a.ini", "a");
    // The C++ literal is sub\\data// while the disk folder is Sub/Data, so the tool must match
    // folder case loosely and collapse doubled and trailing separators; the stored prefix is
    // SUB\DATA.
    const Outcome run = RunInProcess({"out.pak", "sub\\\\data//", "RES"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("3 files"), std::string::npos) << run.out;
    // Folders keep argument order (SUB before RES), while files are sorted within a folder (A.INI
    // before B.INI, although b.ini was written first).
    EXPECT_EQ(TableNames("out.pak"), (std::vector<std::string>{"SUB\\DATA\\X.TXT", "RES\\A.INI", "RES\\B.INI"}));
    PakInterface* pak = GetSharedPakInterface();
    ASSERT_TRUE(pak->AddPakFile("out.pak"));
    // A lower-case, slash-separated name finds RES\B.INI; EXPECT_STREQ relies on the returned text
    // being zero-terminated.
    std::unique_ptr<char[]> text(PakReadWholeFile("res/b.ini"));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text.get(), "b");
    pak->Reset();
}

TEST(MakePak, AFileThatCannotBeReadInFullLeavesNoOutput)
{
    ScratchFolder scratch(ScratchFolder::Enter);
    // Runs once with no earlier pack and once with a stale one; both must end with no out.pak at
    // all.
    for (const bool oldOutput : {false, true}) {
        SCOPED_TRACE(oldOutput ? "replacing a pack" : "new pack");
        WriteFile("Data/a.txt", "a");
        WriteFile("Data/Sub/b.png", "bbbbb");
        if (oldOutput)
            WriteFile("out.pak", "stale pack");
        Tandry::SetPakWriteHookForTests([] { WriteFile("Data/Sub/b.png", "bb"); });
        const Outcome run = RunInProcess({"out.pak", "Data"});
        Tandry::SetPakWriteHookForTests({});
        EXPECT_EQ(run.code, 1);
        EXPECT_NE(run.err.find("cannot read Data/Sub/b.png in full"), std::string::npos) << run.err;
        // Only Data is left: no pack, no stale pack and no partly written file.
        EXPECT_EQ(NamesIn("."), std::vector<std::string>{"Data"});
    }
}

TEST(MakePak, LongNamesAndMissingFoldersAreErrors)
{
    ScratchFolder scratch(ScratchFolder::Enter);
    WriteFile("Data/" + std::string(251, 'n'), "one byte too long with DATA\\");
    WriteFile("Other/ok.txt", "ok");
    WriteFile("out.pak", "stale pack");

    Outcome run = RunInProcess({"out.pak", "Other", "Data"});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("name longer than 255 bytes: Data/nnn"), std::string::npos) << run.err;
    // The error is in the second folder, after Other was packed without trouble, yet the stale
    // pack is gone as well.
    EXPECT_FALSE(fs::exists("out.pak"));

    run = RunInProcess({"out.pak", "Other", "Missing"});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("no folder Missing"), std::string::npos) << run.err;
    // A regular file given where a folder is expected is reported just like a missing folder.
    run = RunInProcess({"out.pak", "Other/ok.txt"});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("no folder Other/ok.txt"), std::string::npos) << run.err;
    run = RunInProcess({"no/such/folder/out.pak", "Other"});
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("cannot create no/such/folder/out.pak"), std::string::npos) << run.err;
    // None of the failing runs leaves an output file behind.
    EXPECT_EQ(NamesIn("."), (std::vector<std::string>{"Data", "Other"}));
}

} // namespace
