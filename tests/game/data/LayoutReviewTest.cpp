// The layouts, looked at: every layout folder's pictures are drawn at their
// places, lowest layer first, into one picture per screen under the build
// tree ("layout_review/<folder>.png") for a person to review. The test also
// holds each layout to what the screens need of it: every entry has its
// picture and lies on the 1024 x 768 screen. Each close-up field of every
// scene is drawn the same way from its scene's layout, the pictures of its
// mask at their places ("layout_review/scenes/<scene>-<field>.png").
#include "tests/game/data/GameFolder.h"

#include "resources/images/ImageLib.h"
#include "resources/images/ImageWriters.h"
#include "resources/ini/IniFile.h"
#include "tests/support/BuildPaths.h"

#include <tinyxml.h>

#include <cstdlib>
#include <memory>
#include <sstream>

namespace {

using namespace GameDataTest;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;

struct Placed {
    std::string name;
    int x = 0;
    int y = 0;
    int layer = 0;
};

// The entries of a "layers.ini" in drawing order: by layer, file order within one.
std::vector<Placed> ReadLayout(const std::string& folder)
{
    Tandry::IniFile ini;
    ini.Load(folder + "/layers.ini");
    std::vector<std::string> names;
    ini.GetKeyNames("", names);
    std::vector<Placed> entries;
    for (const std::string& name : names) {
        Placed placed;
        placed.name = name;
        std::istringstream values(ini.GetString(name, "", ""));
        int ignored = 0;
        values >> placed.x >> placed.y >> ignored >> ignored >> ignored >> ignored >> placed.layer;
        EXPECT_FALSE(values.fail()) << folder << ": " << name << " needs seven numbers";
        entries.push_back(placed);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Placed& a, const Placed& b) { return a.layer < b.layer; });
    return entries;
}

