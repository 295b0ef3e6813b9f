// The sample game's hidden-object pictures, loaded by the game's own loader
// from a copy of the built game folder: every findable element keeps its
// pic.ini line (the loader never rewrites the file), every item can be found
// and named in the panel, and the settings leave room for the items chosen.
// The board's HUD layout paints the whole screen under the picture, and the
// way out where a click leaves the search.
#include "game/hog/DeferredImageQueue.h"
#include "game/hog/TMessenger.h"
#include "game/hog/TPaintElement.h"
#include "game/hog/TPicture.h"
#include "game/layouts/GuiLayout.h"
#include "game/layouts/GuiLayoutEntry.h"
#include "resources/images/ImageLib.h"
#include "resources/ini/GameIni.h"
#include "resources/ini/LangTable.h"
#include "tests/game/data/GameFolder.h"
#include "util/StringUtils.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using GameDataTest::GameFolderCopy;
namespace fs = std::filesystem;

class HogDataTest : public testing::Test {
protected:
    void SetUp() override
    {
        Tandry::ResetMessageBus();
        Tandry::ResetGameIni();
        Tandry::gGameIni.Load("res\\game.ini");
    }
    void TearDown() override
    {
        Tandry::ResetDeferredImageQueue();
        Tandry::ResetGameIni();
        Tandry::ResetMessageBus();
    }

    GameFolderCopy folder;
};

TEST_F(HogDataTest, EveryPictureKeepsItsPicIniAndEveryItemCanBeFoundAndNamed)
{
    const fs::path hog = folder.Path() / "data" / "hog";
    ASSERT_TRUE(fs::is_directory(hog));
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(hog)) {
        if (!entry.is_directory())
            continue;
        const std::string name = entry.path().filename().string();
        SCOPED_TRACE(name);
        ++pictures;
        for (const char c : name)
            EXPECT_FALSE(std::isupper(static_cast<unsigned char>(c)));

        const std::string picIni = TestSupport::ReadFile(entry.path() / "pic.ini");
        std::map<std::string, int> itemCounts;
        {
            Tandry::TPicture picture(name, nullptr, false);
            // A findable element without its line would make the game
            // rewrite the file.
            EXPECT_EQ(TestSupport::ReadFile(entry.path() / "pic.ini"), picIni);
            EXPECT_FALSE(picture.GetFindables().empty());
            for (const std::unique_ptr<Tandry::TPaintElement>& element : picture.GetFindables()) {
                for (const std::string& item : element->itemNames) {
                    if (item.empty())
                        continue;
                    SCOPED_TRACE(element->name + " " + item);
                    // Such an element could never be found.
                    EXPECT_FALSE(element->name.ends_with("_fx"));
                    EXPECT_FALSE(element->effectFlag);
                    EXPECT_NE(element->depth, 0);
                    EXPECT_FALSE(element->frames.empty());
                    ++itemCounts[item];
                }
            }
        }

        const int itemsInHog = Tandry::GetGameSettingInt("ItemsInHog", "Game", 0, 0);
        EXPECT_GE(itemsInHog, 1);
        EXPECT_LE(itemsInHog, Tandry::GetGameSettingInt("NotepadLines", "Game", 0, 0) - 1);
        EXPECT_GE(static_cast<int>(itemCounts.size()), itemsInHog);
        for (const auto& [item, count] : itemCounts) {
            SCOPED_TRACE(item);
            EXPECT_NE(Tandry::GetLangString(item, Tandry::GetLangTable(), L"Keys"), L"???");
            // The panel reads the number word from 2 on.
            for (int shown = 2; shown <= count; ++shown) {
                char key[16];
                std::snprintf(key, sizeof key, "Num_%d", shown);
                EXPECT_NE(Tandry::GetLangString(key, Tandry::GetLangTable(), L"Keys"), L"???") << key;
            }
        }
    }
    EXPECT_GE(pictures, 1);
}

constexpr int kBoardWidth = 1024;
constexpr int kBoardHeight = 768;
const std::string kHogHudFolder = "data/gui/hog_interface/";

// Marks the screen pixels where the HUD's picture of the entry has an alpha
// of at least minAlpha; false when the picture is missing.
bool MarkHudPicture(const Tandry::GuiLayoutEntry& entry, uint32_t minAlpha, std::vector<bool>& marks)
{
    const std::unique_ptr<Tandry::ImageLib::Image> picture = Tandry::ImageLib::GetImage(kHogHudFolder + entry.name, true);
    if (picture == nullptr)
        return false;
    for (int y = 0; y < picture->height; ++y)
        for (int x = 0; x < picture->width; ++x) {
            const int sx = entry.x + x;
            const int sy = entry.y + y;
            if (sx >= 0 && sy >= 0 && sx < kBoardWidth && sy < kBoardHeight &&
                (picture->bits[size_t(y) * picture->width + x] >> 24) >= minAlpha)
                marks[size_t(sy) * kBoardWidth + sx] = true;
        }
    return true;
}

