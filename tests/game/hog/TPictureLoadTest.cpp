// Loading a hidden-object picture from its two ini files: scenery and
// findable elements, their frames, effects, depths and colours, the item
// names, the rewrite of pic.ini and the names that name no picture.
#include "game/hog/Sprite.h"
#include "game/hog/TPaintElement.h"
#include "game/hog/TPicture.h"
#include "platform/debug/DebugOutput.h"
#include "platform/fs/SafeWrite.h"
#include "resources/ini/GameIni.h"
#include "resources/ini/IniFile.h"
#include "tests/game/hog/HogPictureFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using Tandry::TPaintElement;
using Tandry::TPicture;

// Collects the names in vector order, so one expectation can check the whole loaded order. An
// empty vector gives an empty list.
std::vector<std::string> ElementNames(const std::vector<std::unique_ptr<TPaintElement>>& elements)
{
    std::vector<std::string> names;
    for (const auto& element : elements)
        names.push_back(element->name);
    return names;
}

// Needs an exact match: "trash/cup" must not return "trash/cup2". The pointer returned is owned by
// the picture's vector and is only valid while that picture lives. Returns nullptr when no name
// matches.
const TPaintElement* LoadedNamed(const std::vector<std::unique_ptr<TPaintElement>>& elements, const std::string& name)
{
    for (const auto& element : elements)
        if (element->name == name)
            return element.get();
    return nullptr;
}

class TPictureLoadTest : public HogTest::HogPictureFixture {
protected:
    // Reads the current text of the loft pic.ini. Tests compare it before and after a load to see
    // whether TPicture rewrote the file during construction.
    static std::string PicIni() { return TestSupport::ReadFile(PictureFolder("loft") / "pic.ini"); }
};

TEST_F(TPictureLoadTest, LayersBecomeSceneryAndFindableElementsSortedByTheirLastDepth)
{
    // The names, depths, frames and values expected below come from the layers.ini, pic.ini and
    // images that MakeLoft writes.
    MakeLoft();
    // Without the third argument, images are not read here; each frame queues a deferred request,
    // which the queue count further down checks.
    TPicture picture("loft", nullptr);
    // Stable by depth: clock (2, its last key) before fire (2), file order.
    EXPECT_EQ(ElementNames(picture.GetScenery()), (std::vector<std::string>{"bg", "shelf", "clock", "fire"}));
    // Findables follow the same stable ordering by depth as scenery, and are kept apart from the
    // scenery list.
    EXPECT_EQ(ElementNames(picture.GetFindables()),
              (std::vector<std::string>{"trash/key", "trash/coin", "trash/cup", "trash/cup2", "trash/dust_fx"}));

    const TPaintElement* clock = LoadedNamed(picture.GetScenery(), "clock");
    ASSERT_NE(clock, nullptr);
    // The clock's two layer keys are gathered into one element. Each frame path is data/hog/loft,
    // then the layer folder, then the frame name.
    ASSERT_EQ(clock->frames.size(), 2u);
    EXPECT_EQ(clock->frames[0].path, "data/hog/loft/clock/clock_1");
    EXPECT_EQ(clock->frames[1].path, "data/hog/loft/clock/clock_2");
    EXPECT_EQ(clock->depth, 2);
    // The period comes from the clock's pic.ini line ",0.5,0,1", whose second comma piece is the
    // period.
    EXPECT_FLOAT_EQ(clock->period, 0.5f);

    const TPaintElement* fire = LoadedNamed(picture.GetScenery(), "fire");
    ASSERT_NE(fire, nullptr);
    // Fire gets both the flag and an effect object. Dust, further down, gets the flag but no
    // object.
    EXPECT_TRUE(fire->effectFlag);
    EXPECT_NE(fire->effect, nullptr);

    // "trash/cup" does not take the key of "trash/cup2".
    const TPaintElement* cup = LoadedNamed(picture.GetFindables(), "trash/cup");
    ASSERT_NE(cup, nullptr);
    ASSERT_EQ(cup->frames.size(), 1u);
    EXPECT_EQ(cup->frames[0].path, "data/hog/loft/trash/cup");
    // The high byte is the opacity read from layers.ini, and the low three bytes stay white. The
    // coin is fully opaque, so its colour is 0xFFFFFFFF.
    EXPECT_EQ(cup->colour, 0x80FFFFFFu);
    // The pic.ini line "cup/mug/jug,2.50,1,3.00" is split at commas. The first piece, split at
    // "/", gives the item names; the next three give period 2.5, kind 1 and pause 3.0.
    EXPECT_EQ(cup->itemNames, (std::vector<std::string>{"cup", "mug", "jug"}));
    EXPECT_FLOAT_EQ(cup->period, 2.5f);
    EXPECT_EQ(cup->kind, 1);
    EXPECT_FLOAT_EQ(cup->pause, 3.0f);
    // The sprite position is the layers.ini value plus 0.5. The all-zero element in the
    // missing-files test lands at x 0.5.
    EXPECT_FLOAT_EQ(cup->frames[0].sprite->x, 30.5f);
    EXPECT_FLOAT_EQ(cup->frames[0].sprite->y, 20.5f);

    const TPaintElement* coin = LoadedNamed(picture.GetFindables(), "trash/coin");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->frames[0].path, "data/hog/loft/trash/coin/coin");
    EXPECT_EQ(coin->colour, 0xFFFFFFFFu);
    EXPECT_FALSE(coin->effectFlag);

    const TPaintElement* dust = LoadedNamed(picture.GetFindables(), "trash/dust_fx");
    ASSERT_NE(dust, nullptr);
    EXPECT_TRUE(dust->effectFlag);
    // The flag alone does not create an effect object.
    EXPECT_EQ(dust->effect, nullptr);

    // Images wait for the board's loading tasks: one request per frame.
    EXPECT_EQ(Tandry::GetDeferredImageQueue().Count(), 10);
    // No image file has been read while the requests still wait in the queue.
    EXPECT_TRUE(host.paths.empty());
    DrainImageQueue();
    ASSERT_NE(cup->frames[0].sprite->image, nullptr);
    // The source rect takes its width from the image once it is loaded, here 6.
    EXPECT_EQ(cup->frames[0].sprite->sourceRect.width, 6);
    // Draining reads one file per queued request: ten paths.
    EXPECT_EQ(host.paths.size(), 10u);
}