// Straight-alpha "over" of one pixel.
uint32_t Over(uint32_t under, uint32_t over)
{
    const uint32_t a = over >> 24;
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t top = (over >> shift) & 0xFF;
        const uint32_t bottom = (under >> shift) & 0xFF;
        out |= ((top * a + bottom * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

// The entries' pictures at their places over a grey checkerboard, which
// shows what no picture covers. A screen's pictures must lie on it; a
// scene's may reach beyond (the sea layer's band rocks).
std::vector<uint32_t> DrawEntries(const std::string& base, const std::vector<Placed>& entries, bool onScreen)
{
    std::vector<uint32_t> screen(kWidth * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            screen[y * kWidth + x] = ((x / 16 + y / 16) % 2) != 0 ? 0xFF505050u : 0xFF606060u;
    for (const Placed& entry : entries) {
        std::unique_ptr<Tandry::ImageLib::Image> picture = Tandry::ImageLib::GetImage(base + entry.name, true);
        if (picture == nullptr) {
            ADD_FAILURE() << entry.name;
            continue;
        }
        EXPECT_TRUE(!onScreen || (entry.x >= 0 && entry.y >= 0 && entry.x + picture->width <= kWidth &&
                                  entry.y + picture->height <= kHeight))
            << entry.name << " at " << entry.x << "," << entry.y << " leaves the screen";
        for (int y = 0; y < picture->height; ++y) {
            for (int x = 0; x < picture->width; ++x) {
                const int sx = entry.x + x;
                const int sy = entry.y + y;
                if (sx < 0 || sy < 0 || sx >= kWidth || sy >= kHeight)
                    continue;
                uint32_t& pixel = screen[sy * kWidth + sx];
                pixel = Over(pixel, picture->bits[y * picture->width + x]);
            }
        }
    }
    return screen;
}

TEST(LayoutReview, EveryLayoutIsDrawnForReviewWithAllItsPicturesOnTheScreen)
{
    GameFolderCopy folder;
    const fs::path review = BuildPaths::LayoutReview();
    fs::create_directories(review);
    for (const std::string& layout : FilesBelow(folder.Path() / "data/gui")) {
        if (fs::path(layout).filename() != "layers.ini")
            continue;
        const std::string name = fs::path(layout).parent_path().generic_string();
        const std::string base = "data/gui/" + name + "/";
        SCOPED_TRACE(name);
        const std::vector<Placed> entries = ReadLayout(base);
        EXPECT_FALSE(entries.empty());
        const std::vector<uint32_t> screen = DrawEntries(base, entries, true);
        EXPECT_TRUE(Tandry::SavePngToFile((review / (name + ".png")).string(), {kWidth, kHeight, screen.data()}));
    }
}

TEST(LayoutReview, EveryFieldOfEverySceneIsDrawnForReview)
{
    GameFolderCopy folder;
    const fs::path review = fs::path(BuildPaths::LayoutReview()) / "scenes";
    fs::create_directories(review);
    int fields = 0;
    for (const std::string& file : FilesBelow(folder.Path() / "data/scenes")) {
        if (file.find('/') != std::string::npos || fs::path(file).extension() != ".xml")
            continue;
        const std::string scene = fs::path(file).stem().string();
        const std::string base = "data/scenes/" + scene + "/";
        const std::vector<Placed> entries = ReadLayout(base);
        TiXmlDocument document;
        ASSERT_TRUE(document.LoadFile(("data/scenes/" + file).c_str())) << file;
        for (const TiXmlElement* field = document.RootElement()->FirstChildElement("Field"); field != nullptr;
             field = field->NextSiblingElement("Field")) {
            const std::string name = field->Attribute("name") != nullptr ? field->Attribute("name") : "";
            const std::string mask = field->Attribute("mask") != nullptr ? field->Attribute("mask") : "";
            SCOPED_TRACE(scene + "-" + name);
            std::vector<Placed> shown;
            for (const Placed& entry : entries)
                if (entry.name.compare(0, mask.size(), mask) == 0)
                    shown.push_back(entry);
            EXPECT_FALSE(shown.empty());
            const std::vector<uint32_t> screen = DrawEntries(base, shown, false);
            EXPECT_TRUE(Tandry::SavePngToFile((review / (scene + "-" + name + ".png")).string(),
                                              {kWidth, kHeight, screen.data()}));
            ++fields;
        }
    }
    EXPECT_GE(fields, 3);
}

// A close-up's skip button charges for minutes before its caption shows,
// filling from its left end: what shows of it by then, and its plate,
// must tell it from the close button's plain plate.
TEST(LayoutReview, TheSkipButtonShowsItsMarkFromTheStartOfItsCharge)
{
    GameFolderCopy folder;
    const auto differing = [](const std::string& a, const std::string& b, int fraction) {
        const std::unique_ptr<Tandry::ImageLib::Image> first = Tandry::ImageLib::GetImage("data/gui/ramka/" + a, true);
        const std::unique_ptr<Tandry::ImageLib::Image> second = Tandry::ImageLib::GetImage("data/gui/ramka/" + b, true);
        EXPECT_NE(first, nullptr) << a;
        EXPECT_NE(second, nullptr) << b;
        if (first == nullptr || second == nullptr)
            return 0;
        EXPECT_EQ(first->width, second->width);
        EXPECT_EQ(first->height, second->height);
        int count = 0;
        for (int y = 0; y < std::min(first->height, second->height); ++y)
            for (int x = 0; x < std::min(first->width, second->width) / fraction; ++x) {
                const uint32_t p = first->bits[size_t(y) * first->width + x];
                const uint32_t q = second->bits[size_t(y) * second->width + x];
                for (int shift = 0; shift < 32; shift += 8)
                    if (std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)) > 48) {
                        ++count;
                        break;
                    }
            }
        return count;
    };
    // A quarter of the charge.
    EXPECT_GT(differing("skip/skip_in", "close/close_in", 4), 40);
    EXPECT_GT(differing("up", "bottom", 1), 40);
}

} // namespace
