// Layouts read from "layers.ini" files written into a scratch game folder;
// pictures come from a fake widget host that makes solid pictures by name
// and counts those it hands out and those deleted. Mirrored drawing is
// checked on the application with its display, as the game draws.
#include "game/boards/GameBase.h"
#include "game/layouts/GuiLayout.h"
#include "game/layouts/SharedLayouts.h"
#include "game/layouts/TakeLayoutImage.h"
#include "game/profiles/GameControllerCommon.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/DDImage.h"
#include "graphics/image/MemoryImage.h"
#include "platform/Platform.h"
#include "platform/fs/ScratchFolder.h"
#include "platform/headless/HeadlessPlatform.h"
#include "resources/images/ImageWriters.h"
#include "tests/game/support/ShellScreenFixture.h"
#include "widgets/FakeWidgetHost.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Tandry::GuiLayout;
using Tandry::GuiLayoutEntry;

// A solid picture the fake host makes for one path: its width, its height and the colour written
// into every pixel before the first column is marked.
struct Picture {
    int width;
    int height;
    uint32_t colour;
};

// Each test gets a fresh scratch folder, a fake host whose picture maker reads the pictures map,
// and a headless platform. Tests fill the map before they build a layout, because the layout asks
// the host for its pictures through that maker.
class GuiLayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The headless platform goes in before any layout or image is built, and TearDown removes
        // it last.
        Platform::InstallHeadlessPlatform();
        // The maker receives the full path the layout asks for. It returns false when the map has
        // no picture under that path, and true after it fills the image.
        host.make = [this](const std::string& path, Tandry::DDImage& image) {
            // Paths are matched exactly, so the keys must be spelled as the layout builds them:
            // the folder as given plus the entry name in lower case, such as "data/gui/x/a".
            const auto found = pictures.find(path);
            if (found == pictures.end())
                return false;
            // The image is sized from the record before its bits are written, so the fill loop
            // below stays within width * height pixels.
            image.Create(found->second.width, found->second.height);
            uint32_t* bits = image.GetBits();
            // The loop writes pixels row by row. A 3 x 2 picture fills indices 0 to 5, and the
            // marking step then rewrites indices 0 and 3.
            for (int i = 0; i < found->second.width * found->second.height; ++i)
                bits[i] = found->second.colour;
            // A picture of two columns or more gets a marked first column,
            // so mirroring shows.
            if (found->second.width > 1)
                for (int row = 0; row < found->second.height; ++row)
                    bits[row * found->second.width] = 0xFF0000FFu;
            // The bits were written straight into memory, so the image is told that they changed
            // before it is handed back.
            image.MarkBitsChanged();
            return true;
        };
    }
    // FreeSharedLayouts runs first, while the controller still holds the shared layouts that it
    // deletes and clears. The controller and the platform are reset after it.
    void TearDown() override
    {
        // This also frees any shared layout a test leaves behind, including one it placed in a
        // controller slot by hand.
        Tandry::FreeSharedLayouts();
        Tandry::ResetGameControllerCommon();
        Platform::ResetPlatform();
    }

    void WriteLayout(const std::string& folder, const std::string& text)
    {
        // The file goes under the scratch folder at folder/layers.ini. A layout built with the
        // same folder, plus its trailing slash, reads that file.
        TestSupport::WriteFile(scratch.Path() / folder / "layers.ini", text);
    }
    // Draws the layout into a fresh 64 x 16 transparent image.
    std::unique_ptr<Tandry::MemoryImage> DrawLayout(GuiLayout& layout)
    {
        // The image is created at 64 x 16 with no picture yet drawn on it. Every pixel a layout
        // leaves alone reads as 0 through Pixel.
        auto target = std::make_unique<Tandry::MemoryImage>();
        target->Create(64, 16);
        Tandry::Graphics g(target.get());
        // Only the layout's own Draw runs here, so the drawing order and the draw flags decide
        // what lands on the target.
        layout.Draw(&g);
        return target;
    }
    // Opaque pictures blend onto the target within one step per channel.
    static uint32_t Pixel(Tandry::MemoryImage& image, int x, int y)
    {
        // The bits are stored row after row, so (x, y) sits at index y * width + x. In a 64-wide
        // image, (8, 0) is index 8.
        const uint32_t pixel = image.GetBits()[y * image.mWidth + x];
        uint32_t rounded = 0;
        // The pixel is handled one byte at a time, over the four 8-bit channels from the low byte
        // to the high byte.
        for (int shift = 0; shift < 32; shift += 8) {
            const uint32_t channel = (pixel >> shift) & 0xFFu;
            // Only 0xFE is raised to 0xFF, and every other value is kept. So 0xFEFE00FE becomes
            // 0xFFFF00FF, and an untouched 0 stays 0.
            rounded |= (channel >= 0xFEu ? 0xFFu : channel) << shift;
        }
        return rounded;
    }
    static std::vector<std::string> Names(const GuiLayout& layout)
    {
        std::vector<std::string> names;
        // The names come back in the layout's stored order, which the first test shows is also the
        // order in which entries are drawn.
        for (const auto& entry : layout.Entries())
            names.push_back(entry->name);
        return names;
    }

    // Entering the scratch folder makes relative folders like "data/gui/x/" resolve to the files
    // WriteLayout puts under scratch.Path().
    TestSupport::ScratchFolder scratch{TestSupport::ScratchFolder::Enter};
    // The tests read back the paths the host was asked for, its commits, how many images it handed
    // out, and how many it deleted.
    Tandry::FakeWidgetHost host;
    // The map is empty unless a test fills it, so every path asked for with an empty map is a
    // missing picture.
    std::map<std::string, Picture> pictures;
};

