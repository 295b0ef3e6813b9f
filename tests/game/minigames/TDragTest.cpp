// The draggable part over the widget manager: a box part in a 400 x 300
// container takes the press, the drag steps and the release as the manager
// delivers them, and reports them to a recording listener. Then the
// assembly part's flight home, its drawing and the hit tests of both part
// kinds on pictures of their own.
#include "game/minigames/ImgPart.h"
#include "game/minigames/MinigameImage.h"
#include "game/minigames/SPart.h"
#include "game/minigames/TDrag.h"
#include "game/minigames/TDragListener.h"
#include "graphics/context/Graphics.h"
#include "graphics/context/GraphicsState.h"
#include "graphics/display/DDImage.h"
#include "graphics/image/MemoryImage.h"
#include "tests/game/minigames/MinigameFixture.h"
#include "widgets/WidgetManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

using Tandry::Point;
using Tandry::TDrag;

// The least part a TDrag can be made of; it notes the presses it takes as a
// plain widget.
class BoxPart : public Tandry::Widget {
public:
    // BoxPart leaves these two abstract, yet the fixture holds a TDrag<BoxPart> and the tests call
    // both on it, so the TDrag template is what supplies them.
    virtual void SetDragEnabled(bool on) = 0;
    virtual bool IsDragging() const = 0;
    using Widget::MouseDown;
    // The using-declaration keeps the other MouseDown overloads of Widget visible beside this
    // override. Each plain press is stored with the button as x and the click count as y, which is
    // why the disabled test reads a left single click as Point(0, 1).
    void MouseDown(int, int, int button, int clicks) override { plainPresses.push_back({button, clicks}); }
    std::vector<Point> plainPresses;
};

class RecordingListener : public Tandry::TDragListener<BoxPart> {
public:
    // The grab arrives in the part's own coordinates: a press at (170, 110) on a part placed at
    // (150, 100) is recorded as (20, 10).
    void OnTake(const Point& grab, TDrag<BoxPart>*) override { takes.push_back(grab); }
    void OnMove(const Point& position, TDrag<BoxPart>* part) override
    {
        moves.push_back(position);
        // The base OnMove runs after the recording, so the part still follows the mouse the way
        // the default listener does; the step tests rely on it for the part's new position.
        TDragListener::OnMove(position, part);
    }
    bool OnDrop(TDrag<BoxPart>* part) override
    {
        // The position is taken at release, before the answer is returned; a false answer makes
        // the part go back afterwards, so the recorded point is where it was dropped, not where it
        // ends.
        drops.push_back({part->x, part->y});
        return answer;
    }
    bool answer = true;
    std::vector<Point> takes;
    std::vector<Point> moves;
    std::vector<Point> drops;
};

// The part sits at (150, 100), 100 x 50, inside a 400 x 300 container at the origin, so screen and
// container coordinates coincide in every drag below.
class TDragTest : public MinigameTest::MinigameFixture {
protected:
    void SetUp() override
    {
        MinigameFixture::SetUp();
        if (HasFatalFailure())
            return;
        // The part joins the container before the container joins the manager, so it is already
        // inside it when the manager starts delivering mouse events.
        container.Resize(0, 0, 400, 300);
        part.Resize(150, 100, 100, 50);
        container.AddWidget(&part);
        Manager().AddWidget(&container);
    }
    void TearDown() override
    {
        // Container and part are fixture members, so both are detached here before the members
        // themselves are destroyed.
        Manager().RemoveWidget(&container);
        container.RemoveAllWidgets();
        MinigameFixture::TearDown();
    }
    Tandry::WidgetManager& Manager() { return *started.Game().mWidgetManager; }
    // A press at the screen point, the drag steps and the release at the last.
    void Drag(Point from, const std::vector<Point>& steps)
    {
        // The move comes before the press so the manager already has the pointer at the press
        // point when the button goes down. With no steps the release falls on the press point
        // itself.
        Manager().MouseMove(from.x, from.y);
        Manager().MouseDown(from.x, from.y, 1);
        for (const Point& step : steps)
            Manager().MouseMove(step.x, step.y);
        const Point end = steps.empty() ? from : steps.back();
        Manager().MouseUp(end.x, end.y, 1);
    }

