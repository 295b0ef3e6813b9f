// The transitions between two boards that fill the screen with one colour,
// driven by the headless millisecond counter: when each kind ends, what its
// frames show at given times (compared with the same picture drawn directly),
// the durations read from the settings, and the counter's wrap.
#include "game/transitions/BoardTransformer.h"
#include "game/transitions/BoardTransformerFade.h"
#include "game/transitions/BoardTransformerFadeIn.h"
#include "game/transitions/BoardTransformerPager.h"
#include "game/transitions/BoardTransformerSlide.h"
#include "game/transitions/BoardTransformerToMovie.h"
#include "game/transitions/MakeBoardTransformer.h"
#include "graphics/display/DDImage.h"
#include "platform/headless/HeadlessPlatform.h"
#include "resources/ini/GameIni.h"

#include "tests/game/support/TransitionTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

namespace {

using ShellTest::ColorBoard;
using ShellTest::CountingListener;
using ShellTest::DrawFrame;
using Tandry::BoardTransformer;
using Tandry::Color;

// Two colours far apart in every channel, so any pixel in a frame shows which board it came from.
const Color kOld(200, 40, 10);
const Color kNew(20, 60, 220);

// The screen as it should look: the whole screen in base, then a rectangle of
// cover over it, both drawn straight through Graphics.
std::vector<uint32_t> Expected(const Color& base, const Color& cover)
{
    // The image is the size of the frames DrawFrame returns, so the whole vector can be compared
    // pixel for pixel; the second fill is the cover, drawn with the alpha its colour carries.
    Tandry::MemoryImage image;
    image.Create(1024, 768);
    Tandry::Graphics g(&image);
    g.SetColor(base);
    g.FillRect(0, 0, 1024, 768);
    g.SetColor(cover);
    g.FillRect(0, 0, 1024, 768);
    const uint32_t* bits = image.GetBits();
    return std::vector<uint32_t>(bits, bits + 1024 * 768);
}

// Frames are stored row by row, 1024 pixels per row: (0, 191) is index 191 * 1024 = 195584.
uint32_t Pixel(const std::vector<uint32_t>& frame, int px, int py)
{
    return frame[static_cast<size_t>(py) * 1024 + px];
}

uint32_t Opaque(const Color& c)
{
    // The top byte is forced to 0xFF so the packed colour matches an opaque pixel in a drawn
    // frame.
    return c.Packed() | 0xFF000000u;
}

// An opaque texel of the colour as textured triangles with white vertex
// colours draw it: the rasteriser modulates by the vertex colour.
uint32_t ThroughWhiteVertices(const Color& c)
{
    Tandry::MemoryImage texture;
    texture.Create(4, 4);
    Tandry::Graphics tg(&texture);
    tg.SetColor(c);
    tg.FillRect(0, 0, 4, 4);
    Tandry::MemoryImage target;
    target.Create(4, 4);
    Tandry::Graphics g(&target);
    g.SetColor(Color::White);
    Tandry::TriVertex cover[2][3];
    // Two triangles that split the unit square along its diagonal; multiplied by 4 they cover the
    // whole 4x4 target, with texture coordinates running over the whole texture.
    const float corners[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}};
    for (int n = 0; n < 6; ++n) {
        Tandry::TriVertex& v = cover[n / 3][n % 3];
        v.u = corners[n][0];
        v.v = corners[n][1];
        v.x = 4.0f * v.u;
        v.y = 4.0f * v.v;
        v.color = 0xFFFFFFFFu;
    }
    g.DrawTrianglesTex(&texture, cover, 2);
    // Index 5 is pixel (1, 1) of the 4-wide target, inside the square and away from its edges.
    return target.GetBits()[5];
}

class BoardTransformerTest : public ShellTest::TransitionFixture {
protected:
    // The transformer holds the boards and the listener by pointer, so it is destroyed before the
    // fixture's own teardown runs.
    void TearDown() override
    {
        transformer.reset();
        TransitionFixture::TearDown();
    }

