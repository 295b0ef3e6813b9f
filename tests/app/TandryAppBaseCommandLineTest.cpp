/*
 * Checks how the application turns its command line into settings. The program name is cut off
 * first. The rest is split into name and value pairs, numbers are read from the front of a value,
 * and each pair then sets a field on the application. The numbered demo options work in the user
 * data folder set by the fixture: recording prunes older numbered files and picks the next number,
 * and playback counts back from the highest number found. Demos writes empty demo files and Exists
 * checks them, both through the same backslash-spelled folder.
 */
#include "app/TandryAppBase.h"

#include "AppTestSupport.h"
#include "app/CommandLineSplitter.h"
#include "app/FindHighestDemoNumber.h"
#include "app/LeadingInt.h"
#include "app/UserDataDir.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/FindData.h"
#include "util/StringUtils.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>

namespace {

using namespace AppTest;

TEST(CommandLineOptionsText, ProgramNameIsSkipped)
{
    struct Case {
        const char* line;
        const char* options;
    };
    // The case "\"prog\"-x -y" shows that text glued to a closing quote goes with the program
    // name. An unclosed quote swallows the whole line.
    const Case cases[] = {
        {"\"C:\\Program Files\\Moorglen\\game.exe\" -play", "-play"},
        {"\"/opt/moorglen/moorglen\"", ""},
        {"\"/opt/moorglen/moorglen\" ", ""},
        {"\"never closed -play", ""},
        {"game.exe", ""},
        {"game.exe -a -b", "-a -b"},
        {"\"prog\"-x -y", "-y"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tandry::CommandLineOptionsText(c.line), c.options) << c.line;
}

using Options = std::vector<std::pair<std::string, std::string>>;

Options Split(const std::string& text)
{
    Options handed;
    // The callback collects each pair in the order it is handed, so the tests also check order.
    Tandry::SplitCommandLineOptions(text, [&](const std::string& name, const std::string& value) {
        handed.emplace_back(name, value);
    });
    return handed;
}

TEST(SplitCommandLine, OptionsAsTheRulesCutThem)
{
    struct Case {
        const char* text;
        Options handed;
    };
    // A line that begins with '=' hands nothing, not even the later -play. In "a=b=c" the second
    // '=' is dropped, giving the value "bc". Quotes group spaces into one name or value, and an
    // unclosed quote runs to the end. Only spaces separate, so a tab stays inside a name. An empty
    // quoted name is never handed. A closing quote ends a value, so in -n="x"y the y starts a new
    // option.
    const Case cases[] = {
        {"-demofile=\"my demo.dmo\" -play", {{"-demofile", "my demo.dmo"}, {"-play", ""}}},
        {"=x -play", {}},
        {"", {}},
        {"=", {}},
        {"-record", {{"-record", ""}}},
        {"-x=1 -y", {{"-x", "1"}, {"-y", ""}}},
        {"a=b=c", {{"a", "bc"}}},
        {"\"-a b\" -c", {{"-a b", ""}, {"-c", ""}}},
        {"-a \"b c", {{"-a", ""}, {"b c", ""}}},
        {"  -a   -b  ", {{"-a", ""}, {"-b", ""}}},
        {"-a\t-b", {{"-a\t-b", ""}}},
        {"\"\"", {}},
        {"-n=\"x\"y", {{"-n", "x"}, {"y", ""}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Split(c.text), c.handed) << c.text;
}

TEST(SplitCommandLine, AnyBytesAndNeverAnEmptyName)
{
    // The string is built with an explicit length of 13 so that its embedded NUL bytes are kept.
    // The test only asks that no handed name is empty.
    const std::string text("\0=\x01\"\xff \"=\"\" =\0", 13);
    for (const auto& [name, value] : Split(text))
        EXPECT_FALSE(name.empty());
}

TEST(LeadingInt, SignAndLeadingDigitsHeldAtTheIntRange)
{
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // A leading blank, a leading letter or a lone sign gives no value. Trailing text is ignored.
    // Values past the int range are clamped, so "2147483648" reads as INT_MAX and
    // "-99999999999999999999" reads as INT_MIN.
    const Case cases[] = {
        {"3", 3},
        {"-12abc", -12},
        {"+7", 7},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"x3", std::nullopt},
        {" 3", std::nullopt},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"99999999999999999999", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-99999999999999999999", INT_MIN},
        {"007", 7},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tandry::ReadLeadingInt(c.text), c.value) << c.text;
}

class AppCommandLine : public AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        // The qualified call reaches the HeadlessFolders version of the app data folder directly.
        // Both folders are made here because the tests below write demo files into them.
        const std::string appData = *mPlatform->Folders().HeadlessFolders::GetAppDataFolder();
        Platform::MakeFolder(appData + "/Hollowmere");
        Platform::MakeFolder(DataFolder());
        // Spelled as start-up spells it.
        mData = appData + "\\Hollowmere\\Moorglen";
        // The trailing backslash matters: each expected demo name is this folder text followed
        // directly by the file name.
        Tandry::SetUserDataDir(Tandry::WidenString(mData + "\\"));
    }

    void Demos(std::initializer_list<const char*> names)
    {
        for (const char* name : names) {
            // Each demo is an empty file, since only its name counts for the numbering.
            FILE* file = Platform::OpenFile(mData + "\\" + name, "w");
            ASSERT_NE(file, nullptr);
            std::fclose(file);
        }
    }

    bool Exists(const std::string& name)
    {
        return Platform::GetFileAttributes(mData + "\\" + name) != Platform::kInvalidFileAttributes;
    }

    std::string mData;
};

TEST_F(AppCommandLine, ReadCommandLineHandsTheOptionsOnce)
{
    mPlatform->Process().SetArguments({"-changedir=/srv/x", "-screensaver"});
    TestApp app;
    app.ReadCommandLine();
    EXPECT_TRUE(app.mCommandLineParsed);
    EXPECT_EQ(app.mChangeDir, "/srv/x");
    EXPECT_TRUE(app.mScreensaverMode);
    // Two options on the line give exactly two log entries starting with "option", so each option
    // is handed once.
    EXPECT_EQ(LogEntriesStartingWith("option").size(), 2u);
}

TEST_F(AppCommandLine, ALineWithoutOptionsStillCountsAsRead)
{
    TestApp app;
    app.ReadCommandLine();
    EXPECT_TRUE(app.mCommandLineParsed);
    EXPECT_TRUE(LogEntriesStartingWith("option").empty());
}

TEST_F(AppCommandLine, OptionsChangeTheirFields)
{
    TestApp app;
    // -play and -record clear each other, and a value given to -play is ignored.
    app.SplitCommandLine("-play");
    EXPECT_TRUE(app.mPlayingDemo);
    app.SplitCommandLine("-record");
    EXPECT_TRUE(app.mRecordingDemo);
    EXPECT_FALSE(app.mPlayingDemo);
    app.SplitCommandLine("-play=ignored");
    EXPECT_TRUE(app.mPlayingDemo);
    EXPECT_FALSE(app.mRecordingDemo);
    // -crash must not end the process; the exit code is checked as still unset at the end.
    app.SplitCommandLine("-crash");
    app.SplitCommandLine("-demofile=run.dmo");
    // A relative demo file name is joined to the data folder. One starting with '/' or a drive
    // letter is kept as given. Setting the file does not change the playing flag.
    EXPECT_EQ(app.mDemoFileName, mData + "\\run.dmo");
    app.SplitCommandLine("-demofile=/srv/run.dmo");
    EXPECT_EQ(app.mDemoFileName, "/srv/run.dmo");
    app.SplitCommandLine("-demofile=D:\\run.dmo");
    EXPECT_EQ(app.mDemoFileName, "D:\\run.dmo");
    EXPECT_TRUE(app.mPlayingDemo);
    EXPECT_EQ(mPlatform->Process().GetExitCode(), std::nullopt);
}

TEST_F(AppCommandLine, NamesAreComparedExactly)
{
    TestApp app;
    // Option names are case sensitive. "-Play" is unknown, so a fatal box names it and the process
    // exits with code 0 without setting playing.
    EXPECT_EQ(ExitCodeOf([&] { app.SplitCommandLine("-Play"); }), 0);
    const auto boxes = mPlatform->Dialogs().GetBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Invalid command line parameter: -Play");
    EXPECT_EQ(boxes[0].caption, L"FATAL ERROR");
    EXPECT_FALSE(app.mPlayingDemo);
}

TEST_F(AppCommandLine, NumberedRecordingPrunesAndRecordsInTheDataFolder)
{
    Demos({"tandryapp1.dmo", "tandryapp2.dmo", "tandryapp7.dmo"});
    TestApp app;
    // Pruning goes by count. With a keep of 3 and files 1, 2 and 7, only the lowest, 1, is
    // deleted, leaving two plus the new one. The new name is the highest, 7, plus one.
    app.SplitCommandLine("-recnum=3");
    EXPECT_FALSE(Exists("tandryapp1.dmo"));
    EXPECT_TRUE(Exists("tandryapp2.dmo"));
    EXPECT_TRUE(Exists("tandryapp7.dmo"));
    EXPECT_EQ(app.mDemoFileName, mData + "\\tandryapp8.dmo");
    EXPECT_TRUE(app.mRecordingDemo);
    EXPECT_FALSE(app.mPlayingDemo);
}

TEST_F(AppCommandLine, NumberedPlaybackCountsBackFromTheNewestThere)
{
    Demos({"tandryapp4.dmo", "tandryapp5.dmo"});
    TestApp app;
    // Playback N picks the highest minus N plus one: with files 4 and 5 and N = 2, that is 5 - 2 +
    // 1 = 4. The bare option picks the newest, 5.
    app.SplitCommandLine("-playnum=2");
    EXPECT_EQ(app.mDemoFileName, mData + "\\tandryapp4.dmo");
    EXPECT_TRUE(app.mPlayingDemo);
    app.SplitCommandLine("-playnum");
    EXPECT_EQ(app.mDemoFileName, mData + "\\tandryapp5.dmo");
}

TEST_F(AppCommandLine, WhatARecordingMakesPlaybackFinds)
{
    Demos({"tandryapp3.dmo"});
    TestApp recorder;
    recorder.SplitCommandLine("-recnum");
    // SplitCommandLine only chooses the name and writes no file, so the test makes tandryapp4.dmo
    // itself before playback looks for it.
    Demos({"tandryapp4.dmo"});
    ASSERT_EQ(recorder.mDemoFileName, mData + "\\tandryapp4.dmo");
    TestApp player;
    player.SplitCommandLine("-playnum=1");
    EXPECT_EQ(player.mDemoFileName, recorder.mDemoFileName);
}

TEST_F(AppCommandLine, KeepCountDefaultsToFive)
{
    struct Case {
        const char* option;
        int files;
        bool firstDeleted;
        const char* recordsTo;
    };
    // A bare or negative count keeps five, so five files lose the first and the recording goes to
    // 6. Zero deletes nothing from four files. A count too large for int keeps all five. An
    // unreadable count, in an empty folder, records to 1.
    const Case cases[] = {
        {"-recnum", 5, true, "tandryapp6.dmo"},
        {"-recnum=0", 4, false, "tandryapp5.dmo"},
        {"-recnum=-3", 5, true, "tandryapp6.dmo"},
        {"-recnum=99999999999", 5, false, "tandryapp6.dmo"},
        {"-recnum=x", 0, false, "tandryapp1.dmo"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        // Files from the previous case are removed first, so each case starts from exactly its own
        // number of files.
        for (int i = 1; i <= 6; ++i)
            Platform::RemoveFile(mData + "\\tandryapp" + std::to_string(i) + ".dmo");
        for (int i = 1; i <= c.files; ++i)
            Demos({("tandryapp" + std::to_string(i) + ".dmo").c_str()});
        TestApp app;
        app.SplitCommandLine(c.option);
        EXPECT_EQ(Exists("tandryapp1.dmo"), c.files >= 1 && !c.firstDeleted);
        EXPECT_EQ(app.mDemoFileName, mData + "\\" + c.recordsTo);
    }
}

TEST_F(AppCommandLine, HugeNumbersInNamesAndValuesDoNotOverflow)
{
    Demos({"tandryapp2147483647.dmo"});
    TestApp app;
    app.SplitCommandLine("-recnum=5");
    // The number after INT_MAX is written as 2147483648, so the numbering does not wrap.
    // Playnum=2147483647 then gives 2147483647 - 2147483647 + 1 = 1, and the most negative count
    // picks the newest.
    EXPECT_EQ(app.mDemoFileName, mData + "\\tandryapp2147483648.dmo");
    app.SplitCommandLine("-playnum=-2147483648");
    EXPECT_EQ(app.mDemoFileName, mData + "\\tandryapp2147483647.dmo");
    app.SplitCommandLine("-playnum=2147483647");
    EXPECT_EQ(app.mDemoFileName, mData + "\\tandryapp1.dmo");
}

TEST_F(AppCommandLine, WithoutADataFolderNumberedDemosLiveInTheCurrentFolder)
{
    // With no data folder set, numbered names get no folder prefix and land in the current folder.
    Tandry::ResetUserDataDir();
    FILE* file = Platform::OpenFile("tandryapp9.dmo", "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    TestApp app;
    app.SplitCommandLine("-recnum");
    EXPECT_EQ(app.mDemoFileName, "tandryapp10.dmo");
}

TEST_F(AppCommandLine, OnlyNumberedNamesCount)
{
    // Only lowercase names with a readable number and the .dmo extension count, so the highest is
    // 3. "tandryapp-2.dmo" reads as -2, and the second call, with 2 and true, prunes it. A missing
    // folder gives 0.
    Demos({"tandryapp3.dmo", "TANDRYAPP9.DMO", "tandryappx.dmo", "tandryapp-2.dmo", "other5.dmo", "tandryapp12.txt"});
    EXPECT_EQ(Tandry::FindHighestDemoNumber(mData + "\\", "tandryapp", 5, false), 3);
    EXPECT_EQ(Tandry::FindHighestDemoNumber(mData + "\\", "tandryapp", 2, true), 3);
    EXPECT_FALSE(Exists("tandryapp-2.dmo"));
    EXPECT_TRUE(Exists("tandryapp3.dmo"));
    EXPECT_EQ(Tandry::FindHighestDemoNumber(mData + "\\missing\\", "tandryapp", 1, true), 0);
}

} // namespace