    Tandry::Widget container;
    RecordingListener listener;
    TDrag<BoxPart> part{&listener};
};

TEST_F(TDragTest, APressAndReleaseInPlaceIsADropWhoseAnswerIsIgnored)
{
    listener.answer = false;
    Drag({170, 110}, {});
    EXPECT_EQ(listener.takes, std::vector<Point>{Point(20, 10)}) << "the grab in the part's coordinates";
    EXPECT_TRUE(listener.moves.empty());
    EXPECT_EQ(listener.drops, std::vector<Point>{Point(150, 100)});
    EXPECT_EQ(part.x, 150);
    EXPECT_FALSE(part.IsDragging());
}

TEST_F(TDragTest, APartStopsWithThirtyPercentOutsideEachSideOfItsArea)
{
    struct ClampCase {
        Point to;
        Point stop;
    };
    // From the press at (200, 125): far past the right, left, bottom and top.
    const ClampCase cases[] = {
        {{3000, 125}, {330, 100}},
        {{-3000, 125}, {-30, 100}},
        {{200, 3000}, {150, 265}},
        {{200, -3000}, {150, -15}},
        {{3000, 3000}, {330, 265}},
    };
    // The limits are 30% of the part's size outside the 400 x 300 area: 30 of the width 100 gives
    // x from -30 to 400 - 100 + 30 = 330, and 15 of the height 50 gives y from -15 to 300 - 50 +
    // 15 = 265.
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to.x << "," << c.to.y);
        // Each case starts again from the home placement, because the previous case left the part
        // clamped at an edge.
        part.Resize(150, 100, 100, 50);
        Drag({200, 125}, {c.to});
        EXPECT_EQ(Point(part.x, part.y), c.stop);
        EXPECT_EQ(part.area, Tandry::Rect(0, 0, 400, 300)) << "the parent's rectangle by default";
    }
}

TEST_F(TDragTest, WhenTheLimitsCrossTheUpperOneWins)
{
    // A part wider than its area: the left limit -30 lies right of the
    // right one, 400 - 700 = -300.
    part.Resize(150, 100, 1000, 50);
    Drag({200, 125}, {{100, 125}});
    EXPECT_EQ(part.x, -300);
}

TEST_F(TDragTest, AStepBackOntoTheStartIsNotApplied)
{
    // The first step, 10 to the right, moves the part from 150 to 160. The second step returns the
    // mouse to the press point, and it neither moves the part nor reaches the listener.
    Drag({200, 125}, {{210, 125}, {200, 125}});
    EXPECT_EQ(listener.moves, std::vector<Point>{Point(160, 100)}) << "only the first step moved it";
    EXPECT_EQ(Point(part.x, part.y), Point(160, 100));
}

TEST_F(TDragTest, ARefusedDropPutsThePartBackWithoutAMove)
{
    listener.answer = false;
    // The 60 by 40 step puts the part at (210, 140), which is the point the drop records; after
    // the refusal the part stands at (150, 100) again.
    Drag({200, 125}, {{260, 165}});
    ASSERT_EQ(listener.moves.size(), 1u);
    EXPECT_EQ(listener.drops, std::vector<Point>{Point(210, 140)});
    EXPECT_EQ(Point(part.x, part.y), Point(150, 100));
    EXPECT_EQ(listener.moves.size(), 1u) << "no resize notification on the way back";
}

