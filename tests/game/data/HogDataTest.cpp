// The sample game's hidden-object pictures, loaded by the game's own loader
// from a copy of the built game folder: every findable element keeps its
// pic.ini line (the loader never rewrites the file), every item can be found
// and named in the panel, and the settings leave room for the items chosen.
// The board's HUD layout paints the whole screen under the picture.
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

// Under the picture the board draws only its HUD: a pixel that no opaque
// HUD picture covers shows the board's black fill, around the list and
// along the screen's foot.
TEST_F(HogDataTest, TheHudPaintsEveryPixelUnderThePicture)
{
    constexpr int kWidth = 1024;
    constexpr int kHeight = 768;
    const Tandry::IniRect corners = Tandry::GetGameSettingRect("Picture", "Game", Tandry::IniRect());
    const int top = std::max(corners.y, corners.height);
    ASSERT_GT(top, 0);
    ASSERT_LT(top, kHeight);

    const std::string layoutFolder = "data/gui/hog_interface/";
    const Tandry::GuiLayout layout(layoutFolder, false);
    std::vector<bool> painted(size_t{kWidth} * kHeight, false);
    for (const auto& entry : layout.Entries()) {
        // The board hides this one.
        if (entry->name == "inventory/place")
            continue;
        const std::unique_ptr<Tandry::ImageLib::Image> picture = Tandry::ImageLib::GetImage(layoutFolder + entry->name, true);
        ASSERT_NE(picture, nullptr) << entry->name;
        for (int y = 0; y < picture->height; ++y)
            for (int x = 0; x < picture->width; ++x) {
                const int sx = entry->x + x;
                const int sy = entry->y + y;
                if (sx >= 0 && sy >= 0 && sx < kWidth && sy < kHeight &&
                    (picture->bits[size_t(y) * picture->width + x] >> 24) == 0xFF)
                    painted[size_t(sy) * kWidth + sx] = true;
            }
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

} // namespace