TEST_F(GuiLayoutTest, EqualLayersKeepFileOrderAndLowerLayersDrawBelow)
{
    // The seventh number of each value is the layer. Entries are ordered by layer, lowest first,
    // and entries on equal layers keep their order in the file.
    WriteLayout("data/gui/x", "[layers]\n"
                              "top=0 0 0 0 0 0 5\n"
                              "same_a=8 0 0 0 0 0 3\n"
                              "bottom=0 0 0 0 0 0 1\n"
                              "same_b=8 0 0 0 0 0 3\n"
                              "negative=20 0 0 0 0 0 -4\n");
    // Each picture is one pixel wide, so the first column is never marked and each picture's
    // colour shows unchanged.
    pictures = {{"data/gui/x/top", {1, 1, 0xFF0000FFu}},
                {"data/gui/x/bottom", {1, 1, 0xFF00FF00u}},
                {"data/gui/x/same_a", {1, 1, 0xFFFF0000u}},
                {"data/gui/x/same_b", {1, 1, 0xFFFFFF00u}},
                {"data/gui/x/negative", {1, 1, 0xFF00FFFFu}}};
    // Passing true loads the pictures while the layout is built. Passing false leaves them
    // pending.
    GuiLayout layout("data/gui/x/", true);
    // Negative layers sort before 0. same_a stays ahead of same_b because it comes first in the
    // file.
    EXPECT_EQ(Names(layout), (std::vector<std::string>{"negative", "bottom", "same_a", "same_b", "top"}));
    const auto drawn = DrawLayout(layout);
    // top (layer 5) and bottom (layer 1) both sit at (0, 0). top is drawn later, so its colour is
    // the one that remains.
    EXPECT_EQ(Pixel(*drawn, 0, 0), 0xFF0000FFu);
    // same_a and same_b share (8, 0) and layer 3. same_b is drawn second, so its colour wins.
    EXPECT_EQ(Pixel(*drawn, 8, 0), 0xFFFFFF00u);
    // An entry on a negative layer is still drawn.
    EXPECT_EQ(Pixel(*drawn, 20, 0), 0xFF00FFFFu);
}