TEST_F(TPictureLoadTest, ImagesLoadAtOnceWhenAskedAndAMissingImageLeavesTheSpriteEmpty)
{
    MakeLoft();
    std::filesystem::remove(PictureFolder("loft") / "shelf.png");
    // The third argument true reads images during construction, so nothing is queued.
    TPicture picture("loft", nullptr, true);
    EXPECT_EQ(Tandry::GetDeferredImageQueue().Count(), 0);
    const TPaintElement* shelf = LoadedNamed(picture.GetScenery(), "shelf");
    ASSERT_NE(shelf, nullptr);
    // A missing image file does not stop the load. That frame keeps a null image and a zero-width
    // rect, while the other elements still get their images.
    EXPECT_EQ(shelf->frames[0].sprite->image, nullptr);
    EXPECT_EQ(shelf->frames[0].sprite->sourceRect.width, 0);
    EXPECT_NE(LoadedNamed(picture.GetScenery(), "bg")->frames[0].sprite->image, nullptr);
}

TEST_F(TPictureLoadTest, AFindableWithoutALineRewritesPicIniKeepingTheOtherLines)
{
    MakeLoft();
    { TPicture picture("loft", nullptr); }
    const std::string text = PicIni();
    // The line trash/cup2 lacked is written with defaults: no names, period 1.00, kind 0, pause
    // 1.00. Findable lines are written with two decimals, while the scenery line for the clock
    // keeps its original text.
    EXPECT_NE(text.find("trash/cup2 = ,1.00,0,1.00\n"), std::string::npos) << text;
    EXPECT_NE(text.find("trash/cup = cup/mug/jug,2.50,1,3.00\n"), std::string::npos) << text;
    EXPECT_NE(text.find("trash/dust_fx = dust,1.00,0,1.00\n"), std::string::npos) << text;
    EXPECT_NE(text.find("clock = ,0.5,0,1\n"), std::string::npos) << text;

    // Reloading gives the same elements and leaves the file as it is.
    Tandry::ResetDeferredImageQueue();
    TPicture again("loft", nullptr);
    // Identical text shows the second load found a line for every findable and wrote nothing.
    EXPECT_EQ(PicIni(), text);
    EXPECT_EQ(ElementNames(again.GetFindables()),
              (std::vector<std::string>{"trash/key", "trash/coin", "trash/cup", "trash/cup2", "trash/dust_fx"}));
    EXPECT_EQ(LoadedNamed(again.GetFindables(), "trash/cup")->itemNames, (std::vector<std::string>{"cup", "mug", "jug"}));
}

