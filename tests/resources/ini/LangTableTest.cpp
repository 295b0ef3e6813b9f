#include "resources/ini/LangTable.h"

#include "resources/ini/IniDocumentDump.h"
#include "resources/pak/PakTestSupport.h"

#include "platform/fs/SafeWrite.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using Platform::SafeWrite;
using Tandry::GetLangString;
using Tandry::GetLangTable;
using Tandry::WideIniDocument;
using TestSupport::NamesIn;
using TestSupport::ReadFile;
using TestSupport::WriteFile;

std::string Fixture(const std::string& name)
{
    return ReadFile(std::string(BuildPaths::TestData()) + "/ini/" + name);
}

class LangTableTest : public TestSupport::PakLayerTest {
protected:
    // Reset before the test, so the first GetLangTable reads the file this test writes.
    LangTableTest() { Tandry::ResetLangTableForTests(); }
    ~LangTableTest() override
    {
        Tandry::ResetLangTableForTests();
        SafeWrite::SetFaultForTests(SafeWrite::Fault::None);
    }
};

TEST_F(LangTableTest, MissingKeyIsAddedToItsSectionAndTheFileRewritten)
{
    const std::string fixture = Fixture("lang.ini");
    WriteFile("res/lang.ini", fixture);

    // The section name "interface" finds [Interface] regardless of case.
    EXPECT_EQ(GetLangString("Title", GetLangTable(), L"interface"), L"Moorglen");
    EXPECT_EQ(ReadFile("res/lang.ini"), fixture) << "a key that exists writes nothing";

    EXPECT_EQ(GetLangString("Missing", GetLangTable(), L"Interface"), L"???");
    // The rest unchanged; the new key last in [Interface].
    std::string expected = fixture;
    // Without the byte order mark, these bytes can be found in the middle of the file. The new
    // line goes after the last key of [Interface], before the blank line.
    const std::string before = IniTest::Utf16Bytes(L"\r\n\r\n[Credits]", false);
    expected.insert(expected.find(before), IniTest::Utf16Bytes(L"\r\nMissing=???", false));
    EXPECT_EQ(ReadFile("res/lang.ini"), expected);

    // Found in the table now: no second write.
    WriteFile("res/lang.ini", "sentinel");
    EXPECT_EQ(GetLangString("Missing", GetLangTable(), L"Interface"), L"???");
    // An empty key returns an empty string and writes nothing.
    EXPECT_EQ(GetLangString("", GetLangTable(), L"Interface"), L"");
    EXPECT_EQ(ReadFile("res/lang.ini"), "sentinel");
}

TEST_F(LangTableTest, MissingSectionIsAddedAtTheEnd)
{
    WriteFile("res/lang.ini", Fixture("lang.ini"));
    EXPECT_EQ(GetLangString("Intro", GetLangTable(), L"Movie"), L"???");
    WideIniDocument reread;
    ASSERT_TRUE(WideIniDocument::LoadUtf16("res/lang.ini", reread));
    EXPECT_EQ(IniTest::Dump(reread).back(), L"kIntro=???");
    // The new section follows every existing one, with its key inside it.
    EXPECT_EQ(IniTest::Dump(reread).end()[-2], L"[Movie]");
}

TEST_F(LangTableTest, EscapedSlashesSurviveTheRewrite)
{
    WriteFile("res/lang.ini", Fixture("lang_url.ini"));
    EXPECT_EQ(GetLangString("Missing", GetLangTable(), L"Interface"), L"???");
    Tandry::ReloadLangTable(GetLangTable());
    // The rewrite must escape the slashes, or "//" would read back as a comment and cut the value.
    EXPECT_EQ(GetLangString("Url", GetLangTable(), L"Interface"), L"http://host");
    EXPECT_EQ(GetLangString("Title", GetLangTable(), L"Interface"), L"Moorglen");
}

TEST_F(LangTableTest, KeyIsReadAsWindows1252AndCutAt1024Characters)
{
    WriteFile("res/lang.ini", IniTest::Utf16Bytes(L"[Shop]\r\nPrice\u20AC=ten"));
    // The narrow key is decoded as Windows-1252, where byte 0x80 is the euro sign U+20AC.
    EXPECT_EQ(GetLangString("Price\x80", GetLangTable(), L"Shop"), L"ten");

    const std::string longKey(1030, 'a');
    EXPECT_EQ(GetLangString(longKey, GetLangTable(), L"Shop"), L"???");
    EXPECT_TRUE(GetLangTable().HasKey(L"Shop", std::wstring(1024, L'a')));
    EXPECT_EQ(GetLangString(longKey.substr(0, 1024), GetLangTable(), L"Shop"), L"???");
}

TEST_F(LangTableTest, TableLoadsOnFirstUseAndAgainAfterAReset)
{
    WriteFile("res/lang.ini", IniTest::Utf16Bytes(L"[A]\r\nk=one"));
    EXPECT_EQ(GetLangString("k", GetLangTable(), L"A"), L"one");
    WriteFile("res/lang.ini", IniTest::Utf16Bytes(L"[A]\r\nk=two"));
    // The table was already loaded, so the changed file is not read.
    EXPECT_EQ(GetLangString("k", GetLangTable(), L"A"), L"one");
    Tandry::ResetLangTableForTests();
    EXPECT_EQ(GetLangString("k", GetLangTable(), L"A"), L"two");
}

TEST_F(LangTableTest, FailedRewriteKeepsTheOldFile)
{
    const std::string fixture = Fixture("lang.ini");
    WriteFile("res/lang.ini", fixture);
    // With the rename failing, the old file must stay as it was and no temporary file may remain
    // in "res".
    SafeWrite::SetFaultForTests(SafeWrite::Fault::Rename);
    EXPECT_EQ(GetLangString("Missing", GetLangTable(), L"Interface"), L"???");
    SafeWrite::SetFaultForTests(SafeWrite::Fault::None);
    EXPECT_EQ(ReadFile("res/lang.ini"), fixture);
    EXPECT_EQ(NamesIn("res"), std::vector<std::string>{"lang.ini"});

    // Without the file and its folder the text is still "???".
    std::filesystem::remove_all("res");
    Tandry::ResetLangTableForTests();
    EXPECT_EQ(GetLangString("Missing", GetLangTable(), L"Interface"), L"???");
    // A missing folder is not created by the failed rewrite.
    EXPECT_FALSE(std::filesystem::exists("res"));
}

} // namespace