TEST_F(GuiLayoutTest, ValuesAreReadAsBlankSeparatedIntegersWithSaturation)
{
    struct Case {
        const char* value;
        int32_t x, y, layer;
    };
    const Case cases[] = {
        {"431 262 0 0 0 0 12", 431, 262, 12},
        {"5 6 7", 5, 6, 0},                  // fewer than seven: layer 0
        {"", 0, 0, 0},                       // none: x and y 0
        {"-3 +4 0 0 0 0 -9 99", -3, 4, -9},  // signs, and an eighth ignored
        {"99999999999 -99999999999 0 0 0 0 99999999999", INT32_MAX, INT32_MIN, INT32_MAX},
        {"1 2x 3 4 5 6 7", 1, 2, 0},         // stops at the first piece that is not a number
        {"abc 1 2", 0, 0, 0},
        {"7\t8  9 9 9 9   2", 7, 8, 2},
        {"1 2 3 4 5 6 - 8", 1, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        // Every case rewrites the same file, and each layout reads it again from disk.
        WriteLayout("data/gui/v", std::string("[l]\nentry=") + c.value + "\n");
        // Passing false means no picture is asked for, which is why imagePending stays true below.
        GuiLayout layout("data/gui/v/", false);
        GuiLayoutEntry* entry = layout.FindEntry("entry");
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->x, c.x);
        EXPECT_EQ(entry->y, c.y);
        EXPECT_EQ(entry->layer, c.layer);
        // The home position starts equal to the position read from the file. The offset, the
        // mirroring and the hidden state all start cleared.
        EXPECT_EQ(entry->homeX, c.x);
        EXPECT_EQ(entry->homeY, c.y);
        EXPECT_EQ(entry->dx, 0);
        EXPECT_TRUE(entry->drawFlag);
        EXPECT_FALSE(entry->mirrored);
        EXPECT_TRUE(entry->imagePending);
    }
}

TEST_F(GuiLayoutTest, EntriesComeFromTheLastSectionAndLookupIgnoresCase)
{
    // The entries in the first section are dropped, and stored names are lower-cased ("Options_dn"
    // becomes "options_dn").
    WriteLayout("data/gui/x", "[first]\nignored=1 1 0 0 0 0 0\n[second]\nOptions_dn=3 4 0 0 0 0 0\nplay=1 1\n");
    GuiLayout layout("data/gui/x/", false);
    EXPECT_EQ(Names(layout), (std::vector<std::string>{"options_dn", "play"}));
    // Lookup compares whole names without regard to case. "options" is only a prefix of an entry
    // name, so it finds nothing.
    ASSERT_NE(layout.FindEntry("Options_dn"), nullptr);
    EXPECT_EQ(layout.FindEntry("OPTIONS_DN")->x, 3);
    EXPECT_EQ(layout.FindEntry("ignored"), nullptr);
    EXPECT_EQ(layout.FindEntry("options"), nullptr);
}

TEST_F(GuiLayoutTest, ShowEntriesSelectsByContainedText)
{
    WriteLayout("data/gui/x", "[l]\nbuttons/play_in=0 0\nbuttons/quit_in=0 0\nback=0 0\nmybuttons/x=0 0\n");
    GuiLayout layout("data/gui/x/", false);
    // The flags are read in entry order, which here is the file's order because every entry has
    // layer 0.
    const auto flags = [&] {
        std::vector<bool> got;
        for (const auto& entry : layout.Entries())
            got.push_back(entry->drawFlag);
        return got;
    };
    // Matching looks for the text anywhere in the name, ignoring case. So "Buttons/" also hides
    // "mybuttons/x" but leaves "back" alone.
    layout.ShowEntries("Buttons/", false);
    EXPECT_EQ(flags(), (std::vector<bool>{false, false, true, false}));
    // Empty text matches every name, so every entry is shown again.
    layout.ShowEntries("", true);
    EXPECT_EQ(flags(), (std::vector<bool>{true, true, true, true}));
    layout.SetEntryDrawFlag("BACK", false);
    // An unknown name changes nothing and does not fail.
    layout.SetEntryDrawFlag("missing", false);
    EXPECT_EQ(flags(), (std::vector<bool>{true, true, false, true}));
}