TEST_F(TPictureLoadTest, AStrayKeyCausesTheRewriteAndAFailedWriteLeavesTheFile)
{
    MakeLoft();
    // Every findable has a line and there are no other keys, so nothing is written. Lines with no
    // numbers do not cause a rewrite.
    const std::string complete = "[loft]\ntrash/coin = coin\ntrash/key = key\ntrash/cup = cup\ntrash/cup2 = cup\n"
                                 "trash/dust_fx = dust\n";
    TestSupport::WriteFile(PictureFolder("loft") / "pic.ini", complete);
    { TPicture picture("loft", nullptr); }
    EXPECT_EQ(PicIni(), complete);

    // The extra trash/lamp key names no findable, yet it causes a rewrite. After it, the coin's
    // short line appears in its full four-piece form.
    TestSupport::WriteFile(PictureFolder("loft") / "pic.ini", complete + "trash/lamp = lamp\n");
    { TPicture picture("loft", nullptr); }
    EXPECT_NE(PicIni().find("trash/coin = coin,1.00,0,1.00\n"), std::string::npos) << PicIni();

    const std::string missing = "[loft]\ntrash/coin = coin\n";
    TestSupport::WriteFile(PictureFolder("loft") / "pic.ini", missing);
    // With the rename step of the safe write made to fail, the file keeps its two-line text. The
    // picture still loads all five findables from layers.ini.
    Platform::SafeWrite::SetFaultForTests(Platform::SafeWrite::Fault::Rename);
    TPicture picture("loft", nullptr);
    EXPECT_EQ(PicIni(), missing);
    EXPECT_EQ(picture.GetFindables().size(), 5u);
}

TEST_F(TPictureLoadTest, NamesThatNameNoFolderGiveEmptyPicturesAndTouchNoFile)
{
    MakeLoft();
    // The Picture value holds the corners (300,200) and (100,20). Put in order, they give 100,20
    // with an extent of 200 by 180.
    Tandry::gGameIni.LoadText("[Game]\r\nPicture=300,200,100,20\r\n");
    // Empty, dot segments, a backslash, a colon, a trailing "/..", a name differing from "loft"
    // only in case, and a folder that does not exist. Each must give an empty picture.
    for (const char* name : {"", ".", "..", "a\\b", "loft:", "loft/..", "Loft", "none"}) {
        SCOPED_TRACE(name);
        host.paths.clear();
        TPicture picture(name, nullptr, true);
        EXPECT_TRUE(picture.GetScenery().empty());
        EXPECT_TRUE(picture.GetFindables().empty());
        // With immediate loading asked for, an empty path list shows no image was read for these
        // names.
        EXPECT_TRUE(host.paths.empty());
        // The area's corners come in order whatever the picture.
        EXPECT_EQ(picture.GetArea(), Tandry::Rect(100, 20, 200, 180));
    }
    // No pic.ini was written above or beside the picture folders, and no folder was created for a
    // name that has none.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path("data") / "hog" / "pic.ini"));
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path("data") / "pic.ini"));
    EXPECT_FALSE(std::filesystem::exists(PictureFolder("none")));
}