TEST_F(TDragTest, ADisabledPartTakesPressesAsAPlainWidgetAndNeverDrags)
{
    // With dragging switched off, the press reaches BoxPart's own MouseDown, and no take, move or
    // drop reaches the listener.
    part.SetDragEnabled(false);
    Drag({200, 125}, {{260, 165}});
    EXPECT_EQ(part.plainPresses, std::vector<Point>{Point(0, 1)}) << "left button, one click";
    EXPECT_TRUE(listener.takes.empty());
    EXPECT_TRUE(listener.moves.empty());
    EXPECT_TRUE(listener.drops.empty());
    EXPECT_EQ(Point(part.x, part.y), Point(150, 100));
}

TEST_F(TDragTest, APressedPartIsRaisedToTheTopOfItsParent)
{
    // The part added last sits last in the container's children, on top. The press moves the
    // dragged part there instead. The extra part is a local, so it is removed before it goes out
    // of scope.
    TDrag<BoxPart> above{&listener};
    above.Resize(0, 0, 50, 50);
    container.AddWidget(&above);
    ASSERT_EQ(container.children.back(), &above);
    Drag({200, 125}, {});
    EXPECT_EQ(container.children.back(), &part);
    container.RemoveWidget(&above);
}

// An image of a size, every pixel one colour.
std::unique_ptr<Tandry::DDImage> Solid(int width, int height, uint32_t argb)
{
    auto image = std::make_unique<Tandry::DDImage>(nullptr);
    // The width is widened to size_t before the multiply, so the pixel count is not computed in
    // int.
    const std::vector<uint32_t> pixels(static_cast<size_t>(width) * height, argb);
    image->SetBits(pixels.data(), width, height, true);
    return image;
}

// The defaults: follow the mouse, keep the drop.
template <typename T>
class DefaultListener : public Tandry::TDragListener<T> {};

// The picture lies at (100.6, 100) and the shadow at (106, 104), both 40 x 30, and there is no
// mask. FitToImages then spans both, giving 46 x 34.
class SPartTest : public ::testing::Test {
protected:
    class Part : public TDrag<Tandry::SPart> {
    public:
        Part() : TDrag(&listener) {}
        DefaultListener<Tandry::SPart> listener;
    };
    void SetUp() override
    {
        main.image = mainPicture.get();
        shadow.image = shadowPicture.get();
        main.x = 100.6f;
        main.y = 100.0f;
        shadow.x = 106.0f;
        shadow.y = 104.0f;
        part.Setup(1, &main, &shadow, nullptr, 0.0f, 0.0f);
        part.FitToImages();
    }
    std::unique_ptr<Tandry::DDImage> mainPicture = Solid(40, 30, 0xFF4080C0u);
    std::unique_ptr<Tandry::DDImage> shadowPicture = Solid(40, 30, 0x80000000u);
    Tandry::MinigameImage main;
    Tandry::MinigameImage shadow;
    Part part;
};

TEST_F(SPartTest, SetupMakesThePicturesOffsetsFromTheSmallestTruncatedCorner)
{
    // The corner is the smallest truncated position, (100, 100), and each picture keeps only its
    // offset from it: the picture keeps 0.6, the shadow keeps (6, 4).
    EXPECT_EQ(Point(part.x, part.y), Point(100, 100));
    EXPECT_EQ(main.x, 100.6f - 100.0f) << "only the fraction stays";
    EXPECT_FLOAT_EQ(shadow.x, 6.0f);
    EXPECT_FLOAT_EQ(shadow.y, 4.0f);
    EXPECT_EQ(part.width, 46);
    EXPECT_EQ(part.height, 34);
    EXPECT_EQ(part.homeX, 100.0f);
}

TEST_F(SPartTest, SentHomeFromHomeItArrivesOnTheNextUpdate)
{
    // While returning the part is disabled; one update at home ends the flight and enables it
    // again.
    part.ReturnHome();
    EXPECT_TRUE(part.returning);
    EXPECT_FALSE(part.enabled);
    part.UpdatePart(0.01f);
    EXPECT_FALSE(part.returning);
    EXPECT_TRUE(part.enabled);
    EXPECT_EQ(Point(part.x, part.y), Point(100, 100));
}