TEST_F(GuiLayoutTest, PicturesAreTriedOnceAndOwnedBySourceNotClone)
{
    WriteLayout("data/gui/x", "[l]\na=1 2 0 0 0 0 0\nmissing=0 0\nb=3 4 0 0 0 0 1\n");
    pictures = {{"data/gui/x/a", {2, 2, 0xFFFFFFFFu}}, {"data/gui/x/b", {3, 5, 0xFFFFFFFFu}}};
    // The layout is built on the heap because GuiLayout::Delete disposes of it and of its clone.
    auto* layout = new GuiLayout("data/gui/x/", false);
    // All three entries are pending before any load, including the one with no picture, and the
    // host has not been asked yet.
    EXPECT_EQ(layout->PendingImageCount(), 3);
    EXPECT_TRUE(host.paths.empty());
    // Every pending entry is tried once, in entry order, whether or not a picture exists for it.
    layout->LoadImages();
    EXPECT_EQ(host.paths, (std::vector<std::string>{"data/gui/x/a", "data/gui/x/missing", "data/gui/x/b"}));
    EXPECT_EQ(host.commits, (std::vector<bool>{true, true, true}));
    // The missing picture also stops being pending, so the second LoadImages below asks the host
    // nothing.
    EXPECT_EQ(layout->PendingImageCount(), 0);
    layout->LoadImages();
    EXPECT_EQ(host.paths.size(), 3u);
    // Only the two pictures that exist were handed out. Three paths were tried.
    EXPECT_EQ(host.handedOut, 2);

    // A clone is marked as a copy and points at the same images. Its entries are its own, so a
    // flag changed on the clone leaves the source as it was.
    GuiLayout* clone = layout->Clone();
    EXPECT_TRUE(clone->IsCopy());
    EXPECT_EQ(clone->GetFolder(), "data/gui/x/");
    EXPECT_EQ(clone->FindEntry("b")->image, layout->FindEntry("b")->image);
    clone->FindEntry("a")->drawFlag = false;
    EXPECT_TRUE(layout->FindEntry("a")->drawFlag);
    // The fake host deleted the image it made for the missing picture itself.
    GuiLayout::Delete(clone);
    EXPECT_EQ(*host.deleted, 1);
    // The source's picture b is still readable after the clone is gone.
    EXPECT_EQ(layout->GetEntryRect("b", false).width, 3);
    GuiLayout::Delete(layout);
    // Deleting the source deletes its two pictures: 1 + 2 = 3.
    EXPECT_EQ(*host.deleted, 3);
}

namespace {

// A board with nothing to build and nothing to do on leaving a level, so that a test can set its
// layout pointer.
class LayoutBoard : public Tandry::GameBase {
public:
    LayoutBoard() : GameBase(true, "level") {}
    void BuildInterface() override {}
    void OnLevelLeft() override {}
};

} // namespace

TEST_F(GuiLayoutTest, ABoardsLoadingTasksAreItsLayoutsPendingPictures)
{
    LayoutBoard board;
    // Without a layout the board has no loading tasks, and LoadResources runs with nothing to
    // load.
    EXPECT_EQ(board.LoadingTaskCount(), 0);
    board.LoadResources();

    WriteLayout("data/gui/x", "[l]\na=0 0 0 0 0 0 0\nb=0 0 0 0 0 0 0\n");
    pictures = {{"data/gui/x/a", {1, 1, 0xFFFFFFFFu}}, {"data/gui/x/b", {1, 1, 0xFFFFFFFFu}}};
    GuiLayout layout("data/gui/x/", false);
    // The board only borrows this stack layout.
    board.layout = &layout;
    // The task count equals the layout's two pending pictures.
    EXPECT_EQ(board.LoadingTaskCount(), 2);
    board.LoadResources();
    EXPECT_EQ(host.paths, (std::vector<std::string>{"data/gui/x/a", "data/gui/x/b"}));
    EXPECT_EQ(board.LoadingTaskCount(), 0);
    // The pointer is cleared because the layout, declared after the board, is destroyed before it.
    board.layout = nullptr;
}

