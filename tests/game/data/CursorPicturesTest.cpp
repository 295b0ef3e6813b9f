// The sample's cursor pictures as a player sees them: for every cursor kind
// the game selects, a frame presented with the pointer at a known point
// shows the picture's hot point there (the arrow's tip, the fingertip, the
// middle of the door, the lens and the crosshair), found from the frame's
// pixels. While an item is carried the frame shows one arrow, at the
// pointer. The picture's coverage is read back from two frames, one over
// black and one over white.
#include "game/app/GameApp.h"
#include "game/app/GlobalResources.h"
#include "game/controls/CursorWidget.h"
#include "game/quest/items/QstItem.h"
#include "game/quest/pool/QstPoolExtBoard.h"
#include "game/quest/pool/QstPoolItemDrag.h"
#include "game/quest/scene/QstScene.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/DDImage.h"
#include "graphics/display/DDInterface.h"
#include "graphics/image/MemoryImage.h"
#include "graphics/types/Point.h"
#include "platform/headless/HeadlessPlatform.h"
#include "tests/game/support/SampleSceneFixture.h"
#include "widgets/Widget.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// A pixel belongs to the picture where it covers at least half.
constexpr int kCovered = 128;
// How far around the pointer the picture is looked for.
constexpr int kReach = 80;

using Tandry::Point;

// Which pixels of the screen a picture covers.
class Coverage {
public:
    Coverage() : mCovered(static_cast<size_t>(kWidth) * kHeight, false) {}
    bool At(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < kWidth && y < kHeight && mCovered[static_cast<size_t>(y) * kWidth + x];
    }
    void Set(int x, int y) { mCovered[static_cast<size_t>(y) * kWidth + x] = true; }

private:
    std::vector<bool> mCovered;
};

// Over black a pixel shows a × colour, over white a × colour + (1 − a) × 255:
// the difference is what the picture leaves uncovered.
Coverage CoverageOf(const Platform::HeadlessPresenter::Frame& overBlack, const Platform::HeadlessPresenter::Frame& overWhite)
{
    Coverage coverage;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const uint32_t black = overBlack.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
            const uint32_t white = overWhite.At(static_cast<uint32_t>(x), static_cast<uint32_t>(y));
            const int uncovered = static_cast<int>((white >> 8) & 0xFF) - static_cast<int>((black >> 8) & 0xFF);
            if (255 - uncovered >= kCovered)
                coverage.Set(x, y);
        }
    return coverage;
}

// The covered pixels near the pointer.
std::vector<Point> Near(const Coverage& coverage, Point pointer)
{
    std::vector<Point> found;
    for (int y = pointer.y - kReach; y <= pointer.y + kReach; ++y)
        for (int x = pointer.x - kReach; x <= pointer.x + kReach; ++x)
            if (coverage.At(x, y))
                found.push_back({x, y});
    return found;
}

// An arrow points up and left: its tip is the covered pixel with the least
// x + y (the leftmost of a tie).
std::optional<Point> ArrowTip(const Coverage& coverage, Point pointer)
{
    std::optional<Point> tip;
    for (const Point& p : Near(coverage, pointer))
        if (!tip || p.x + p.y < tip->x + tip->y || (p.x + p.y == tip->x + tip->y && p.x < tip->x))
            tip = p;
    return tip;
}

// The middle of the topmost covered row, on that row: a fingertip pointing up.
std::optional<Point> TopMiddle(const Coverage& coverage, Point pointer)
{
    const std::vector<Point> pixels = Near(coverage, pointer);
    if (pixels.empty())
        return std::nullopt;
    const int top = pixels.front().y;
    int left = pixels.front().x;
    int right = left;
    for (const Point& p : pixels)
        if (p.y == top)
            right = p.x;
    return Point{(left + right) / 2, top};
}

// A mark drawn about its middle (a door, a lens whose handle runs down and
// right, a crosshair): the middle of its topmost row across, of its leftmost
// column down.
std::optional<Point> MarkMiddle(const Coverage& coverage, Point pointer)
{
    const std::vector<Point> pixels = Near(coverage, pointer);
    const std::optional<Point> top = TopMiddle(coverage, pointer);
    if (!top)
        return std::nullopt;
    int leftX = pixels.front().x;
    for (const Point& p : pixels)
        leftX = std::min(leftX, p.x);
    int upper = kHeight;
    int lower = -1;
    for (const Point& p : pixels)
        if (p.x == leftX) {
            upper = std::min(upper, p.y);
            lower = std::max(lower, p.y);
        }
    return Point{top->x, (upper + lower) / 2};
}

