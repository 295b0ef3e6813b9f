// Which book a diary record's pages are counted in: the scenes of the
// cluster "boat" read the old book, every other cluster the new one. The
// fixture's language table gives record 1 three pages in the old book and
// one in the new; a scene "wreck" of cluster "boat" is added to the sample.
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/PlayerInfo.h"
#include "game/quest/scene/QstScene.h"
#include "resources/ini/LangTable.h"
#include "tests/game/support/SampleSceneFixture.h"

#include <string>

namespace {

class QstSceneDiaryBookTest : public ShellTest::SampleSceneFixture {
protected:
    void SetUp() override
    {
        SampleSceneFixture::SetUp();
        // The pack's copy of the settings comes before a loose one.
        std::string text = TestSupport::ReadFile(folder.Path() / "res" / "game.ini");
        const size_t at = text.find("[Clusters]\n");
        ASSERT_NE(at, std::string::npos);
        text.insert(at + 11, "boat=wreck\n");
        Tandry::gGameIni.Clear();
        Tandry::gGameIni.LoadText(text);
        TestSupport::WriteFile(folder.Path() / "data" / "scenes" / "wreck.xml",
                               "<Scene ambient_sounds=\"moor\"><Field name=\"main\" mask=\"main/\"/></Scene>");
        Tandry::WideIniDocument& table = Tandry::GetLangTable();
        const auto oldBook = table.FindOrAddSection(L"book_old");
        for (const wchar_t* key : {L"rec01", L"rec01_1", L"rec01_2"})
            table.FindOrAddKey(oldBook, key).SetValue(L"A page of the old book");
        ASSERT_TRUE(table.HasKey(L"book_new", L"rec01"));
        ASSERT_FALSE(table.HasKey(L"book_new", L"rec01_1"));
    }
};

TEST_F(QstSceneDiaryBookTest, TheBoatsScenesCountTheirPagesInTheOldBook)
{
    struct BookCase {
        const char* scene;
        const char* cluster;
        int pages;
    };
    const BookCase cases[] = {
        {"wreck", "boat", 3},
        {"lamphouse", "moor", 1},
    };
    Tandry::PlayerInfo& player = Tandry::GetGameControllerCommon().GetPlayerInfo();
    for (const BookCase& c : cases) {
        SCOPED_TRACE(c.scene);
        Controller().SetCurrentName(c.scene);
        Tandry::QstScene* scene = Controller().GetCurrent();
        ASSERT_EQ(scene->GetClusterName(), c.cluster);
        scene->AddBookRecord("1");
        ASSERT_EQ(player.notebooks[c.cluster].records.size(), 1u);
        EXPECT_EQ(player.notebooks[c.cluster].records[0].pages, c.pages);
    }
    EXPECT_TRUE(Boxes().empty());
}

} // namespace