    // The kind as the default of every switch, with the given [Game] times,
    // made and given its first update.
    BoardTransformer* Make(const std::string& kind, const std::string& game, bool withTo = true)
    {
        // Make("fade", "ScreenFade=1.0\n") loads
        // "[ScreenEffect]\ndefault=fade\n[Game]\nScreenFade=1.0\n".
        Tandry::gGameIni.LoadText("[ScreenEffect]\ndefault=" + kind + "\n[Game]\n" + game);
        // Without withTo the transformer gets no to board, as on a switch to the loading screen.
        transformer.reset(Tandry::MakeBoardTransformer(&from, withTo ? &to : nullptr, &listener));
        // The first update starts the clock; a kind whose duration is zero already ends here.
        transformer->Update();
        return transformer.get();
    }

    void Step(uint32_t milliseconds)
    {
        // The headless clock moves exactly by the step, so the next update sees exactly that many
        // milliseconds pass.
        mPlatform->Clock().Advance(milliseconds);
        transformer->Update();
    }

    ColorBoard from{"Menu", kOld};
    ColorBoard to{"Game", kNew};
    CountingListener listener;
    std::unique_ptr<BoardTransformer> transformer;
};

TEST_F(BoardTransformerTest, NoneEndsOnItsFirstUpdateOnceAndShowsBothBoards)
{
    Make("none", "ScreenFade=1.0\n");
    EXPECT_EQ(listener.ends, 1);
    EXPECT_FALSE(transformer->running);
    EXPECT_TRUE(from.visible);
    EXPECT_TRUE(to.visible);
    // A later update and an explicit Finish must not report the end a second time.
    Step(10);
    transformer->Finish();
    EXPECT_EQ(listener.ends, 1);
}

TEST_F(BoardTransformerTest, AStartedTransitionHidesBothBoardsAndCoversThemBoth)
{
    // With the old board at 1024x768 from the origin, the cover spans both boards: max(1024, 100 +
    // 1000) = 1100 wide, max(768, 50 + 800) = 850 high.
    to.Resize(100, 50, 1000, 800);
    Make("fade", "ScreenFade=1.0\n");
    EXPECT_FALSE(from.visible);
    EXPECT_FALSE(to.visible);
    EXPECT_EQ(transformer->GetRect(), Tandry::Rect(0, 0, 1100, 850));
    EXPECT_EQ(listener.ends, 0);
}

TEST_F(BoardTransformerTest, FadeGoesToBlackAtHalfTimeAndEndsOnTheNewBoard)
{
    // ScreenFade=1.0 splits into two phases of 500 ms. At 250 ms the black cover is half way,
    // alpha 127.
    Make("fade", "ScreenFade=1.0\n");
    EXPECT_EQ(DrawFrame(*transformer), Expected(kOld, Color(0, 0, 0, 0)));

    Step(250);
    EXPECT_EQ(DrawFrame(*transformer), Expected(kOld, Color(0, 0, 0, 127)));
    // Only the old board is drawn during the first phase.
    EXPECT_EQ(to.draws, 0);

    Step(250);
    const std::vector<uint32_t> black = DrawFrame(*transformer);
    // At 500 ms the cover is fully black and the new board is already underneath.
    EXPECT_EQ(Pixel(black, 0, 0), 0xFF000000u);
    EXPECT_EQ(black, Expected(kNew, Color(0, 0, 0, 255)));
    EXPECT_EQ(listener.ends, 0);

    Step(250);
    EXPECT_EQ(DrawFrame(*transformer), Expected(kNew, Color(0, 0, 0, 127)));
    // Steps of whole binary fractions, so the sum reaches 1.0 exactly.
    Step(125);
    EXPECT_EQ(listener.ends, 0);
    Step(125);
    EXPECT_EQ(listener.ends, 1);
    EXPECT_TRUE(from.visible);
    EXPECT_TRUE(to.visible);
    EXPECT_EQ(DrawFrame(*transformer), Expected(kNew, Color(0, 0, 0, 0)));
}

TEST_F(BoardTransformerTest, EveryKindToNoBoardEndsWhenItsFirstPhaseIsOver)
{
    struct Case {
        const char* kind;
        uint32_t firstPhaseMs;
    };
    // fade, slide and page end their first phase at half of ScreenFade; to_movie's first phase is
    // MovieFadeInTime and from_movie's is MovieFadeOutTime.
    const std::string times = "ScreenFade=1.0\nMovieFadeInTime=0.25\nMovieFadeOutTime=0.75\n";
    for (const Case& c : {Case{"fade", 500}, Case{"slide", 500}, Case{"page", 500}, Case{"to_movie", 250},
                          Case{"from_movie", 750}}) {
        SCOPED_TRACE(c.kind);
        listener.ends = 0;
        // The default kind is read once and kept, so it must be reset before each case picks a new
        // one.
        Tandry::ResetBoardTransformerDefault();
        Make(c.kind, times, false);
        // Stopping 125 ms short of the first phase's end leaves the transformer running; the last
        // 125 ms step ends it.
        Step(c.firstPhaseMs - 125);
        EXPECT_EQ(listener.ends, 0);
        Step(125);
        EXPECT_EQ(listener.ends, 1);
        // At the end the old board is made visible again.
        EXPECT_TRUE(from.visible);
    }
}