using HotPointFinder = std::function<std::optional<Point>(const Coverage&, Point)>;

// The whole screen in one colour, under everything else.
class Backdrop : public Tandry::Widget {
public:
    void Draw(Tandry::Graphics* g) override
    {
        g->SetColor(colour);
        g->FillRect(0, 0, width, height);
    }
    Tandry::Color colour;
};

class CursorPicturesTest : public ShellTest::SampleSceneFixture {
protected:
    void SetUp() override
    {
        SampleSceneFixture::SetUp();
        if (HasFatalFailure())
            return;
        Tandry::GameApp& game = Game();
        ASSERT_NE(game.mDDInterface, nullptr);
        ASSERT_NE(game.mWidgetManager, nullptr);
        // The blank picture and the overlay the start-up makes.
        game.mBlankCursorImage = new Tandry::DDImage(game.mDDInterface);
        game.mBlankCursorImage->Create(1, 1);
        game.mBlankCursorImage->GetBits()[0] = 0;
        game.mBlankCursorImage->MarkBitsChanged();
        game.mCursorWidget = new Tandry::CursorWidget();
        game.mWidgetManager->cursorWidget = game.mCursorWidget;
        // The pointer is over the window and the painted cursors are on.
        game.mMouseInWindow = true;
        game.mCustomCursorsEnabled = true;
        backdrop.Resize(0, 0, kWidth, kHeight);
        game.mWidgetManager->AddWidget(&backdrop);
    }
    void TearDown() override
    {
        if (Game().mWidgetManager != nullptr)
            Game().mWidgetManager->RemoveWidget(&backdrop);
        SampleSceneFixture::TearDown();
    }

    Tandry::GameApp& Game() { return started.Game(); }
    Platform::HeadlessPresenter& Presenter()
    {
        return dynamic_cast<Platform::HeadlessPresenter&>(Platform::GetPlatform().GetPresenter());
    }

    // The pointer there, for the display's cursor and for the widgets.
    void PointerAt(Point pointer)
    {
        Tandry::GameApp& game = Game();
        game.mDDInterface->mCursorX = pointer.x;
        game.mDDInterface->mCursorY = pointer.y;
        game.mWidgetManager->mouseX = pointer.x;
        game.mWidgetManager->mouseY = pointer.y;
    }
    Platform::HeadlessPresenter::Frame FrameOver(const Tandry::Color& colour)
    {
        backdrop.colour = colour;
        Game().mWidgetManager->MarkAllDirty();
        Game().mCursorWidget->MarkDirty();
        EXPECT_TRUE(Game().DrawDirtyStuff());
        Platform::HeadlessPresenter::Frame frame = Presenter().GetLastFrame();
        EXPECT_EQ(frame.width, static_cast<uint32_t>(kWidth));
        EXPECT_EQ(frame.height, static_cast<uint32_t>(kHeight));
        return frame;
    }
    // What the pictures drawn now cover, with the pointer there.
    Coverage CoverageAt(Point pointer)
    {
        PointerAt(pointer);
        const Platform::HeadlessPresenter::Frame overBlack = FrameOver(Tandry::Color(0, 0, 0));
        const Platform::HeadlessPresenter::Frame overWhite = FrameOver(Tandry::Color(255, 255, 255));
        if (overBlack.pixels.size() != overWhite.pixels.size() ||
            overBlack.pixels.size() != static_cast<size_t>(kWidth) * kHeight)
            return Coverage();
        return CoverageOf(overBlack, overWhite);
    }
    void ExpectHotPointAt(const HotPointFinder& find, Point pointer)
    {
        const std::optional<Point> hot = find(CoverageAt(pointer), pointer);
        ASSERT_TRUE(hot.has_value()) << "no picture near " << pointer.x << "," << pointer.y;
        EXPECT_LE(std::abs(hot->x - pointer.x), 1) << "hot point " << hot->x << "," << hot->y;
        EXPECT_LE(std::abs(hot->y - pointer.y), 1) << "hot point " << hot->x << "," << hot->y;
    }

    Backdrop backdrop;
};

// Two points, one of them odd in both coordinates, away from the edges.
const Point kPointers[] = {{300, 200}, {701, 455}};

