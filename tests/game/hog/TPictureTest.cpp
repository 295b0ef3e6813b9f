// A picture's saved state in the profile: erasing it removes its own section
// and no other, and a saved element list gives back every findable whatever
// its name holds.
#include "game/hog/TPaintElement.h"
#include "game/hog/TPicture.h"
#include "resources/ini/IniSection.h"
#include "resources/pak/FileUtils.h"
#include "util/RandomGenerator.h"
#include "util/StringUtils.h"

#include "tests/game/hog/HogPictureFixture.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

class TPictureTest : public HogTest::HogPictureFixture {};

TEST_F(TPictureTest, EraseSavedStateRemovesOnlyTheLevelAndPictureSection)
{
    for (const char* section : {"lvl", "lvl_attic", "lvl_attic2", "lvl2_attic", "attic"})
        Store().SetValue(section, "CurrList", "x");
    Tandry::TPicture picture("attic", nullptr);
    picture.EraseSavedState("lvl");
    for (const char* section : {"lvl", "lvl_attic2", "lvl2_attic", "attic"})
        EXPECT_TRUE(Store().HasKey(section, "CurrList")) << section;
    EXPECT_FALSE(Store().HasKey("lvl_attic", "CurrList"));
    // Erasing again, or a section that never existed, changes nothing.
    picture.EraseSavedState("lvl");
    picture.EraseSavedState("other");
    std::vector<std::string> keys;
    EXPECT_TRUE(Store().GetKeyNames("lvl2_attic", keys));
    EXPECT_EQ(keys, std::vector<std::string>{"CurrList"});
}

// The listed findables with their texts and inactive flags, in list order.
std::vector<std::tuple<std::string, std::wstring, bool>> ListedFindables(const Tandry::TPicture& picture)
{
    std::vector<std::tuple<std::string, std::wstring, bool>> listed;
    for (const Tandry::TPaintElement* element : picture.GetElements())
        if (element->name.starts_with("trash/"))
            listed.emplace_back(element->name, element->itemText, element->inactive);
    return listed;
}

std::vector<std::pair<std::wstring, int>> Records(Tandry::TPicture& picture)
{
    std::vector<std::pair<std::wstring, int>> records;
    for (const Tandry::TNotepad::TRecord& record : picture.GetNotepad().GetRecords())
        records.emplace_back(record.itemText, record.count);
    return records;
}

TEST_F(TPictureTest, EveryFindableComesBackFromTheSavedStateWhateverItsName)
{
    // Element names as layers.ini keys give them (the key up to its "/"
    // after "trash/"); an asked one carries an item and gets a record, the
    // others stay as clutter without a text.
    const struct {
        std::string name;
        bool asked;
    } elements[] = {
        {"trash/a,b", true},   {"trash/c|d", true},       {"trash/,", false},      {"trash/|", true},
        {"trash/e ", true},    {"trash/f ", false},       {"trash/g\t", false},    {"trash/h i", true},
        {"trash/0041", true},  {"trash/beef|0041", false}, {"trash/x, |y ", true}, {"trash/plain", false},
        {"trash/|0041", true},
    };
    std::string layers = "[fz]\n";
    std::string pic = "[fz]\n";
    for (size_t i = 0; i < std::size(elements); ++i) {
        layers += elements[i].name + "/k = 0 0 0 0 0 255 " + std::to_string(i + 1) + "\n";
        if (elements[i].asked) {
            pic += Tandry::IniSection::KeyNameOf(elements[i].name) + " = n" + std::to_string(i) + "\n";
            SetItemText("n" + std::to_string(i), L"N" + std::to_wstring(i));
        }
    }
    std::filesystem::create_directories(PictureFolder("fz"));
    TestSupport::WriteFile(PictureFolder("fz") / "layers.ini", layers);
    TestSupport::WriteFile(PictureFolder("fz") / "pic.ini", pic);

    Tandry::TPicture picture("fz", nullptr);
    ASSERT_EQ(picture.GetFindables().size(), std::size(elements));
    Tandry::CrtSeed(3);
    picture.BuildItemList();
    const auto listed = ListedFindables(picture);
    ASSERT_EQ(listed.size(), std::size(elements));
    const auto records = Records(picture);
    ASSERT_EQ(records.size(), 8u);

    picture.SaveState("lvl");
    // Split at its commas, the list holds one entry for each listed
    // findable (the hidden element's is empty); names it can carry are
    // written as they are.
    const std::string list = Store().GetString("lvl_fz", "CurrList");
    const std::vector<std::string> entries = Tandry::SplitAtCommas(list);
    EXPECT_EQ(static_cast<size_t>(std::count_if(entries.begin(), entries.end(),
                                                [](const std::string& entry) { return !entry.empty(); })),
              listed.size())
        << list;
    for (const std::string& plain : {std::string("trash/plain"), "trash/h i|" + Tandry::WideStringToHex(L"N7"),
                                     "trash/0041|" + Tandry::WideStringToHex(L"N8")})
        EXPECT_NE(list.find(plain), std::string::npos) << plain << " in " << list;

    // As after a restart: the profile from its file, a fresh picture.
    Store().SaveCurrentProfile();
    Tandry::ShutdownProfileManager();
    ASSERT_TRUE(Store().LoadCurrentProfile());
    Tandry::ResetDeferredImageQueue();
    Tandry::TPicture restored("fz", nullptr);
    Tandry::CrtSeed(99);
    restored.BuildItemList();
    restored.LoadState("lvl");
    EXPECT_EQ(ListedFindables(restored), listed);
    EXPECT_EQ(Records(restored), records);
    // The list and the panel agree: every record counts the listed
    // elements that carry its text.
    for (const auto& [text, count] : Records(restored))
        EXPECT_EQ(std::count_if(listed.begin(), listed.end(),
                                [&text](const auto& element) { return std::get<1>(element) == text; }),
                  count);
    EXPECT_FALSE(Store().HasKey("lvl_fz", "CurrList"));

    // A list written before names were ever put in hexadecimal still reads.
    Store().SetValue("lvl_fz", "lang", "");
    Store().SetValue("lvl_fz", "CurrList", "trash/plain,trash/0041|" + Tandry::WideStringToHex(L"N8"));
    Store().SetValue("lvl_fz", "Notepad", Tandry::WideStringToHex(L"N8") + "/1");
    restored.LoadState("lvl");
    EXPECT_EQ(ListedFindables(restored), (std::vector<std::tuple<std::string, std::wstring, bool>>{
                                             {"trash/0041", L"N8", false}, {"trash/plain", L"", true}}));
}

} // namespace
