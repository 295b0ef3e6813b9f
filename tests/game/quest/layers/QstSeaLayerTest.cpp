// The sea layer's rocking on the shared clock, and the scene's distortion:
// the mesh builder against its formulas and a distorted image layer against
// one direct triangle call.
#include "game/quest/layers/QstDistortion.h"
#include "game/quest/layers/QstImageLayer.h"
#include "game/quest/layers/QstImageLayerData.h"
#include "game/quest/layers/QstLayerClock.h"
#include "game/quest/layers/QstSeaLayer.h"
#include "graphics/context/Graphics.h"
#include "graphics/types/Rect.h"
#include "graphics/types/Transform.h"
#include "tests/app/AppTestSupport.h"
#include "tests/game/quest/layers/LayerTestSupport.h"

#include <cmath>
#include <memory>
#include <numbers>

namespace {

using QuestTest::LayerFixture;
using QuestTest::PixelsOf;
using Tandry::DistortedMesh;
using Tandry::QstDistortion;
using Tandry::TriVertex;

// Loads a layer over "main/mist", a 40 x 20 pattern at (6, 8) depth 100 tinted "FFFFC080". The
// helpers build the two contexts whose pixels each test compares.
class QstSeaLayerTest : public LayerFixture {
protected:
    template <typename Layer>
    std::unique_ptr<Layer> LoadLayer()
    {
        // The record is added inside the template, so both the sea layer and the image layer read
        // the same picture.
        AddRecord("main/mist", 6, 8, 100, QuestTest::PatternPicture(40, 20));
        auto layer = std::make_unique<Layer>(new Tandry::QstImageLayerData);
        float position[2] = {};
        EXPECT_TRUE(Load(*layer->data, "<SeaBack image=\"main/mist\" color=\"FFFFC080\"/>", position));
        layer->x = position[0];
        layer->y = position[1];
        // The image is loaded up front so the direct draws below can use data->image.
        layer->data->EnsureLoaded();
        return layer;
    }
    // What the field gives: the layer's centre.
    static Tandry::Transform Centre(const Tandry::QstLayer& layer)
    {
        Tandry::Transform placement;
        // These offsets are half of the 40 x 20 picture, so the transform puts the layer's centre
        // on its placement.
        placement.Translate(layer.x + 20.0f, layer.y + 10.0f);
        return placement;
    }
    static void Prepare(Tandry::Graphics& g)
    {
        // Both contexts share the translation (2, 1) and a context alpha of 220. The direct
        // context also colourizes and multiplies the layer tint into its colour, to match what the
        // layer does.
        g.Translate(2, 1);
        g.SetColor(Tandry::Color(255, 255, 255, 220));
    }
    static void PrepareDirect(Tandry::Graphics& g)
    {
        Prepare(g);
        g.SetColorizeImages(true);
        g.SetColor(Tandry::Color::Multiply(Tandry::Color(0xFF, 0xC0, 0x80, 0xFF), Tandry::Color(255, 255, 255, 220)));
    }
};

TEST_F(QstSeaLayerTest, TheSeaRocksAboutTheScreenCentreAndBobs)
{
    // The screen size sets the rocking centre: half of 64 x 48 is (32, 24).
    AppTest::TestApp app;
    app.mWidth = 64;
    app.mHeight = 48;
    auto layer = LoadLayer<Tandry::QstSeaLayer>();
    const struct {
        float t;
        float degrees;
        float bob;
    } cases[] = {
        {0.0f, 0.0f, 0.0f},
        // sin(0.25 pi) x 0.15707963 degrees; sin(0.5 pi) x 7 pixels.
        {5.0f / 3.0f, 0.70710678f * 0.15707963f, 7.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        // The layer reads this shared clock, so setting it picks the phase without any Update
        // call.
        Tandry::gQstLayerClock = c.t;
        auto drawn = Canvas(64, 48);
        Tandry::Graphics g(drawn.get());
        Prepare(g);
        layer->DrawLayer(&g, Centre(*layer), nullptr);

        // The expected transform: the centre placement, shifted so the screen centre is the
        // origin, rotated, shifted back, and lowered by the bob.
        Tandry::Transform rocked = Centre(*layer);
        rocked.Translate(-32.0f, -24.0f);
        rocked.Rotate(c.degrees * std::numbers::pi_v<float> / 180.0f);
        rocked.Translate(32.0f, 24.0f + c.bob);
        auto expected = Canvas(64, 48);
        Tandry::Graphics direct(expected.get());
        PrepareDirect(direct);
        direct.DrawImageTransformed(static_cast<Tandry::QstImageLayerData*>(layer->data)->image, rocked);
        // The transform stores the angle in radians, that is, degrees times pi / 180.
        EXPECT_NEAR(rocked.angle, c.degrees * 0.017453292f, 1e-7f);
        EXPECT_EQ(PixelsOf(*drawn), PixelsOf(*expected));
    }
    std::unique_ptr<Tandry::QstLayer> copy(layer->Clone());
    // A clone keeps the sea type instead of becoming a plain image layer.
    EXPECT_NE(dynamic_cast<Tandry::QstSeaLayer*>(copy.get()), nullptr);
}

TEST_F(QstSeaLayerTest, TheMeshHasFiftyTrianglesOverFifthsOfThePicture)
{
    // A 1024 x 768 screen gives the defaults: time 0, a 10 x 10 cell grid, speed 1 and amplitude
    // 2.
    const QstDistortion distortion(1024, 768);
    EXPECT_EQ(distortion.time, 0.0f);
    EXPECT_EQ(distortion.columns, 10);
    EXPECT_EQ(distortion.rows, 10);
    EXPECT_EQ(distortion.speed, 1.0f);
    EXPECT_EQ(distortion.amplitude, 2.0f);
    const DistortedMesh mesh = Tandry::BuildDistortedMesh(Tandry::Rect(0, 0, 1024, 768), distortion, 0.0f, 0.0f,
                                                          0xFF102030u);
    // 150 vertices make 50 triangles, two for each of the 5 x 5 cells.
    ASSERT_EQ(sizeof(mesh) / sizeof(TriVertex), 150u);
    // Records which of the 6 x 6 grid points, at fifths of u and v, appear in some triangle.
    bool corners[6][6] = {};
    for (const auto& triangle : mesh) {
        float area = (triangle[1].x - triangle[0].x) * (triangle[2].y - triangle[0].y) -
                     (triangle[2].x - triangle[0].x) * (triangle[1].y - triangle[0].y);
        // A zero cross product would mean a degenerate triangle.
        EXPECT_NE(area, 0.0f);
        for (const TriVertex& vertex : triangle) {
            const float column = vertex.u * 5.0f;
            const float row = vertex.v * 5.0f;
            ASSERT_NEAR(column, std::round(column), 1e-6f);
            ASSERT_NEAR(row, std::round(row), 1e-6f);
            corners[static_cast<int>(std::round(row))][static_cast<int>(std::round(column))] = true;
            EXPECT_EQ(vertex.color, 0xFF102030u);
            // The screen's edges stay where they are.
            if (vertex.u == 0.0f || vertex.u == 1.0f) {
                EXPECT_EQ(vertex.x, vertex.u * 1024.0f);
            }
            if (vertex.v == 0.0f || vertex.v == 1.0f) {
                EXPECT_EQ(vertex.y, vertex.v * 768.0f);
            }
        }
    }
    // Every grid point must appear, which shows the mesh covers the whole picture.
    for (const auto& row : corners)
        for (const bool used : row)
            EXPECT_TRUE(used);
}

TEST_F(QstSeaLayerTest, InnerPointsSwayOnTheWaves)
{
    QstDistortion distortion(1024, 768);
    distortion.time = 0.5f;
    // A translated context: the waves run in screen coordinates.
    const DistortedMesh mesh = Tandry::BuildDistortedMesh(Tandry::Rect(100, 50, 500, 400), distortion, 5.0f, 7.0f,
                                                          0);
    // Looks for the grid point at u 0.4, v 0.6. It lies inside the rect, away from the fixed
    // edges, so it is free to move.
    const TriVertex* found = nullptr;
    for (const auto& triangle : mesh)
        for (const TriVertex& vertex : triangle)
            if (std::fabs(vertex.u - 0.4f) < 1e-6f && std::fabs(vertex.v - 0.6f) < 1e-6f)
                found = &vertex;
    ASSERT_NE(found, nullptr);
    // Screen x = 100 + 200 + 5, y = 50 + 240 + 7; cells 1024 / 10 = 102 and
    // 768 / 10 = 76 pixels.
    const double x = 305.0 + std::sin(305.0 / 102.0 + 0.5) * 2.0 - 5.0;
    const double y = 297.0 + std::cos(297.0 / 76.0 + 0.5) * 2.0 - 7.0;
    EXPECT_NEAR(found->x, x, 1e-4);
    EXPECT_NEAR(found->y, y, 1e-4);
    // Shows the point actually moved, rather than the formula merely agreeing with an unmoved
    // point.
    EXPECT_GT(std::fabs(found->x - 300.0f), 0.1f);
}

TEST_F(QstSeaLayerTest, ADistortedImageIsOneTriangleCall)
{
    auto layer = LoadLayer<Tandry::QstImageLayer>();
    // The 64 x 48 screen has its own time and amplitude, so a match proves the image layer uses
    // the distortion it is handed.
    QstDistortion distortion(64, 48);
    distortion.time = 1.25f;
    distortion.amplitude = 3.0f;
    auto drawn = Canvas(64, 48);
    Tandry::Graphics g(drawn.get());
    Prepare(g);
    layer->DrawLayer(&g, Centre(*layer), &distortion);

    auto expected = Canvas(64, 48);
    Tandry::Graphics direct(expected.get());
    PrepareDirect(direct);
    // The builder gets the record rect (6, 8, 40, 20), the context translation (2, 1) and the
    // direct context's packed colour.
    const DistortedMesh mesh =
        Tandry::BuildDistortedMesh(Tandry::Rect(6, 8, 40, 20), distortion, 2.0f, 1.0f, direct.mColor.Packed());
    direct.DrawTrianglesTex(static_cast<Tandry::QstImageLayerData*>(layer->data)->image, mesh.data(),
                            Tandry::kDistortedMeshTriangles);
    EXPECT_EQ(PixelsOf(*drawn), PixelsOf(*expected));
    // A blank result would make the comparison above meaningless.
    EXPECT_NE(PixelsOf(*drawn), PixelsOf(*Canvas(64, 48)));
}

TEST_F(QstSeaLayerTest, ARecordWithoutCellsMovesNothing)
{
    // An 8 x 6 screen gives cells of 0 pixels, and speed 0 holds the phase still at time 2.
    QstDistortion distortion(8, 6);
    distortion.time = 2.0f;
    distortion.speed = 0.0f;
    // A zero cell size must still give a mesh with no infinities or NaNs.
    const DistortedMesh still =
        Tandry::BuildDistortedMesh(Tandry::Rect(1, 1, 5, 4), distortion, 0.0f, 0.0f, 0);
    for (const auto& triangle : still)
        for (const TriVertex& vertex : triangle) {
            EXPECT_TRUE(std::isfinite(vertex.x));
            EXPECT_TRUE(std::isfinite(vertex.y));
        }
    // 8 / 10 is 0: no horizontal wave at all.
    for (const auto& triangle : still)
        for (const TriVertex& vertex : triangle)
            EXPECT_EQ(vertex.x, 1.0f + vertex.u * 5.0f);
}

} // namespace