// Under the picture the board draws only its HUD: a pixel that no opaque
// HUD picture covers shows the board's black fill, around the list and
// along the screen's foot.
TEST_F(HogDataTest, TheHudPaintsEveryPixelUnderThePicture)
{
    constexpr int kWidth = kBoardWidth;
    constexpr int kHeight = kBoardHeight;
    const Tandry::IniRect corners = Tandry::GetGameSettingRect("Picture", "Game", Tandry::IniRect());
    const int top = std::max(corners.y, corners.height);
    ASSERT_GT(top, 0);
    ASSERT_LT(top, kHeight);

    const Tandry::GuiLayout layout(kHogHudFolder, false);
    std::vector<bool> painted(size_t{kWidth} * kHeight, false);
    for (const auto& entry : layout.Entries()) {
        // The board hides this one.
        if (entry->name == "inventory/place")
            continue;
        ASSERT_TRUE(MarkHudPicture(*entry, 0xFF, painted)) << entry->name;
    }
    int bare = 0;
    int firstX = -1;
    int firstY = -1;
    for (int y = top; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (!painted[size_t(y) * kWidth + x]) {
                if (bare++ == 0) {
                    firstX = x;
                    firstY = y;
                }
            }
    EXPECT_EQ(bare, 0) << "pixels left black under the picture, the first at " << firstX << "," << firstY;
}

// A click in the lowest half of the strip under the list's top leaves the
// search (from y = H - (H - T) / 2 down, T the top of the list's panel).
// The HUD paints the way out there, across the whole width the zone takes,
// and nothing drawn over it (the list, the compass, the menu button, the
// frame) hides any of it.
TEST_F(HogDataTest, TheWayOutIsPaintedAlongTheLeaveZoneAndNothingCoversIt)
{
    constexpr int kWidth = kBoardWidth;
    constexpr int kHeight = kBoardHeight;
    const Tandry::IniRect list = Tandry::GetGameSettingRect("NotepadPosition", "Game", Tandry::IniRect());
    ASSERT_GT(list.y, 0);
    const int zoneTop = kHeight - (kHeight - list.y) / 2;

    const Tandry::GuiLayout layout(kHogHudFolder, false);
    const Tandry::GuiLayoutEntry* way = nullptr;
    for (const auto& entry : layout.Entries())
        if (entry->name == "leave")
            way = entry.get();
    ASSERT_NE(way, nullptr) << "no picture of the way out in the HUD";
    const std::unique_ptr<Tandry::ImageLib::Image> wayPicture =
        Tandry::ImageLib::GetImage(kHogHudFolder + way->name, true);
    ASSERT_NE(wayPicture, nullptr);
    EXPECT_EQ(way->x, 0);
    EXPECT_EQ(wayPicture->width, kWidth);

    // Where anything the board draws over the way out is opaque: the
    // other HUD pictures (the frame too, which a widget draws over the
    // layout) and the list's panel.
    std::vector<bool> covered(size_t{kWidth} * kHeight, false);
    for (int y = list.y; y < list.y + list.height; ++y)
        for (int x = list.x; x < list.x + list.width; ++x)
            covered[size_t(y) * kWidth + x] = true;
    for (const auto& entry : layout.Entries()) {
        if (entry->name == "back" || entry->name == "leave" || entry->name == "inventory/place")
            continue;
        ASSERT_TRUE(MarkHudPicture(*entry, 1, covered)) << entry->name;
    }
    int outside = 0;
    int hidden = 0;
    int shown = 0;
    for (int y = 0; y < wayPicture->height; ++y)
        for (int x = 0; x < wayPicture->width; ++x) {
            if ((wayPicture->bits[size_t(y) * wayPicture->width + x] >> 24) == 0)
                continue;
            const int sy = way->y + y;
            if (sy < zoneTop || sy >= kHeight)
                ++outside;
            else if (covered[size_t(sy) * kWidth + way->x + x])
                ++hidden;
            else
                ++shown;
        }
    EXPECT_EQ(outside, 0) << "pixels of the way out lie where a click does not leave";
    EXPECT_EQ(hidden, 0) << "pixels of the way out lie under what the board draws over it";
    EXPECT_GE(shown, kWidth * 24) << "the way out is a band along the zone";
}

} // namespace