TEST_F(GuiLayoutTest, LoadingTasksTakeOnePendingPictureEach)
{
    // b has the lower layer, so it comes first in entry order even though it comes later in the
    // file.
    WriteLayout("data/gui/x", "[l]\na=0 0 0 0 0 0 2\nb=0 0 0 0 0 0 1\n");
    pictures = {{"data/gui/x/a", {1, 1, 0xFFFFFFFFu}}};
    GuiLayout layout("data/gui/x/", false);
    // b has no picture, but trying it still counts as a task done, and it returns true.
    EXPECT_TRUE(layout.LoadFirstPendingImage());
    EXPECT_EQ(host.paths, (std::vector<std::string>{"data/gui/x/b"}));
    EXPECT_EQ(layout.PendingImageCount(), 1);
    EXPECT_TRUE(layout.LoadFirstPendingImage());
    EXPECT_NE(layout.FindEntry("a")->image, nullptr);
    // With nothing pending it returns false and asks the host for nothing.
    EXPECT_FALSE(layout.LoadFirstPendingImage());
    EXPECT_EQ(host.paths.size(), 2u);
}

TEST_F(GuiLayoutTest, FolderAndFileNamesAreJoinedAsGiven)
{
    struct Case {
        const char* folder;
        const char* picturePath;
    };
    // The folder and the entry name are joined with no separator added. The name is lower-cased
    // and the folder is kept as written, so "data/gui/x" gives "data/gui/xsub/pic".
    const Case cases[] = {
        {"data/gui/x/", "data/gui/x/sub/pic"},  // reads "data/gui/x//layers.ini"
        {"data/gui/x", "data/gui/xsub/pic"},
        {"DATA\\GUI\\X\\", "DATA\\GUI\\X\\sub/pic"},
    };
    WriteLayout("data/gui/x", "[l]\nSub/Pic=1 1 0 0 0 0 0\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        // Each layout loads its pictures while it is built, so the recorded paths are cleared per
        // case.
        host.paths.clear();
        GuiLayout layout(c.folder, true);
        ASSERT_EQ(layout.Entries().size(), 1u);
        EXPECT_EQ(host.paths, std::vector<std::string>{c.picturePath});
    }
}

TEST_F(GuiLayoutTest, AMissingFileGivesAnEmptyLayout)
{
    // No layers.ini exists here, so the layout has no entries.
    GuiLayout layout("data/gui/none/", true);
    EXPECT_TRUE(layout.Entries().empty());
    EXPECT_EQ(layout.FindEntry("lamp"), nullptr);
    // An unknown name gives an all-zero rect.
    const Tandry::Rect rect = layout.GetEntryRect("lamp", true);
    EXPECT_EQ(rect.x, 0);
    EXPECT_EQ(rect.y, 0);
    EXPECT_EQ(rect.width, 0);
    EXPECT_EQ(rect.height, 0);
    EXPECT_EQ(Tandry::TakeLayoutImage(&layout, "lamp"), nullptr);
    const auto drawn = DrawLayout(layout);
    EXPECT_EQ(Pixel(*drawn, 0, 0), 0u);
    // No file means no entries, so the host is never asked for a picture.
    EXPECT_TRUE(host.paths.empty());
}