TEST_F(TPictureLoadTest, MissingFilesGiveAnEmptyPictureAndMissingPicValuesTheDefaults)
{
    // Only layers.ini exists in this folder, so every pic.ini value takes its default.
    std::filesystem::create_directories(PictureFolder("bare"));
    TestSupport::WriteFile(PictureFolder("bare") / "layers.ini",
                           "[bare]\nspot = 3\ntrash/thing = 1 2 3 4 5 999 -4\ntrash/other = x\n");
    TPicture picture("bare", nullptr);
    // Only the two "trash/" keys become findables.
    ASSERT_EQ(picture.GetFindables().size(), 2u);
    // Depth -4 sorts first; missing numbers are 0 and opacity is held to 255.
    const TPaintElement& thing = *picture.GetFindables()[0];
    EXPECT_EQ(thing.name, "trash/thing");
    EXPECT_EQ(thing.colour, 0xFFFFFFFFu);
    EXPECT_EQ(thing.depth, -4);
    const TPaintElement& other = *picture.GetFindables()[1];
    EXPECT_EQ(other.colour, 0x00FFFFFFu);
    EXPECT_EQ(other.depth, 0);
    // Missing numbers are 0, so x is just the added 0.5.
    EXPECT_FLOAT_EQ(other.frames[0].sprite->x, 0.5f);
    EXPECT_TRUE(other.itemNames.empty());
    EXPECT_FLOAT_EQ(other.period, 1.0f);
    EXPECT_EQ(other.kind, 0);
    EXPECT_FLOAT_EQ(other.pause, 1.0f);
    // pic.ini did not exist: written with a line for every findable.
    Tandry::IniFile rewritten;
    // Read back through the ini store, so key order and trimming are checked as the loader sees
    // them.
    rewritten.Load((PictureFolder("bare") / "pic.ini").string());
    std::vector<std::string> keys;
    rewritten.GetKeyNames("bare", keys);
    EXPECT_EQ(keys, (std::vector<std::string>{"trash/thing", "trash/other"}));

    // A name whose folder is missing gives an empty picture.
    TPicture nothing("gone", nullptr);
    EXPECT_TRUE(nothing.GetScenery().empty());
    EXPECT_TRUE(nothing.GetFindables().empty());
}

TEST_F(TPictureLoadTest, ALayerFolderEndingInABlankFindsItsPicLine)
{
    // The ini store trims a key: "trash/coin " is kept as "trash/coin".
    std::filesystem::create_directories(PictureFolder("fz"));
    // The key's folder part "trash/coin " ends in a blank, yet the element matches the pic.ini
    // line "trash/coin".
    TestSupport::WriteFile(PictureFolder("fz") / "layers.ini", "[fz]\ntrash/coin /coin = 0 0 0 0 0 255 1\n");
    const std::string pic = "[fz]\ntrash/coin = coin\n";
    TestSupport::WriteFile(PictureFolder("fz") / "pic.ini", pic);
    // Maps item "coin" to the text that the notepad record shows.
    SetItemText("coin", L"Coin");
    {
        TPicture picture("fz", nullptr);
        ASSERT_EQ(picture.GetFindables().size(), 1u);
        EXPECT_EQ(picture.GetFindables()[0]->itemNames, std::vector<std::string>{"coin"});
        EXPECT_EQ(TestSupport::ReadFile(PictureFolder("fz") / "pic.ini"), pic);
        // The item read from the matched line carries through to a notepad record counting one.
        picture.SetHogItem("coin");
        picture.BuildItemList();
        ASSERT_EQ(picture.GetNotepad().GetRecords().size(), 1u);
        EXPECT_EQ(picture.GetNotepad().GetRecords().front().itemText, L"Coin");
        EXPECT_EQ(picture.GetNotepad().GetRecords().front().count, 1);
    }

    // Without a line, the first load writes one and the next finds it: the
    // file, written here without blanks, is left as it is.
    TestSupport::WriteFile(PictureFolder("fz") / "layers.ini", "[fz]\ntrash/ /=1");
    TestSupport::WriteFile(PictureFolder("fz") / "pic.ini", "");
    Tandry::ResetDeferredImageQueue();
    { TPicture picture("fz", nullptr); }
    // The rewrite writes the key with its blank and a default line, and ends the section with an
    // empty line.
    EXPECT_EQ(TestSupport::ReadFile(PictureFolder("fz") / "pic.ini"), "[fz]\ntrash/ = ,1.00,0,1.00\n\n");
    // Written as "trash/" with no blank, the key still matches the element "trash/ " because the
    // store trims keys.
    const std::string written = "[fz]\ntrash/=lamp,1.00,0,1.00\n";
    TestSupport::WriteFile(PictureFolder("fz") / "pic.ini", written);
    Tandry::ResetDeferredImageQueue();
    TPicture again("fz", nullptr);
    EXPECT_EQ(TestSupport::ReadFile(PictureFolder("fz") / "pic.ini"), written);
    ASSERT_EQ(again.GetFindables().size(), 1u);
    // The names come from the hand-written line, which shows that line was matched.
    EXPECT_EQ(again.GetFindables()[0]->itemNames, std::vector<std::string>{"lamp"});
}