TEST_F(SPartTest, AFlightOfTwoHundredFiftyPixelsCurvesHomeInHalfASecond)
{
    // 150 across and 200 down from home: 250 pixels at 500 a second.
    part.Resize(250, 300, part.width, part.height);
    part.ReturnHome();
    // The distance is sqrt(150 * 150 + 200 * 200) = 250 pixels at 500 a second, so the flight
    // lasts 0.5 s and 2.0 of it passes each second.
    EXPECT_FLOAT_EQ(part.flightSpeed, 2.0f);
    part.UpdatePart(0.125f);
    part.UpdatePart(0.125f);
    // A quarter second: a = 0.5 and b = sin(pi / 4).
    const double b = std::sin(std::numbers::pi / 4.0);
    // Across, the path follows the sine: 250 - 0.707 * 150 = 143.9, truncated to 143. Down, it is
    // linear: 300 - 0.5 * 200 = 200.
    EXPECT_EQ(part.x, static_cast<int>(250.0 + b * -150.0));
    EXPECT_EQ(part.y, static_cast<int>(300.0 + 0.5 * -200.0));
    part.UpdatePart(0.125f);
    part.UpdatePart(0.125f);
    EXPECT_EQ(Point(part.x, part.y), Point(100, 100)) << "home at half a second";
    // Arriving home at 0.5 s does not yet end the flight; the update after it clears returning and
    // enables the part.
    part.UpdatePart(0.125f);
    EXPECT_FALSE(part.returning);
    EXPECT_TRUE(part.enabled);
}

TEST_F(SPartTest, AtFullGlowThePictureIsAddedAgainAtFortyPercent)
{
    // With the shadow's alpha at zero, only the picture and its glow reach the ground. The points
    // (40, 10) and (10, 30) lie just outside the 40 x 30 picture and must keep the ground colour.
    part.glow = 1.0f;
    part.shadowAlpha = 0.0f;
    const std::vector<uint32_t> ground(64 * 48, 0xFF202020u);
    Tandry::MemoryImage drawn;
    drawn.SetBits(ground.data(), 64, 48, true);
    {
        Tandry::Graphics g(&drawn);
        part.Draw(&g);
    }
    // The same picture drawn at the part's offset, then added at 0.4.
    Tandry::MemoryImage expected;
    expected.SetBits(ground.data(), 64, 48, true);
    {
        Tandry::Graphics g(&expected);
        g.DrawImage(mainPicture.get(), 0, 0);
        g.SetColorizeImages(true);
        g.SetColor(Tandry::Color::White.WithAlpha(0.4f));
        g.SetDrawMode(Tandry::DRAWMODE_ADDITIVE);
        g.DrawImage(mainPicture.get(), 0, 0);
    }
    for (const Point at : {Point(0, 0), Point(20, 15), Point(39, 29), Point(40, 10), Point(10, 30)})
        EXPECT_EQ(drawn.GetPixel(at.x, at.y), expected.GetPixel(at.x, at.y)) << at.x << "," << at.y;
    EXPECT_NE(drawn.GetPixel(20, 15), 0xFF4080C0u) << "brighter than the picture alone";
}