TEST_F(GuiLayoutTest, EntryRectsAndTakenPictures)
{
    WriteLayout("data/gui/x", "[l]\npic=5 6\nnopic=7 8\n");
    pictures = {{"data/gui/x/pic", {3, 2, 0xFFFFFFFFu}}};
    GuiLayout layout("data/gui/x/", true);
    const Tandry::Rect pic = layout.GetEntryRect("PIC", false);
    // The rect is the entry's place together with its picture's size: 5, 6 and 3 x 2.
    EXPECT_EQ(std::vector<int>({pic.x, pic.y, pic.width, pic.height}), std::vector<int>({5, 6, 3, 2}));
    EXPECT_TRUE(layout.FindEntry("pic")->drawFlag);
    // An entry without a picture keeps its place but has a size of 0 x 0.
    const Tandry::Rect nopic = layout.GetEntryRect("nopic", true);
    EXPECT_EQ(std::vector<int>({nopic.x, nopic.y, nopic.width, nopic.height}), std::vector<int>({7, 8, 0, 0}));
    EXPECT_FALSE(layout.FindEntry("nopic")->drawFlag);
    // Taking the picture hands back the entry's own image and turns off its draw flag. Nothing is
    // then drawn where it sits, as the check below shows.
    EXPECT_EQ(Tandry::TakeLayoutImage(&layout, "pic"), layout.FindEntry("pic")->image);
    EXPECT_FALSE(layout.FindEntry("pic")->drawFlag);
    const auto drawn = DrawLayout(layout);
    EXPECT_EQ(Pixel(*drawn, 6, 6), 0u);
}

TEST_F(GuiLayoutTest, OffsetMovesPlaceAndHomeAndDrawEntryMirrorsOrCallsBack)
{
    WriteLayout("data/gui/x", "[l]\npic=5 6\nedge=2147483640 -2147483640\n");
    pictures = {{"data/gui/x/pic", {2, 1, 0xFF00FF00u}}};
    GuiLayout layout("data/gui/x/", true);
    // Offset moves both the place and the home: pic goes from (5, 6) to (15, 3).
    layout.Offset(10, -3);
    GuiLayoutEntry* pic = layout.FindEntry("pic");
    EXPECT_EQ(std::vector<int>({pic->x, pic->y, pic->homeX, pic->homeY}), std::vector<int>({15, 3, 15, 3}));
    GuiLayoutEntry* edge = layout.FindEntry("edge");
    // 2147483640 + 10 is clamped at INT32_MAX, while -2147483640 - 3 fits and stays exact.
    EXPECT_EQ(std::vector<int>({edge->x, edge->y}), std::vector<int>({INT32_MAX, -2147483643}));

    // The offset dx, dy is added to the place only when the entry is drawn.
    pic->dx = 1;
    pic->dy = 2;
    {
        auto target = std::make_unique<Tandry::MemoryImage>();
        target->Create(64, 16);
        Tandry::Graphics g(target.get());
        pic->drawFlag = false;  // DrawEntry ignores it
        // The point passed in is added as well, so the picture lands at 15 + 1 + 4 = 20 across.
        layout.DrawEntry(pic, &g, Tandry::Point(4, 1));
        // Plain: the marked column first, at 15 + 1 + 4 = 20, row 3 + 2 + 1 = 6.
        EXPECT_EQ(Pixel(*target, 20, 6), 0xFF0000FFu);
        EXPECT_EQ(Pixel(*target, 21, 6), 0xFF00FF00u);
        // Mirrored drawing is checked on a surface image below: a memory
        // image has no mirrored blit and stays untouched by one.
        // Nothing without a picture, callback or not.
        int calls = 0;
        // edge has no picture, so DrawEntry draws nothing and does not call the callback.
        edge->drawCallback = [&](Tandry::Graphics*, GuiLayoutEntry*) { ++calls; };
        layout.DrawEntry(edge, &g, Tandry::Point());
        EXPECT_EQ(calls, 0);
    }
    std::vector<GuiLayoutEntry*> called;
    pic->drawFlag = true;
    pic->drawCallback = [&](Tandry::Graphics* g, GuiLayoutEntry* entry) {
        EXPECT_NE(g, nullptr);
        called.push_back(entry);
    };
    // Draw calls the callback of the drawable entry pic, passing a non-null graphics, and calls it
    // once. edge has no picture and is never called.
    const auto drawn = DrawLayout(layout);
    EXPECT_EQ(called, std::vector<GuiLayoutEntry*>{pic});
    EXPECT_EQ(Pixel(*drawn, 20, 5), 0u);
    // A clone keeps the callback and the moved positions.
    GuiLayout* clone = layout.Clone();
    // The clone keeps pic's moved place, 15, and its callback, so the clone's Draw below calls the
    // same lambda a second time.
    EXPECT_EQ(clone->FindEntry("pic")->x, 15);
    {
        auto target = std::make_unique<Tandry::MemoryImage>();
        target->Create(64, 16);
        Tandry::Graphics g(target.get());
        clone->Draw(&g);
    }
    EXPECT_EQ(called.size(), 2u);
    GuiLayout::Delete(clone);
}