TEST_F(TPictureLoadTest, ItemNamesWithBlanksReadTheSameBeforeAndAfterTheRewrite)
{
    // trash/b has no line, so the first load rewrites pic.ini, whose store
    // trims every comma piece of a line.
    const struct {
        const char* line;
        std::vector<std::string> names;
    } cases[] = {
        {"/ =", {"="}},
        {"a/b /", {"a", "b"}},
        {" a / b c /d ", {"a", "b c", "d"}},
        {"old key/x  y", {"old key", "x  y"}},
        {"a/ /b", {"a", "b"}},
        {"  /  ", {}},
        // The store trims spaces only: a tab stays a part of the name.
        {"a\t/ \tb", {"a\t", "\tb"}},
    };
    std::filesystem::create_directories(PictureFolder("fz"));
    TestSupport::WriteFile(PictureFolder("fz") / "layers.ini",
                           "[fz]\ntrash/a = 0 0 0 0 0 255 1\ntrash/b = 4 0 0 0 0 255 2\n");
    for (const auto& [line, names] : cases) {
        SCOPED_TRACE(line);
        // Only trash/a gets a line, so every first load rewrites the file to add one for trash/b.
        TestSupport::WriteFile(PictureFolder("fz") / "pic.ini", std::string("[fz]\ntrash/a = ") + line + "\n");
        Tandry::ResetDeferredImageQueue();
        TPicture first("fz", nullptr);
        ASSERT_EQ(first.GetFindables().size(), 2u);
        // trash/a sorts first because its depth, the last layers.ini number, is 1 against 2 for
        // trash/b.
        EXPECT_EQ(first.GetFindables()[0]->itemNames, names);
        const std::string rewritten = TestSupport::ReadFile(PictureFolder("fz") / "pic.ini");
        EXPECT_NE(rewritten.find("trash/b = ,1.00,0,1.00\n"), std::string::npos) << rewritten;

        Tandry::ResetDeferredImageQueue();
        TPicture again("fz", nullptr);
        EXPECT_EQ(again.GetFindables()[0]->itemNames, names);
        // The second load reads the rewritten line to the same names and writes nothing, so the
        // trimming and splitting survive the round trip.
        EXPECT_EQ(TestSupport::ReadFile(PictureFolder("fz") / "pic.ini"), rewritten);
    }
}

TEST_F(TPictureLoadTest, APicIniThatWouldNotReadBackTheSameIsNotRewritten)
{
    // A "]" before the "[" names the section "fz]": written out as "[fz]]"
    // it would read back as "fz", and its line would give trash/b the item
    // its first load did not have.
    std::filesystem::create_directories(PictureFolder("fz"));
    TestSupport::WriteFile(PictureFolder("fz") / "layers.ini",
                           "[fz]\ntrash/a = 0 0 0 0 0 255 1\ntrash/b = 4 0 0 0 0 255 2\n");
    // The "]x[fz]" line opens a section that the loader reads as "fz]". trash/b's "lamp" line sits
    // in that section, not in "fz".
    const std::string pic = "[fz]\ntrash/a = cup\n]x[fz]\ntrash/b = lamp\n";
    TestSupport::WriteFile(PictureFolder("fz") / "pic.ini", pic);
    std::vector<std::string> debugLines;
    // Collects the debug text, so the test can check that each load reports why it kept the file.
    Platform::SetDebugSink([&debugLines](const std::string& text) { debugLines.push_back(text); });
    // Two loads check that refusing the rewrite repeats: each load skips the write and logs once.
    for (int load = 0; load < 2; ++load) {
        SCOPED_TRACE(load);
        Tandry::ResetDeferredImageQueue();
        TPicture picture("fz", nullptr);
        ASSERT_EQ(picture.GetFindables().size(), 2u);
        EXPECT_EQ(picture.GetFindables()[0]->itemNames, std::vector<std::string>{"cup"});
        // trash/b's line sits in section "fz]", so it gets no item names.
        EXPECT_TRUE(picture.GetFindables()[1]->itemNames.empty());
        EXPECT_EQ(TestSupport::ReadFile(PictureFolder("fz") / "pic.ini"), pic);
    }
    // Clears the sink before debugLines goes out of scope.
    Platform::SetDebugSink({});
    EXPECT_EQ(debugLines, std::vector<std::string>(
                              2, "Hidden-object picture \"fz\": pic.ini left as it is; written again it would "
                                 "not read back the same\n"));
}

} // namespace