TEST_F(SPartTest, TheHitMaskDecidesWhereThePartIsTaken)
{
    // A mask whose left half is transparent, one pixel of alpha 1 in it.
    std::vector<uint32_t> pixels(40 * 30, 0xFFFFFFFFu);
    // Columns 0 to 19 become fully transparent, except (5, 5), whose alpha is 1.
    for (int py = 0; py < 30; ++py)
        for (int px = 0; px < 20; ++px)
            pixels[static_cast<size_t>(py) * 40 + px] = 0;
    pixels[5 * 40 + 5] = 0x01000000u;
    Tandry::DDImage maskPicture(nullptr);
    maskPicture.SetBits(pixels.data(), 40, 30, true);
    // Picture, shadow and mask all at (100, 100) of the scene.
    Tandry::MinigameImage mask;
    mask.image = &maskPicture;
    Tandry::MinigameImage otherMain;
    otherMain.image = mainPicture.get();
    Tandry::MinigameImage otherShadow;
    otherShadow.image = shadowPicture.get();
    for (Tandry::MinigameImage* record : {&mask, &otherMain, &otherShadow}) {
        record->x = 100.0f;
        record->y = 100.0f;
    }
    Part masked;
    masked.Setup(2, &otherMain, &otherShadow, &mask, 0.0f, 0.0f);
    struct HitCase {
        Point at;
        bool hit;
    };
    // (10, 10) is transparent, (5, 5) is hit at alpha 1, (25, 10) and the last pixel (39, 29) are
    // opaque, and (40, 10) lies past the mask's width.
    const HitCase cases[] = {{{10, 10}, false}, {{5, 5}, true}, {{25, 10}, true}, {{39, 29}, true}, {{40, 10}, false}};
    for (const HitCase& c : cases)
        EXPECT_EQ(masked.HitTestPoint(c.at.x, c.at.y), c.hit) << c.at.x << "," << c.at.y;
    EXPECT_TRUE(part.HitTestPoint(10, 10)) << "without a mask the picture decides";
    // Once the part is no longer placed, even an opaque picture pixel does not take it.
    part.SetPlaced(false);
    EXPECT_FALSE(part.HitTestPoint(10, 10)) << "a used part is not taken again";
}

TEST(ImgPartTest, OnlyAPiecePixelAboveAlphaFiveIsHit)
{
    class PieceGroup : public TDrag<Tandry::ImgPart> {
    public:
        PieceGroup() : TDrag(&listener) {}
        DefaultListener<Tandry::ImgPart> listener;
    };
    // Two 2 x 1 pieces: alphas 5 and 6, then 0 and 255, the second 10 to
    // the right.
    Tandry::DDImage first(nullptr);
    const uint32_t firstRow[2] = {0x05FFFFFFu, 0x06FFFFFFu};
    first.SetBits(firstRow, 2, 1, true);
    Tandry::DDImage second(nullptr);
    const uint32_t secondRow[2] = {0x00FFFFFFu, 0xFFFFFFFFu};
    second.SetBits(secondRow, 2, 1, true);
    Tandry::MinigameImage a;
    a.image = &first;
    a.x = 30.7f;
    a.y = 40.0f;
    Tandry::MinigameImage b;
    b.image = &second;
    PieceGroup group;
    // The group's corner is the truncated (30, 40), and the piece keeps the 0.7 fraction as its
    // offset.
    group.Setup(&a, nullptr, "parts/01");
    EXPECT_EQ(Point(group.x, group.y), Point(30, 40));
    EXPECT_EQ(a.x, 30.7f - 30.0f) << "only the fraction stays with the picture";
    b.x = 10.0f;
    group.pieces.push_back({&b, "parts/02", 40.0f, 40.0f});
    // The second piece starts 10 to the right and is 2 wide, so the group spans 12 x 1.
    group.FitToPieces();
    EXPECT_EQ(group.width, 12);
    EXPECT_EQ(group.height, 1);
    // Only pixel 1 (alpha 6) and pixel 11 (alpha 255 in the second piece) are hit. Alpha 5 at
    // pixel 0 and alpha 0 at pixel 10 are not, and pixels 2 to 9 lie between the pieces.
    const bool expected[12] = {false, true, false, false, false, false, false, false, false, false, false, true};
    for (int px = 0; px < 12; ++px)
        EXPECT_EQ(group.HitTestPoint(px, 0), expected[px]) << px;
    EXPECT_FALSE(group.HitTestPoint(1, 1));
}

} // namespace