TEST_F(BoardTransformerTest, FadeToNoBoardEndsBlack)
{
    Make("fade", "ScreenFade=1.0\n", false);
    // Without a to board there is no second phase: the fade ends at its black midpoint.
    Step(500);
    EXPECT_EQ(listener.ends, 1);
    const std::vector<uint32_t> frame = DrawFrame(*transformer);
    EXPECT_EQ(Pixel(frame, 512, 384), 0xFF000000u);
}

TEST_F(BoardTransformerTest, SlideMovesBothBoardsDownByTheProgress)
{
    Make("slide", "ScreenFade=1.0\n");
    Step(250);
    auto* slide = dynamic_cast<Tandry::BoardTransformerSlide*>(transformer.get());
    ASSERT_NE(slide, nullptr);
    // At 250 ms both boards have moved down 192 rows, a quarter of the 768-row screen.
    EXPECT_EQ(slide->Shift(), 192);
    // The new board covers -576 .. 191, the old one 192 .. 959.
    const std::vector<uint32_t> frame = DrawFrame(*transformer);
    // Rows 191 and 192 sit on either side of the seam, checked at both edges of the screen.
    for (int row : {0, 191}) {
        EXPECT_EQ(Pixel(frame, 0, row), Opaque(kNew)) << row;
        EXPECT_EQ(Pixel(frame, 1023, row), Opaque(kNew)) << row;
    }
    for (int row : {192, 767}) {
        EXPECT_EQ(Pixel(frame, 0, row), Opaque(kOld)) << row;
        EXPECT_EQ(Pixel(frame, 1023, row), Opaque(kOld)) << row;
    }
}

TEST_F(BoardTransformerTest, SlideToNoBoardBringsBlackDownFromAbove)
{
    Make("slide", "ScreenFade=1.0\n", false);
    Step(250);
    const std::vector<uint32_t> frame = DrawFrame(*transformer);
    // With no to board, black takes the new board's place above the seam.
    EXPECT_EQ(Pixel(frame, 500, 191), 0xFF000000u);
    EXPECT_EQ(Pixel(frame, 500, 192), Opaque(kOld));
}

TEST_F(BoardTransformerTest, PageFoldsTheOldBoardsSnapshotAwayOverTheNewBoard)
{
    Make("page", "ScreenFade=1.0\n");
    auto* pager = dynamic_cast<Tandry::BoardTransformerPager*>(transformer.get());
    ASSERT_NE(pager, nullptr);
    ASSERT_NE(pager->snapshot, nullptr);
    // The old board is drawn as a texture on the page mesh, whose vertices are white, so its
    // pixels match a texel drawn the same way.
    EXPECT_EQ(Pixel(DrawFrame(*transformer), 512, 384), ThroughWhiteVertices(kOld));
    // Drawn once into the snapshot at the start, never again.
    EXPECT_EQ(from.draws, 1);

    Step(250);
    // The mesh is deformed with progress 0.25. At grid point (0, 0), the shift factor is |0 - 0.5|
    // + 0.5 = 1, so y = 0 + 1 * 0.25 * (768 / 10) = 0.25 * 76 = 19. The right edge, u = 1, gets x
    // = 1024 - 2 * 1024 * 0.25 = 512.
    EXPECT_FLOAT_EQ(pager->mesh.Vertex(0).y, 19.0f);
    const std::vector<uint32_t> frame = DrawFrame(*transformer);
    // The page's right edge is at 512 now.
    EXPECT_EQ(Pixel(frame, 100, 400), ThroughWhiteVertices(kOld));
    EXPECT_EQ(Pixel(frame, 900, 400), Opaque(kNew));
    EXPECT_EQ(from.draws, 1);
}

