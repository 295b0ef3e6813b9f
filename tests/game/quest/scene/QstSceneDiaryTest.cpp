// A diary record added by a scene over the notebook a profile stored: the
// new record's spread comes from the page counts of the records before it,
// whatever counts the profile holds, and the record is appended once.
#include "game/profiles/GameControllerCommon.h"
#include "game/profiles/PlayerInfo.h"
#include "game/profiles/ProfileManager.h"
#include "game/quest/guide/QstBook.h"
#include "game/quest/scene/QstScene.h"
#include "resources/ini/LangTable.h"
#include "tests/game/support/SampleSceneFixture.h"

#include <climits>
#include <string>

namespace {

class QstSceneDiaryTest : public ShellTest::SampleSceneFixture {};

TEST_F(QstSceneDiaryTest, ARecordAddedOverAnyStoredPageCountsLandsOnASpreadOfTheBook)
{
    struct Case {
        const char* stored;
        // The spread the record "7" (one page) is stored with.
        int spread;
    };
    const Case cases[] = {
        {"0,0,a,2147483647,b,1", 1000},
        {"0,0,a,2147483647,b,2147483647", 2000},
        // A record holds a page whatever count was stored.
        {"0,0,a,-5,b,1", 2},
        {"0,0,a,-2147483648,b,-2147483648,c,3", 4},
        {"6,0,a,1,b,2", 2},
    };
    Controller().SetCurrentName("millrace");
    Tandry::QstScene* scene = Controller().GetCurrent();
    ASSERT_EQ(scene->GetClusterName(), "glen");
    Tandry::ProfileManager& store = Tandry::GetProfileManager();
    Tandry::PlayerInfo& player = Tandry::GetGameControllerCommon().GetPlayerInfo();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store.SetValue("Main", "Notebook", "glen");
        store.SetValue("Notebook", "glen", c.stored);
        player.Load();
        const size_t before = player.notebooks["glen"].records.size();
        scene->AddBookRecord("7");
        const Tandry::NotebookEntry& glen = player.notebooks["glen"];
        ASSERT_EQ(glen.records.size(), before + 1);
        EXPECT_EQ(glen.records.back().name, "7");
        EXPECT_EQ(glen.records.back().pages, 1);
        EXPECT_EQ(glen.spread, c.spread);
        EXPECT_TRUE(glen.newRecord);
    }
}

TEST_F(QstSceneDiaryTest, TheDiaryOpensOnTheNewRecordWhateverPageCountsTheProfileLacks)
{
    // Four of the sample's one-page records before the new one: its first
    // page is the fifth, on the third spread.
    const char* const stored[] = {
        "0,0,1,0,3,1,4,1,5,1",
        "0,0,3,1,4,1,5,1,1",
        "0,0,1,x,3,1,4,1,5,1",
        "0,0,1,-3,3,1,4,1,5,1",
    };
    Controller().SetCurrentName("millrace");
    Tandry::QstScene* scene = Controller().GetCurrent();
    Tandry::ProfileManager& store = Tandry::GetProfileManager();
    Tandry::PlayerInfo& player = Tandry::GetGameControllerCommon().GetPlayerInfo();
    const std::wstring head = Tandry::GetLangString("head07", Tandry::GetLangTable(), L"book_new");
    for (const char* text : stored) {
        SCOPED_TRACE(text);
        store.SetValue("Main", "Notebook", "glen");
        store.SetValue("Notebook", "glen", text);
        player.Load();
        scene->AddBookRecord("7");
        Tandry::QstBook book("glen", nullptr);
        ASSERT_EQ(book.pages.size(), 5u);
        EXPECT_EQ(book.spread, 4);
        EXPECT_EQ(book.pages[4].head, head);
    }
}

TEST_F(QstSceneDiaryTest, PageCountsHeldInMemoryAddUpWithoutOverflow)
{
    Controller().SetCurrentName("millrace");
    Tandry::NotebookEntry& glen = Tandry::GetGameControllerCommon().GetPlayerInfo().notebooks["glen"];
    glen.records = {{"a", INT_MAX}, {"b", INT_MAX}};
    Controller().GetCurrent()->AddBookRecord("7");
    EXPECT_EQ(glen.spread, INT_MAX - 1);
    glen.records = {{"a", INT_MIN}, {"b", INT_MIN}};
    Controller().GetCurrent()->AddBookRecord("7");
    EXPECT_EQ(glen.spread, 0);
}

} // namespace
