// Choosing the items to find: the records of the panel, the hog item first,
// the least-found items next, drawn by the seeded generator, and the element
// list that results.
#include "game/hog/TPaintElement.h"
#include "game/hog/TPicture.h"
#include "resources/ini/GameIni.h"
#include "resources/pak/FileUtils.h"
#include "tests/game/hog/ClassicRand.h"
#include "tests/game/hog/HogPictureFixture.h"
#include "util/RandomGenerator.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Tandry::TPaintElement;
using Tandry::TPicture;
using Record = std::pair<std::wstring, int>;

using HogTest::ClassicRand;

// Copies the notepad records into (text, count) pairs so whole lists compare in one EXPECT_EQ.
std::vector<Record> RecordsOf(TPicture& picture)
{
    std::vector<Record> records;
    for (const auto& record : picture.GetNotepad().GetRecords())
        records.emplace_back(record.itemText, record.count);
    return records;
}

class TPictureItemsTest : public HogTest::HogPictureFixture {
protected:
    // A picture "box" with a findable "trash/<key>" per entry, whose pic.ini
    // line is the entry's value; depth = its place in the list, from 1.
    std::unique_ptr<TPicture> Box(const std::vector<std::pair<std::string, std::string>>& findables,
                                  const std::string& hogItem = "")
    {
        // "bg" is a scenery layer with depth 0 and no pic.ini line, so it never becomes a
        // findable.
        std::string layers = "[box]\nbg = 0 0 0 0 0 255 0\n";
        std::string pic = "[box]\n";
        // Depth counts down: the first entry gets the entry count, the last gets 1. For example,
        // four findables get 4, 3, 2, 1.
        int depth = static_cast<int>(findables.size());
        for (const auto& [key, line] : findables) {
            layers += "trash/" + key + " = 0 0 0 0 0 255 " + std::to_string(depth--) + "\n";
            pic += "trash/" + key + " = " + line + "\n";
        }
        std::filesystem::create_directories(PictureFolder("box"));
        TestSupport::WriteFile(PictureFolder("box") / "layers.ini", layers);
        TestSupport::WriteFile(PictureFolder("box") / "pic.ini", pic);
        // The hog item must be set before BuildItemList. An empty string means none.
        auto picture = std::make_unique<TPicture>("box", nullptr);
        picture->SetHogItem(hogItem);
        return picture;
    }
    // Keys "t0", "t1", ... get texts "T0", "T1", ....
    static void Texts(int count)
    {
        for (int i = 0; i < count; ++i)
            SetItemText("t" + std::to_string(i), L"T" + std::to_wstring(i));
    }
    // Element "e<i>" carries key "t<i>", so each text has exactly one element.
    static std::vector<std::pair<std::string, std::string>> OnePerText(int count)
    {
        std::vector<std::pair<std::string, std::string>> findables;
        for (int i = 0; i < count; ++i)
            findables.emplace_back("e" + std::to_string(i), "t" + std::to_string(i));
        return findables;
    }
    // Searches the owned findables rather than the element list, so it finds an element whether or
    // not it is listed.
    static TPaintElement* Named(TPicture& picture, const std::string& name)
    {
        for (const auto& element : picture.GetFindables())
            if (element->name == name)
                return element.get();
        return nullptr;
    }
};

TEST_F(TPictureItemsTest, TheHogItemComesFirstAndElementsOfOneTextShareARecord)
{
    SetItemText("coin", L"Coin");
    SetItemText("key", L"Key");
    SetItemText("cup", L"Cup");
    // Depths: c1 4, k1 3, c2 2, u 1. Two elements carry "coin", which is also the hog item.
    auto picture = Box({{"c1", "coin"}, {"k1", "key"}, {"c2", "coin"}, {"u", "cup"}}, "coin");
    Tandry::CrtSeed(3);
    picture->BuildItemList();
    const auto records = RecordsOf(*picture);
    ASSERT_EQ(records.size(), 3u);
    // One record for both coin elements, counted 2, placed first because coin is the hog item.
    EXPECT_EQ(records[0], Record(L"Coin", 2));
    // In the order of the findables, which is by depth.
    EXPECT_EQ(picture->GetItemsToFind()[0], Named(*picture, "trash/c2"));
    EXPECT_EQ(picture->GetItemsToFind()[1], Named(*picture, "trash/c1"));
    EXPECT_EQ(Named(*picture, "trash/c2")->itemText, L"Coin");
    // The two coin elements plus key and cup make four elements to find.
    EXPECT_EQ(picture->GetItemsToFind().size(), 4u);
}