TEST_F(BoardTransformerTest, PageToNoBoardUncoversBlack)
{
    Make("page", "ScreenFade=1.0\n", false);
    Step(250);
    // Where the page has folded away there is no new board, so black shows.
    EXPECT_EQ(Pixel(DrawFrame(*transformer), 900, 400), 0xFF000000u);
}

TEST_F(BoardTransformerTest, FadeInDrawsTheNewBoardsSnapshotWithAlphaOfTheProgress)
{
    Make("fade_in", "ScreenFade=1.0\n");
    auto* fadeIn = dynamic_cast<Tandry::BoardTransformerFadeIn*>(transformer.get());
    ASSERT_NE(fadeIn, nullptr);
    ASSERT_NE(fadeIn->snapshot, nullptr);
    // The new board is captured once at the start and shown from the snapshot.
    EXPECT_EQ(fadeIn->snapshot->GetBits()[0], Opaque(kNew));
    // With ScreenFade=1.0 and steps of 250 ms, the alpha is 255 times the progress, truncated: 0,
    // 63.75 gives 63, 127.5 gives 127, and 191.25 gives 191.
    for (const int alpha : {0, 63, 127, 191}) {
        SCOPED_TRACE(alpha);
        // The snapshot is opaque kNew, so its colourised copy is kNew at that alpha.
        Tandry::MemoryImage picture;
        picture.Create(1024, 768);
        Tandry::Graphics pg(&picture);
        pg.SetColor(kNew);
        pg.FillRect(0, 0, 1024, 768);
        Tandry::MemoryImage expected;
        expected.Create(1024, 768);
        Tandry::Graphics eg(&expected);
        eg.SetColor(kOld);
        eg.FillRect(0, 0, 1024, 768);
        eg.SetColorizeImages(true);
        eg.SetColor(Color(255, 255, 255, alpha));
        eg.DrawImage(&picture, 0, 0);
        const uint32_t* bits = expected.GetBits();
        EXPECT_EQ(DrawFrame(*transformer), std::vector<uint32_t>(bits, bits + 1024 * 768));
        Step(250);
    }
    // The four steps reach 1000 ms, the whole ScreenFade.
    EXPECT_EQ(listener.ends, 1);
}

TEST_F(BoardTransformerTest, ToMovieGoesWhiteOverTheFirstPhaseAndBackOnTheNewBoard)
{
    Make("to_movie", "MovieFadeInTime=0.5\nMovieFadeOutTime=0.5\n");
    auto* movie = dynamic_cast<Tandry::BoardTransformerToMovie*>(transformer.get());
    ASSERT_NE(movie, nullptr);
    Step(250);
    // A MovieFadeInTime of 0.5 makes 250 ms half way to white.
    EXPECT_EQ(DrawFrame(*transformer), Expected(kOld, Color(255, 255, 255, 127)));
    Step(250);
    // Exactly at the end of the first phase the old board is still the one shown; by 125 ms later
    // it is the new one.
    EXPECT_EQ(movie->ShownBoard(), &from);
    EXPECT_EQ(DrawFrame(*transformer), Expected(kOld, Color(255, 255, 255, 255)));
    Step(125);
    EXPECT_EQ(movie->ShownBoard(), &to);
    Step(125);
    EXPECT_EQ(DrawFrame(*transformer), Expected(kNew, Color(255, 255, 255, 127)));
    Step(125);
    EXPECT_EQ(listener.ends, 0);
    Step(125);
    EXPECT_EQ(listener.ends, 1);
}

TEST_F(BoardTransformerTest, FromMovieSwapsThePhases)
{
    Make("from_movie", "MovieFadeInTime=0.25\nMovieFadeOutTime=0.5\n");
    auto* movie = dynamic_cast<Tandry::BoardTransformerToMovie*>(transformer.get());
    ASSERT_NE(movie, nullptr);
    // from_movie runs MovieFadeOutTime first and MovieFadeInTime second.
    EXPECT_EQ(movie->firstPhase, 0.5f);
    EXPECT_EQ(movie->secondPhase, 0.25f);
    Step(250);
    EXPECT_EQ(DrawFrame(*transformer), Expected(kOld, Color(255, 255, 255, 127)));
    // At 625 ms it is 125 ms into the 250 ms second phase, so the new board shows under
    // half-white; 125 ms more ends it.
    Step(375);
    EXPECT_EQ(movie->ShownBoard(), &to);
    EXPECT_EQ(DrawFrame(*transformer), Expected(kNew, Color(255, 255, 255, 127)));
    EXPECT_EQ(listener.ends, 0);
    Step(125);
    EXPECT_EQ(listener.ends, 1);
}