TEST_F(GuiLayoutTest, SharedLayoutsLoadInOrderAndAllFiveAreFreed)
{
    // Each of the four shared folders gets one entry whose picture exists.
    for (const char* folder : {"data/gui/ramka", "data/gui/notebook", "data/gui/ingamemenu", "data/gui/options"})
        WriteLayout(folder, "[l]\npic=0 0\n");
    for (const char* path : {"data/gui/ramka/pic", "data/gui/notebook/pic", "data/gui/ingamemenu/pic",
                             "data/gui/options/pic"})
        pictures[path] = {1, 1, 0xFFFFFFFFu};
    // The four layouts are loaded in the order frame, notebook, in-game menu, options. Each loads
    // its picture at once, which fixes the order of the paths below.
    Tandry::LoadSharedLayouts();
    Tandry::GameControllerCommon& controller = Tandry::GetGameControllerCommon();
    EXPECT_EQ(host.paths, (std::vector<std::string>{"data/gui/ramka/pic", "data/gui/notebook/pic",
                                                    "data/gui/ingamemenu/pic", "data/gui/options/pic"}));
    ASSERT_NE(controller.frameLayout, nullptr);
    EXPECT_EQ(controller.frameLayout->GetFolder(), "data/gui/ramka/");
    EXPECT_EQ(controller.notebookLayout->GetFolder(), "data/gui/notebook/");
    EXPECT_EQ(controller.inGameMenuLayout->GetFolder(), "data/gui/ingamemenu/");
    EXPECT_EQ(controller.optionsLayout->GetFolder(), "data/gui/options/");
    // The tutorial frame is left empty by the loader.
    EXPECT_EQ(controller.tutorialFrameLayout, nullptr);
    pictures["data/gui/ramka_tutorial/pic"] = {1, 1, 0xFFFFFFFFu};
    WriteLayout("data/gui/ramka_tutorial", "[l]\npic=0 0\n");
    // A layout placed in the tutorial slot by hand is freed along with the others, which makes
    // five images handed out and five deleted.
    controller.tutorialFrameLayout = new GuiLayout("data/gui/ramka_tutorial/", true);
    EXPECT_EQ(host.handedOut, 5);

    Tandry::FreeSharedLayouts();
    EXPECT_EQ(*host.deleted, 5);
    EXPECT_EQ(controller.frameLayout, nullptr);
    EXPECT_EQ(controller.notebookLayout, nullptr);
    EXPECT_EQ(controller.inGameMenuLayout, nullptr);
    EXPECT_EQ(controller.optionsLayout, nullptr);
    EXPECT_EQ(controller.tutorialFrameLayout, nullptr);
}