TEST_F(TPictureItemsTest, ItemsInHogLimitsTheRecordsAndFewerTextsGiveOneRecordEach)
{
    Texts(20);
    Tandry::gGameIni.LoadText("[Game]\r\nItemsInHog=15\r\n");
    // 20 texts are cut to the 15 of ItemsInHog, with or without a hog item. With 3 texts, all 3
    // are taken.
    for (const auto& [texts, hog, expected] : {std::tuple{20, "t7", size_t{15}}, {20, "", size_t{15}},
                                               {3, "", size_t{3}}, {3, "t1", size_t{3}}}) {
        SCOPED_TRACE(testing::Message() << texts << " " << hog);
        auto picture = Box(OnePerText(texts), hog);
        // The count is read from the loaded [Game] section.
        picture->SetItemsToFindCount(Tandry::ItemsInHog());
        picture->BuildItemList();
        EXPECT_EQ(picture->GetNotepad().GetRecords().size(), expected);
        // hog is a C string, so this tests for a non-empty one. hog + 1 skips the "t", turning
        // "t7" into L"T7".
        if (*hog != '\0') {
            EXPECT_EQ(picture->GetNotepad().GetRecords().front().itemText, L"T" + Tandry::WidenString(hog + 1));
        }
        for (const auto& record : picture->GetNotepad().GetRecords())
            EXPECT_EQ(record.count, 1);
    }
}

TEST_F(TPictureItemsTest, ItemsFoundLeastOftenAreAskedForFirst)
{
    Texts(4);
    // Found counts per text are stored under the picture's section, keyed by the text in hex: T1
    // once, T2 three times.
    for (const auto& [text, count] : {std::pair{L"T1", "1"}, {L"T2", "3"}})
        Store().SetValue("ispy_box_used", Tandry::WideStringToHex(text), count);
    // T0 has an explicit 0 and T3 no entry at all. Both are expected for every seed, so a missing
    // entry ranks with a zero count.
    Store().SetValue("ispy_box_used", Tandry::WideStringToHex(L"T0"), "0");
    for (const uint32_t seed : {1u, 2u, 3u, 99u}) {
        auto picture = Box(OnePerText(4));
        picture->SetItemsToFindCount(2);
        Tandry::CrtSeed(seed);
        picture->BuildItemList();
        std::vector<std::wstring> texts;
        for (const auto& record : picture->GetNotepad().GetRecords())
            texts.push_back(record.itemText);
        // Which of the two comes first depends on the seed, so only the set is compared.
        std::sort(texts.begin(), texts.end());
        EXPECT_EQ(texts, (std::vector<std::wstring>{L"T0", L"T3"})) << seed;
    }
}

TEST_F(TPictureItemsTest, TheDrawnRecordsFollowTheSeededGenerator)
{
    Texts(6);
    for (const uint32_t seed : {1u, 17u, 12345u}) {
        SCOPED_TRACE(seed);
        auto picture = Box(OnePerText(6));
        picture->SetItemsToFindCount(4);
        // The model: every text has count 0 and its group is in text order;
        // each turn takes rand % size and removes it.
        std::vector<std::wstring> group = {L"T0", L"T1", L"T2", L"T3", L"T4", L"T5"};
        std::vector<Record> expected;
        // A copy of the seeded generator, reproducing the draws that CrtSeed fixes for
        // BuildItemList.
        ClassicRand model(seed);
        for (int i = 0; i < 4; ++i) {
            // With six texts left, a draw of 40 gives 40 % 6 = 4, which is "T4". Erasing it
            // shrinks the next modulus to 5, so no text is drawn twice.
            const size_t index = static_cast<size_t>(model.Next()) % group.size();
            expected.emplace_back(group[index], 1);
            group.erase(group.begin() + static_cast<std::ptrdiff_t>(index));
        }
        // Seeding right before the build keeps its draws aligned with the model's.
        Tandry::CrtSeed(seed);
        picture->BuildItemList();
        EXPECT_EQ(RecordsOf(*picture), expected);
    }
}

TEST_F(TPictureItemsTest, NamesMissingFromTheLanguageTableShareOneText)
{
    SetItemText("key", L"Key");
    auto picture = Box({{"a", "nothing"}, {"b", "key"}, {"c", "absent"}});
    picture->BuildItemList();
    auto records = RecordsOf(*picture);
    std::sort(records.begin(), records.end());
    EXPECT_EQ(records, (std::vector<Record>{{L"???", 2}, {L"Key", 1}}));
}

