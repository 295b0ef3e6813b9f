/*
 * Checks that ReadImageAliases fills the shared pak interface's alias table from the [common]
 * section of data/common.ini, so that opening an aliased name yields the bytes of the file it
 * points to. Names are matched without regard to case or separator and are stored in upper case
 * with backslashes. A later equal name replaces an earlier one, and a missing file leaves the
 * table as it was.
 */
#include "game/app/ReadImageAliases.h"

#include "app/AppTestSupport.h"
#include "platform/fs/ScratchFolder.h"
#include "resources/pak/PakFile.h"
#include "resources/pak/PakInterface.h"
#include "tests/resources/pak/PakReadAndClose.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ReadImageAliasesTest : public AppTest::AppFixture {
protected:
    void Write(const std::string& path, const std::string& bytes)
    {
        // Parent folders are made first so nested paths such as data/x/a.png can be written.
        std::filesystem::create_directories(std::filesystem::path(ProgramFolder() + "/" + path).parent_path());
        TestSupport::WriteFile(ProgramFolder() + "/" + path, bytes);
    }
    // The bytes the file layer gives for name; "<none>" when it cannot open it.
    static std::string Read(const std::string& name)
    {
        return TestSupport::ReadAndClose(Tandry::PakOpen(name, "rb"));
    }
};

TEST_F(ReadImageAliasesTest, AnAliasedNameOpensTheKeptPicture)
{
    Write("data/x/a.png", "kept picture");
    Write("data/common.ini", "[common]\ndata\\x\\b.png=data\\x\\a.png\n");

    Tandry::ReadImageAliases();

    EXPECT_EQ(Read("data/x/b.png"), "kept picture");
    EXPECT_EQ(Read("DATA\\X\\B.PNG"), "kept picture");
}

TEST_F(ReadImageAliasesTest, NamesInAnyCaseAndSeparatorMatch)
{
    Write("data/x/a.png", "kept picture");
    // Section case, a doubled slash and spaces around the equals sign must all still match.
    Write("data/common.ini", "[Common]\nData/X//B.Png = DATA/x/A.PNG\n");

    Tandry::ReadImageAliases();

    EXPECT_EQ(Tandry::GetSharedPakInterface()->LookupAlias("data\\x\\b.png"), "DATA\\X\\A.PNG");
    EXPECT_EQ(Read("data/x/b.png"), "kept picture");
}

TEST_F(ReadImageAliasesTest, ALaterEqualNameWins)
{
    Write("data/common.ini", "[common]\ndata\\b.png=data\\first.png\nDATA/B.PNG=data\\second.png\n");

    Tandry::ReadImageAliases();

    // The second line's value replaces the first's, because both keys reduce to DATA\B.PNG.
    EXPECT_EQ(Tandry::GetSharedPakInterface()->LookupAlias("data/b.png"), "DATA\\SECOND.PNG");
}

TEST_F(ReadImageAliasesTest, WithoutTheFileTheTableIsUnchanged)
{
    auto& aliases = Tandry::GetSharedPakInterface()->Aliases();
    // Seeded by hand, so the test can show that an absent common.ini neither clears nor adds
    // entries.
    aliases["DATA\\OLD.PNG"] = "DATA\\KEPT.PNG";

    Tandry::ReadImageAliases();

    ASSERT_EQ(aliases.size(), 1u);
    EXPECT_EQ(aliases["DATA\\OLD.PNG"], "DATA\\KEPT.PNG");
    EXPECT_EQ(Read("data/x/b.png"), "<none>");
}

} // namespace