TEST_F(BoardTransformerTest, ATimeThatIsNoFiniteNumberOfAtLeastZeroEndsAtOnce)
{
    struct Case {
        const char* text;
        float seconds;
    };
    // Only finite values of at least zero are kept. "1e39" overflows a float to infinity, and
    // infinities, NaN, negative values and an empty value all read as 0.
    for (const Case& c : {Case{"0.25", 0.25f}, Case{"nan", 0.0f}, Case{"inf", 0.0f}, Case{"-1", 0.0f},
                          Case{"-inf", 0.0f}, Case{"1e39", 0.0f}, Case{"", 0.0f}, Case{"0", 0.0f}}) {
        SCOPED_TRACE(c.text);
        Tandry::ResetGameIni();
        Tandry::gGameIni.LoadText(std::string("[Game]\nScreenFade=") + c.text + "\n");
        EXPECT_EQ(BoardTransformer::ReadSeconds("ScreenFade"), c.seconds);
    }
    for (const char* kind : {"fade", "slide", "page", "fade_in", "to_movie", "from_movie"}) {
        SCOPED_TRACE(kind);
        listener.ends = 0;
        Tandry::ResetBoardTransformerDefault();
        Tandry::ResetGameIni();
        // Every time here reads as 0, so each kind ends on its first update.
        Make(kind, "ScreenFade=nan\nMovieFadeInTime=-3\nMovieFadeOutTime=inf\n");
        EXPECT_EQ(listener.ends, 1);
        // Drawn after its end, nothing divides by zero and the frame is whole.
        EXPECT_EQ(DrawFrame(*transformer).size(), 1024u * 768u);
    }
}

TEST(BoardTransformerProgress, IsClampedAndNeverDividesByZero)
{
    struct Case {
        float elapsed;
        float duration;
        float p;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Progress is elapsed / duration clamped to [0, 1]. A zero duration counts as done (1), an
    // infinite one as not started (0), even for infinite elapsed time.
    for (const Case& c : {Case{0.25f, 1.0f, 0.25f}, Case{3.0f, 1.0f, 1.0f}, Case{0.0f, 0.0f, 1.0f},
                          Case{inf, 1.0f, 1.0f}, Case{inf, inf, 0.0f}, Case{1.0f, inf, 0.0f}}) {
        EXPECT_EQ(BoardTransformer::Progress(c.elapsed, c.duration), c.p) << c.elapsed << " / " << c.duration;
    }
}

// A counter started just below 2^32 wraps between two updates.
TEST(BoardTransformerClock, AWrapOfTheMillisecondCounterGivesASmallStep)
{
    Platform::HeadlessPlatform::Options options;
    // This test builds its own platform with a counter starting 2 ticks below 2^32, and resets it
    // at the end.
    options.startTick = 0xFFFFFFFEu;
    Platform::HeadlessPlatform& headless = Platform::InstallHeadlessPlatform(options);
    Tandry::ResetGameIni();
    // Ten seconds keeps the fade running through every step here.
    Tandry::gGameIni.LoadText("[Game]\nScreenFade=10\n");
    {
        ColorBoard from("Menu", kOld);
        ColorBoard to("Game", kNew);
        Tandry::BoardTransformerFade fade;
        fade.fromBoard = &from;
        fade.toBoard = &to;
        fade.Update();
        EXPECT_EQ(fade.lastTime, 0xFFFFFFFEu);
        EXPECT_EQ(fade.elapsed, 0.0f);
        headless.Clock().Advance(5);
        fade.Update();
        // 0xFFFFFFFE + 5 wraps to 3; the unsigned difference 3 - 0xFFFFFFFE is still 5 ms, 0.005
        // s.
        EXPECT_EQ(fade.lastTime, 3u);
        EXPECT_FLOAT_EQ(fade.elapsed, 0.005f);
        headless.Clock().Advance(7);
        fade.Update();
        EXPECT_FLOAT_EQ(fade.elapsed, 0.012f);
    }
    Tandry::ResetGameIni();
    Platform::ResetPlatform();
}

} // namespace