TEST_F(CursorPicturesTest, EveryKindShowsItsHotPointAtThePointer)
{
    const struct {
        int kind;
        const char* what;
        HotPointFinder find;
    } cases[] = {
        {1, "arrow", ArrowTip},
        {2, "red arrow", ArrowTip},
        {3, "door", MarkMiddle},
        {4, "hand", TopMiddle},
        {5, "magnifier", MarkMiddle},
        {6, "crosshair", MarkMiddle},
        {7, "crosshair after a hit", MarkMiddle},
        {8, "crosshair after a miss", MarkMiddle},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Game().SetCursorType(c.kind);
        for (const Point& pointer : kPointers)
            ExpectHotPointAt(c.find, pointer);
    }
}

TEST_F(CursorPicturesTest, TheHandHoldingOnAndTheBreathingMarksKeepTheirHotPoint)
{
    // Over the hand, a press shows the holding hand.
    Game().SetCursorType(4);
    Game().SetCursorLock(true);
    ASSERT_EQ(Game().mCursorWidget->ShownImage(), Tandry::IMAGE_CURSOR_HAND2);
    ExpectHotPointAt(TopMiddle, kPointers[1]);
    Game().SetCursorLock(false);

    // The door and the magnifier at the small end of their breath.
    for (const int kind : {3, 5}) {
        SCOPED_TRACE(kind);
        Game().SetCursorType(kind);
        Tandry::CursorWidget& overlay = *Game().mCursorWidget;
        while (overlay.scale > overlay.maxScale + 0.01f)
            overlay.Update();
        ExpectHotPointAt(MarkMiddle, kPointers[1]);
    }
}

TEST_F(CursorPicturesTest, TheBlankKindShowsNothing)
{
    Game().SetCursorType(0);
    EXPECT_TRUE(Near(CoverageAt(kPointers[0]), kPointers[0]).empty());
}

// Where the arrow picture lies whole within the covered pixels, give or take
// the odd pixel at its rim; neighbouring places count as one.
std::vector<Point> ArrowsIn(const Coverage& coverage, Point pointer, Tandry::MemoryImage& arrow)
{
    std::vector<Point> shape;
    for (int y = 0; y < arrow.mHeight; ++y)
        for (int x = 0; x < arrow.mWidth; ++x)
            if ((arrow.GetPixel(x, y) >> 24) >= static_cast<uint32_t>(kCovered))
                shape.push_back({x, y});
    std::vector<Point> found;
    if (shape.empty())
        return found;
    for (int top = pointer.y - kReach; top <= pointer.y + kReach; ++top)
        for (int left = pointer.x - kReach; left <= pointer.x + kReach; ++left) {
            size_t inside = 0;
            for (const Point& p : shape)
                if (coverage.At(left + p.x, top + p.y))
                    ++inside;
            if (inside * 100 < shape.size() * 97)
                continue;
            bool counted = false;
            for (const Point& other : found)
                counted = counted || (std::abs(other.x - left) <= 2 && std::abs(other.y - top) <= 2);
            if (!counted)
                found.push_back({left, top});
        }
    return found;
}

TEST_F(CursorPicturesTest, WhileAnItemIsCarriedOneArrowShowsAtThePointer)
{
    Tandry::QstItem* key = Scene("lamphouse") != nullptr ? Scene("lamphouse")->FindItem("key") : nullptr;
    ASSERT_NE(key, nullptr);
    Tandry::QstPoolExtBoard overlay;
    overlay.Resize(0, 0, kWidth, kHeight);
    auto* drag = new Tandry::QstPoolItemDrag(key, "pool");
    overlay.AddItem(drag);
    overlay.UpdateItems(1.0f);
    ASSERT_EQ(drag->alpha, 1.0f);
    Game().mWidgetManager->AddWidget(&overlay);
    Game().SetCursorType(1);

    auto* arrow = dynamic_cast<Tandry::MemoryImage*>(Tandry::IMAGE_CURSOR_ARROW);
    ASSERT_NE(arrow, nullptr);
    const Point pointer = kPointers[0];
    const Coverage coverage = CoverageAt(pointer);
    Game().mWidgetManager->RemoveWidget(&overlay);

    EXPECT_EQ(ArrowsIn(coverage, pointer, *arrow).size(), 1u);
    const std::optional<Point> tip = ArrowTip(coverage, pointer);
    ASSERT_TRUE(tip.has_value());
    EXPECT_LE(std::abs(tip->x - pointer.x), 1) << tip->x << "," << tip->y;
    EXPECT_LE(std::abs(tip->y - pointer.y), 1) << tip->x << "," << tip->y;
}

} // namespace