TEST_F(TPictureItemsTest, AnElementCarryingTheHogItemCountsOnlyInItsRecord)
{
    SetItemText("key", L"Key");
    SetItemText("coin", L"Coin");
    for (const uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        // "key/coin" gives the element "both" two item keys, and "key" is the hog item.
        auto picture = Box({{"both", "key/coin"}, {"coin", "coin"}, {"key", "key"}}, "key");
        Tandry::CrtSeed(seed);
        picture->BuildItemList();
        // "both" and "key" add up to one Key record counted 2, and no Coin record appears for any
        // seed.
        EXPECT_EQ(RecordsOf(*picture), (std::vector<Record>{{L"Key", 2}}));
        EXPECT_EQ(Named(*picture, "trash/both")->itemText, L"Key");
        // Every element of the list is there once.
        std::vector<TPaintElement*> listed = picture->GetElements();
        std::sort(listed.begin(), listed.end());
        EXPECT_EQ(std::adjacent_find(listed.begin(), listed.end()), listed.end());
        // Finding both key elements wins the picture.
        EXPECT_FALSE(picture->GetNotepad().CountDown(L"Key"));
        EXPECT_TRUE(picture->GetNotepad().CountDown(L"Key"));
        EXPECT_TRUE(picture->CheckComplete());
    }
}

TEST_F(TPictureItemsTest, TheElementListHoldsSceneryChosenAndUnaskedElementsAndOneHiddenExtra)
{
    Texts(5);
    Tandry::gGameIni.LoadText("[Game]\r\nNotepadLines=3\r\n");
    auto picture = Box(OnePerText(5));
    picture->SetItemsToFindCount(3);
    // Frames moved on before the choice go back to the first one.
    for (const auto& element : picture->GetFindables())
        element->current = nullptr;
    // The same picture is rebuilt with three seeds, so each build must start from scratch.
    for (int round = 0; round < 3; ++round) {
        Tandry::CrtSeed(static_cast<uint32_t>(round + 1));
        picture->BuildItemList();
        const auto& elements = picture->GetElements();
        // The scenery layer, the five findables, and one hidden extra element.
        ASSERT_EQ(elements.size(), 1u + 5u + 1u);
        EXPECT_EQ(std::count_if(elements.begin(), elements.end(), [](const TPaintElement* e) { return e->hidden; }),
                  1);
        EXPECT_TRUE(std::is_sorted(elements.begin(), elements.end(),
                                   [](const TPaintElement* a, const TPaintElement* b) { return a->depth < b->depth; }));
        // Shown: the first two records (NotepadLines 3); their elements alone are active.
        const auto& records = picture->GetNotepad().GetRecords();
        ASSERT_EQ(records.size(), 3u);
        std::vector<std::wstring> shown;
        for (const auto& record : records)
            if (record.shown)
                shown.push_back(record.itemText);
        EXPECT_EQ(shown.size(), 2u);
        for (const TPaintElement* element : elements) {
            // The scenery has no item text, so it counts as unwanted and must be inactive like
            // every element whose record is not shown.
            const bool wanted = std::find(shown.begin(), shown.end(), element->itemText) != shown.end() &&
                                !element->itemText.empty();
            EXPECT_EQ(element->inactive, !wanted) << element->name;
            if (!element->frames.empty()) {
                // Each element with frames has its current sprite reset to the first frame.
                EXPECT_EQ(element->current, element->frames[0].sprite.get()) << element->name;
            }
        }
        EXPECT_FALSE(picture->IsComplete());
    }
}

TEST_F(TPictureItemsTest, AddChosenItemAddsOnceInDepthOrder)
{
    Texts(4);
    auto picture = Box(OnePerText(4));
    picture->BuildItemList();
    // Depths: e0 4, e1 3, e2 2, e3 1.
    for (const char* name : {"trash/e1", "trash/e3", "trash/e0", "trash/e1", "trash/e2"})
        picture->AddChosenItem(Named(*picture, name));
    std::vector<std::string> chosen;
    for (const TPaintElement* element : picture->GetChosenItems())
        chosen.push_back(element->name);
    // The repeated e1 is kept once, and the list is in ascending depth: e3 1, e2 2, e1 3, e0 4.
    EXPECT_EQ(chosen, (std::vector<std::string>{"trash/e3", "trash/e2", "trash/e1", "trash/e0"}));
    picture->BuildItemList();
    // A fresh build empties the chosen list.
    EXPECT_TRUE(picture->GetChosenItems().empty());
}

} // namespace