// On the application with its display, as the game draws: pictures read
// from PNG files by the application's loader, drawn into a surface image of
// the display.
class GuiLayoutOnScreenTest : public ShellTest::ShellScreenFixture {
protected:
    // An opaque black surface image of the display, 32 x 8.
    std::unique_ptr<Tandry::DDImage> Screen()
    {
        // The image belongs to the application's display, the kind of surface the game draws into.
        auto screen = std::make_unique<Tandry::DDImage>(app->mDDInterface);
        const std::vector<uint32_t> black(32 * 8, 0xFF000000u);
        // Every pixel starts opaque black, so a pixel left alone reads as 0 once Row drops the
        // alpha.
        screen->SetBits(black.data(), 32, 8, true);
        return screen;
    }
    // The colours of row y from x on, alpha dropped (the surface has none).
    static std::vector<uint32_t> Row(Tandry::DDImage& image, int x, int y, int count)
    {
        std::vector<uint32_t> colours;
        for (int i = 0; i < count; ++i)
            colours.push_back(image.GetPixel(x + i, y) & 0xFFFFFFu);
        return colours;
    }
};

TEST_F(GuiLayoutOnScreenTest, MirroredEntriesDrawRightToLeft)
{
    // Three columns: red, green, blue.
    const uint32_t columns[] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu};
    // The files go under the program folder, because the application's loader reads data from
    // there.
    TestSupport::WriteFile(ProgramFolder() + "/data/gui/m/layers.ini", "[l]\npic=5 2\n");
    // The picture is 3 x 2, and both rows are red, green, blue from left to right.
    ASSERT_TRUE(Tandry::SavePngToFile(ProgramFolder() + "/data/gui/m/pic.png", {3, 2, columns}));
    // Passing true makes the loader read pic.png at once, so pic has an image before the cases
    // run.
    GuiLayout layout("data/gui/m/", true);
    GuiLayoutEntry* pic = layout.FindEntry("pic");
    ASSERT_NE(pic, nullptr);
    ASSERT_NE(pic->image, nullptr);
    // With an offset of (1, 1), DrawEntry at (4, 2) puts the corner at (5 + 1 + 4, 2 + 1 + 2) =
    // (10, 5). Draw uses no extra point and gives (6, 3).
    pic->dx = 1;
    pic->dy = 1;

    struct Case {
        bool mirrored;
        bool throughDraw;  // the layout's Draw, else DrawEntry with offset (4, 2)
        int x, y;
        std::vector<uint32_t> row;
    };
    const Case cases[] = {
        {false, false, 10, 5, {0xFF0000u, 0x00FF00u, 0x0000FFu}},
        {true, false, 10, 5, {0x0000FFu, 0x00FF00u, 0xFF0000u}},
        {false, true, 6, 3, {0xFF0000u, 0x00FF00u, 0x0000FFu}},
        {true, true, 6, 3, {0x0000FFu, 0x00FF00u, 0xFF0000u}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mirrored " << c.mirrored << ", through Draw " << c.throughDraw);
        // Mirroring reverses the columns, so blue comes first and red last, at the same place.
        pic->mirrored = c.mirrored;
        // Each case draws on a fresh black screen, so nothing is left over from the case before.
        const auto screen = Screen();
        {
            Tandry::Graphics g(screen.get());
            if (c.throughDraw)
                layout.Draw(&g);
            else
                layout.DrawEntry(pic, &g, Tandry::Point(4, 2));
        }
        // Both picture rows are checked, since the mirroring reverses the columns of every row.
        for (int y = c.y; y < c.y + 2; ++y)
            EXPECT_EQ(Row(*screen, c.x, y, 3), c.row) << "row " << y;
        // Nothing beside the picture.
        EXPECT_EQ(Row(*screen, c.x - 1, c.y, 1), std::vector<uint32_t>{0u});
        EXPECT_EQ(Row(*screen, c.x + 3, c.y, 1), std::vector<uint32_t>{0u});
        EXPECT_EQ(Row(*screen, c.x, c.y - 1, 3), std::vector<uint32_t>(3, 0u));
    }
}

} // namespace
