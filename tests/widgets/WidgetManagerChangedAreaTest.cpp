// A top-level widget drawn alone, frame after frame, that the manager records
// and that says which part of it changed: the manager draws only that part
// while the screen image still holds the widget's last frame and its record
// shows nothing else changed, and the whole widget whenever it may not.
#include "widgets/WidgetManager.h"

#include "graphics/image/MemoryImage.h"
#include "widgets/RecordingWidget.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Tandry::Color;
using Tandry::Rect;
using WidgetTest::RecordingWidget;
using WidgetTest::Tree;

constexpr int kSize = 64;
constexpr uint32_t kMarker = 0xFF0000FFu;
// A pixel outside the changed part, and one inside it.
constexpr int kOutside = 40;
constexpr int kInside = 12;

// Public: the table's steps reach into it.
class ChangedAreaTest : public ::testing::Test {
public:
    ChangedAreaTest()
    {
        screen.Create(kSize, kSize);
        other.Create(kSize, kSize);
        tree.manager.drawImage = &screen;
        tree.manager.drawOffsetRect = Rect(0, 0, kSize, kSize);
        below = &tree.Add("below", 0, 0, 8, 8);
        widget = &tree.Add("W", 0, 0, kSize, kSize);
        widget->fills = true;
        widget->fillColor = Color(255, 0, 0);
        widget->redrawsAroundChanges = true;
        widget->changedArea = [this](Rect* area) {
            *area = changed;
            return reports;
        };
        cursor = &tree.Make("K", 0, 0, 4, 4);
    }
    ~ChangedAreaTest() override { tree.manager.cursorWidget = nullptr; }

    // Two frames (the first draws every widget, the second the board alone),
    // then markers on the screen and the widget dirty again, as a board that
    // redraws every update is.
    void FirstFrameThenMark(Tandry::MemoryImage& image)
    {
        EXPECT_TRUE(tree.manager.DrawScreen());
        widget->dirty = true;
        EXPECT_TRUE(tree.manager.DrawScreen());
        Put(image, kOutside, kOutside);
        Put(image, kInside, kInside);
        widget->dirty = true;
    }
    static void Put(Tandry::MemoryImage& image, int x, int y) { image.GetBits()[y * kSize + x] = kMarker; }
    uint32_t At(int x, int y) { return screen.GetPixel(x, y); }

    Tree tree;
    Tandry::MemoryImage screen;
    Tandry::MemoryImage other;
    RecordingWidget* below = nullptr;
    RecordingWidget* widget = nullptr;
    RecordingWidget* cursor = nullptr;
    Rect changed{10, 10, 5, 5};
    bool reports = true;
};

TEST_F(ChangedAreaTest, OnlyTheChangedPartIsDrawnOverTheWidgetsLastFrame)
{
    FirstFrameThenMark(screen);
    EXPECT_TRUE(tree.manager.DrawScreen());
    EXPECT_EQ(At(kOutside, kOutside), kMarker);
    EXPECT_EQ(At(kInside, kInside), 0xFFFF0000u);

    // Nothing changed: nothing is drawn and the pass says so.
    changed = Rect(30, 30, 0, 0);
    Put(screen, kInside, kInside);
    widget->dirty = true;
    EXPECT_FALSE(tree.manager.DrawScreen());
    EXPECT_EQ(At(kInside, kInside), kMarker);
    EXPECT_FALSE(widget->dirty);
}

TEST_F(ChangedAreaTest, TheWholeWidgetIsDrawnWhenTheScreenMayNotHoldItsLastFrame)
{
    struct Case {
        std::string name;
        std::function<void(ChangedAreaTest&)> before;
    };
    const Case cases[] = {
        {"the widget is not recorded, whatever it reports",
         [](ChangedAreaTest& t) { t.widget->redrawsAroundChanges = false; }},
        {"a widget below is dirty too", [](ChangedAreaTest& t) { t.below->dirty = true; }},
        {"the cursor widget is shown", [](ChangedAreaTest& t) {
             t.tree.manager.cursorWidget = t.cursor;
             t.cursor->dirty = true;
         }},
        {"everything was marked dirty", [](ChangedAreaTest& t) { t.tree.manager.MarkAllDirty(); }},
        {"something else drew on the screen", [](ChangedAreaTest& t) { t.tree.manager.ForgetDrawnFrame(); }},
        {"the widget moved", [](ChangedAreaTest& t) { t.widget->x = 1; }},
        {"the screen was offset", [](ChangedAreaTest& t) { t.tree.manager.drawOffsetRect.x = 1; }},
        {"the widget flags changed", [](ChangedAreaTest& t) { t.tree.manager.widgetFlags ^= 0x08; }},
        // Last: it stays in the tree.
        {"a clean widget lies above", [](ChangedAreaTest& t) {
             RecordingWidget& above = t.tree.Add("above", 50, 50, 4, 4);
             above.dirty = false;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChangedAreaTest& t = *this;
        t.reports = true;
        t.widget->redrawsAroundChanges = true;
        t.widget->x = 0;
        t.tree.manager.drawOffsetRect = Rect(0, 0, kSize, kSize);
        t.tree.manager.cursorWidget = nullptr;
        t.tree.manager.MarkAllDirty();
        FirstFrameThenMark(screen);
        c.before(t);
        EXPECT_TRUE(tree.manager.DrawScreen());
        // Offsets move the widget's pixels; the marker is covered either way.
        EXPECT_NE(At(kOutside, kOutside), kMarker);
    }
}

TEST_F(ChangedAreaTest, TheDrawnAreaCollectsThePartsUntilTakenAndAWholePassSaysSo)
{
    Rect area;
    FirstFrameThenMark(screen);
    EXPECT_FALSE(tree.manager.TakeDrawnArea(&area)) << "the first frames were drawn whole";
    EXPECT_FALSE(tree.manager.TakeDrawnArea(&area)) << "nothing drawn since";

    EXPECT_TRUE(tree.manager.DrawScreen());
    changed = Rect(30, 2, 4, 4);
    widget->dirty = true;
    EXPECT_TRUE(tree.manager.DrawScreen());
    ASSERT_TRUE(tree.manager.TakeDrawnArea(&area));
    EXPECT_EQ(area, Rect(10, 2, 24, 13));

    widget->redrawsAroundChanges = false;
    widget->dirty = true;
    EXPECT_TRUE(tree.manager.DrawScreen());
    EXPECT_FALSE(tree.manager.TakeDrawnArea(&area));
}

TEST_F(ChangedAreaTest, AFirstFrameOnAnotherScreenImageIsDrawnWhole)
{
    FirstFrameThenMark(screen);
    Put(other, kOutside, kOutside);
    tree.manager.drawImage = &other;
    EXPECT_TRUE(tree.manager.DrawScreen());
    EXPECT_EQ(other.GetPixel(kOutside, kOutside), 0xFFFF0000u);
}

} // namespace
