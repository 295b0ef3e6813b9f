// Where a found object is drawn on its way out: a model of the flight written
// from its formulas, over a table of animation values and places.
#include "game/hog/TakenFlight.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

struct FlightModel {
    double scale;
    int x;
    int y;
    int alpha;
};

// Growth over the first quarter, then the straight flight to (512, 768)
// with an arc 100 high, the place shifted to keep the grown picture centred.
FlightModel TakenFlightModel(double t, int px, int py, int ex, int ey, int w, int h)
{
    const double a = std::min(t, 0.25) * 4.0;
    const double b = std::max(t - 0.25, 0.0) / 0.75;
    const double scale = std::sin(a * 3.14) * 0.2 + 1.0;
    const int dx = static_cast<int>(b * (512 - ex - px));
    const int dy = static_cast<int>(b * (768 - py - ey) - std::sin(b * 3.14) * 100.0);
    const int sx = static_cast<int>(0.5 * w * (1.0 - scale));
    const int sy = static_cast<int>(0.5 * h * (1.0 - scale));
    return {scale, px + sx + dx, py + sy + dy, static_cast<int>((1.0 - b) * 255.0)};
}

TEST(TakenFlightTest, TheFlightFollowsItsFormulasOverATableOfMoments)
{
    struct Case {
        float t;
        int px, py, ex, ey, w, h;
    };
    const Case cases[] = {
        {0.0f, 0, 0, 100, 200, 40, 60},   {0.125f, 0, 0, 100, 200, 40, 60}, {0.25f, 0, 0, 100, 200, 40, 60},
        {0.5f, 0, 0, 100, 200, 40, 60},   {0.75f, 10, 20, 700, 50, 30, 30}, {1.0f, 10, 20, 700, 50, 30, 30},
        {0.6f, 0, 0, 512, 768, 20, 20},   {0.9f, -50, 40, 0, 0, 100, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        const Tandry::TakenFlight got =
            Tandry::PlaceTakenElement(c.t, Tandry::Point(c.px, c.py), Tandry::Point(c.ex, c.ey), c.w, c.h);
        const FlightModel want = TakenFlightModel(c.t, c.px, c.py, c.ex, c.ey, c.w, c.h);
        EXPECT_NEAR(got.scale, want.scale, 1e-5);
        // Single against double precision may move a truncation by one.
        EXPECT_NEAR(got.offset.x, want.x, 1);
        EXPECT_NEAR(got.offset.y, want.y, 1);
        EXPECT_NEAR(got.alpha, want.alpha, 1);
    }
}

TEST(TakenFlightTest, TheObjectSwellsInPlaceThenEndsAtTheTargetFadedOut)
{
    const Tandry::Point picture(0, 0);
    const Tandry::Point place(300, 200);
    const Tandry::TakenFlight start = Tandry::PlaceTakenElement(0.0f, picture, place, 40, 40);
    EXPECT_FLOAT_EQ(start.scale, 1.0f);
    EXPECT_EQ(start.offset.x, 0);
    EXPECT_EQ(start.offset.y, 0);
    EXPECT_EQ(start.alpha, 255);
    // At its height (1.2 within float), shifted only to stay centred.
    const Tandry::TakenFlight swollen = Tandry::PlaceTakenElement(0.125f, picture, place, 40, 40);
    EXPECT_NEAR(swollen.scale, 1.2f, 1e-3f);
    EXPECT_EQ(swollen.offset.x, -3);
    EXPECT_EQ(swollen.offset.y, -3);
    EXPECT_EQ(swollen.alpha, 255);
    // At the end its top-left is at (512, 768), within a pixel, unseen.
    const Tandry::TakenFlight end = Tandry::PlaceTakenElement(1.0f, picture, place, 40, 40);
    EXPECT_NEAR(place.x + end.offset.x, 512, 1);
    EXPECT_NEAR(place.y + end.offset.y, 768, 1);
    EXPECT_EQ(end.alpha, 0);
    // Already at the target: no sideways move, but the arc rises 100 and falls.
    const Tandry::Point there(512, 768);
    const Tandry::TakenFlight middle = Tandry::PlaceTakenElement(0.625f, picture, there, 40, 40);
    EXPECT_EQ(middle.offset.x, 0);
    EXPECT_NEAR(middle.offset.y, -100, 1);
    EXPECT_EQ(Tandry::PlaceTakenElement(1.0f, picture, there, 40, 40).offset.y, 0);
}

} // namespace
