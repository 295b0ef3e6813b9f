// Field layers over image layers of fixture pictures: which layers a filter
// takes, hit tests, loading on demand, switching shown and enabled, and the
// drawing through the real Graphics into memory images: the centre
// placement, the graphics' scale, the alpha and the scene's distortion.
#include "game/quest/field/QstField.h"
#include "game/quest/field/QstFieldItemLayer.h"
#include "game/quest/layers/QstDistortion.h"
#include "game/quest/layers/QstImageLayer.h"
#include "game/quest/layers/QstImageLayerData.h"
#include "game/quest/scene/QstScene.h"
#include "tests/game/quest/layers/LayerTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

using QuestTest::LayerFixture;
using QuestTest::PixelsOf;
using Tandry::Color;
using Tandry::QstFieldItemLayer;
using Tandry::QstFieldLayer;
using Tandry::QstImageLayer;
using Tandry::QstImageLayerData;
using Tandry::Transform;

// SetUp registers two fixture pictures: a 20 x 16 pattern and a solid 20 x 20 red picture.
class QstFieldLayerTest : public LayerFixture {
protected:
    void SetUp() override
    {
        LayerFixture::SetUp();
        AddRecord("main/pattern", 0, 0, 0, QuestTest::PatternPicture(20, 16));
        AddRecord("main/red", 0, 0, 0, QuestTest::SolidPicture(20, 20, 0xFFFF0000u));
    }

    // Builds new, unloaded layer data and a layer at (x, y); nothing is read from disk until
    // EnsureLoaded or a show loads it.
    static QstImageLayer* MakeLayer(const std::string& name, float x, float y)
    {
        auto* data = new QstImageLayerData;
        data->SetFolderAndName(kFolder, name);
        auto* layer = new QstImageLayer(data);
        layer->x = x;
        layer->y = y;
        return layer;
    }

    // The pixels after drawing with a white colour, by the field layer or by hand.
    template <typename DrawFn>
    static std::vector<uint32_t> Drawn(DrawFn draw, float scale = 1.0f)
    {
        auto canvas = Canvas(128, 128, 0xFF202020u);
        Tandry::Graphics g(canvas.get());
        g.SetColor(Color::White);
        if (scale != 1.0f)
            g.SetScale(scale, scale, 100.0f, 100.0f);
        draw(g);
        return PixelsOf(*canvas);
    }
    // The placement Draw is expected to use, a translation to the layer's centre. For example, the
    // pattern at (10, 12) with 20 x 16 pixels is centred on (20, 20).
    static Transform Centre(const Tandry::QstLayer& layer)
    {
        Transform placement;
        placement.Translate(layer.x + layer.data->width * 0.5f, layer.y + layer.data->height * 0.5f);
        return placement;
    }
};

TEST_F(QstFieldLayerTest, MatchesFilterTakesShownEnabledLayersOfTheAskedKind)
{
    struct Case {
        bool shown;
        bool enabled;
        bool visible;
        bool plainMatches;
        bool itemMatches;
    };
    // Per row: shown, enabled, the layer's own visible flag, and the expected results for the
    // plain and the item layer under the non-item filter. The last row shows that visible does not
    // affect the plain match.
    const std::vector<Case> cases = {
        {true, true, true, true, false},
        {false, true, true, false, false},
        {true, false, true, false, false},
        {true, true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.shown << c.enabled << c.visible);
        QstFieldLayer plain(MakeLayer("main/red", 0, 0));
        QstFieldItemLayer item(MakeLayer("main/red", 0, 0), nullptr);
        // Both layers get the same flags, so only their types differ in the checks below.
        for (QstFieldLayer* layer : {&plain, static_cast<QstFieldLayer*>(&item)}) {
            layer->layer->data->shown = c.shown;
            layer->layer->data->enabled = c.enabled;
            layer->layer->visible = c.visible;
        }
        EXPECT_EQ(plain.MatchesFilter(false, true, false, false, false), c.plainMatches);
        EXPECT_EQ(item.MatchesFilter(false, true, false, false, false), c.itemMatches);
        // Item layers answer the item filter; "any" widens each test.
        EXPECT_EQ(item.MatchesFilter(true, false, false, false, false), c.shown && c.enabled && c.visible);
        EXPECT_TRUE(item.MatchesFilter(true, false, true, true, true));
        EXPECT_FALSE(plain.MatchesFilter(true, false, true, true, true));
        EXPECT_TRUE(plain.MatchesFilter(false, true, true, true, true));
    }
}

TEST_F(QstFieldLayerTest, HitTests)
{
    QstFieldLayer layer(MakeLayer("main/red", 10.7f, 20.2f));
    layer.layer->data->EnsureLoaded();
    // Although the layer sits at (10.7, 20.2), hits run over whole pixels 10 to 29 and 20 to 39,
    // and x 30 misses.
    EXPECT_TRUE(layer.HitTest(10, 20));
    EXPECT_TRUE(layer.HitTest(29, 39));
    EXPECT_FALSE(layer.HitTest(9, 20));
    EXPECT_FALSE(layer.HitTest(30, 20));
    // Extreme coordinates simply miss.
    EXPECT_FALSE(layer.HitTest(INT_MIN, INT_MAX));
    // A disabled layer is still hit; only its clicks are refused.
    layer.layer->data->disabled = true;
    EXPECT_TRUE(layer.HitTest(15, 25));
    // mouseVisible, enabled, shown and visible each stop hits on their own; every flag is set back
    // before the next one is tested.
    layer.layer->data->mouseVisible = false;
    EXPECT_FALSE(layer.HitTest(15, 25));
    EXPECT_FALSE(layer.IsHittable());
    layer.layer->data->mouseVisible = true;
    layer.layer->data->enabled = false;
    EXPECT_FALSE(layer.HitTest(15, 25));
    layer.layer->data->enabled = true;
    layer.layer->data->shown = false;
    EXPECT_FALSE(layer.HitTest(15, 25));
    layer.layer->data->shown = true;
    layer.layer->visible = false;
    EXPECT_FALSE(layer.HitTest(15, 25));
    layer.layer->visible = true;
    EXPECT_TRUE(layer.IsHittable());

    // The rectangle keeps the fractional position and takes its size from the loaded picture.
    const Tandry::FloatRect rect = layer.GetRect();
    EXPECT_EQ((std::vector<float>{rect.x, rect.y, rect.width, rect.height}),
              (std::vector<float>{10.7f, 20.2f, 20.0f, 20.0f}));
}

TEST_F(QstFieldLayerTest, EnsureLoadedLoadsWhatShowsAndMarksEveryLayer)
{
    QstFieldLayer shown(MakeLayer("main/red", 0, 0));
    QstFieldLayer hidden(MakeLayer("main/red", 0, 0));
    QstFieldLayer forced(MakeLayer("main/red", 0, 0));
    // The second argument controls whether a layer shows. Here hidden and forced are hidden before
    // loading.
    hidden.SetVisible(true, false);
    forced.SetVisible(true, false);
    forced.layer->data->forceLoad = true;
    for (QstFieldLayer* layer : {&shown, &hidden, &forced})
        layer->EnsureLoaded();
    EXPECT_TRUE(shown.layer->data->loaded);
    EXPECT_FALSE(hidden.layer->data->loaded);
    EXPECT_TRUE(forced.layer->data->loaded);
    for (QstFieldLayer* layer : {&shown, &hidden, &forced})
        EXPECT_TRUE(layer->layer->data->loadOnShow);
    // Shown later, the layer loads.
    hidden.SetVisible(false, true);
    EXPECT_TRUE(hidden.layer->data->loaded);
    shown.Unload();
    EXPECT_FALSE(shown.layer->data->loaded);
}

TEST_F(QstFieldLayerTest, SetEnabledFadesOrSwitchesAtOnce)
{
    QstFieldLayer layer(MakeLayer("main/red", 0, 0));
    // Disabling with a false second argument starts a fade: alpha is still 1 and the layer still
    // visible until Update runs.
    layer.SetEnabled(false, false);
    EXPECT_EQ(layer.layer->alpha, 1.0f);
    EXPECT_TRUE(layer.IsVisibleNow());
    layer.Update(0.25f);
    // Over 0.25 seconds alpha falls from 1 to 0.5.
    EXPECT_NEAR(layer.layer->alpha, 0.5f, 1e-6f);
    layer.SetEnabled(true, false);
    // Enabling with a false second argument starts a fade in from alpha 0, so the layer is not
    // visible now.
    EXPECT_EQ(layer.layer->alpha, 0.0f);
    EXPECT_FALSE(layer.IsVisibleNow());

    layer.layer->data->loadOnShow = true;
    EXPECT_FALSE(layer.layer->data->loaded);
    // Enabling at once sets alpha to 1, and because loadOnShow is set, the layer loads.
    layer.SetEnabled(true, true);
    EXPECT_EQ(layer.layer->alpha, 1.0f);
    EXPECT_TRUE(layer.layer->data->loaded);
}

TEST_F(QstFieldLayerTest, DrawsTheLayerAtItsCentre)
{
    QstFieldLayer layer(MakeLayer("main/pattern", 10, 12));
    layer.layer->data->EnsureLoaded();
    const auto byField = Drawn([&](Tandry::Graphics& g) { layer.Draw(&g); });
    const auto byHand =
        Drawn([&](Tandry::Graphics& g) { layer.layer->DrawLayer(&g, Centre(*layer.layer), nullptr); });
    // Draw must match a hand-made draw at the centre placement with no distortion, and it must
    // paint something.
    EXPECT_EQ(byField, byHand);
    EXPECT_NE(byField, Drawn([](Tandry::Graphics&) {}));
}

TEST_F(QstFieldLayerTest, ScalesAboutTheGraphicsScaleOrigin)
{
    QstFieldLayer layer(MakeLayer("main/red", 90, 90));
    layer.layer->data->EnsureLoaded();
    const auto pixels = Drawn([&](Tandry::Graphics& g) { layer.Draw(&g); }, 2.0f);
    // (90, 90)..(110, 110) scaled by 2 about (100, 100) covers (80, 80)..(120, 120).
    for (int y = 70; y < 128; y += 3)
        for (int x = 70; x < 128; x += 3) {
            // The two-pixel bands between inside and outside are left unchecked, because the
            // transformed edges may be partly blended; the loops sample every third pixel.
            const bool inside = x >= 81 && x < 119 && y >= 81 && y < 119;
            const bool outside = x < 79 || x >= 121 || y < 79 || y >= 121;
            const uint32_t pixel = pixels[static_cast<size_t>(y) * 128 + x];
            // The transformed drawing may round full red one step down.
            if (inside) {
                EXPECT_GE(pixel >> 16 & 0xFFu, 0xFEu) << x << "," << y;
                EXPECT_EQ(pixel & 0xFF00FFFFu, 0xFF000000u) << x << "," << y;
            }
            if (outside) {
                EXPECT_EQ(pixel, 0xFF202020u) << x << "," << y;
            }
        }
    QstFieldLayer pattern(MakeLayer("main/pattern", 90, 95));
    pattern.layer->data->EnsureLoaded();
    // The expected transform places the layer at its centre, then scales by 2 about (100, 100),
    // matching the graphics' scale origin.
    Transform scaled = Centre(*pattern.layer);
    scaled.Translate(-100.0f, -100.0f);
    scaled.Scale(2.0f, 2.0f);
    scaled.Translate(100.0f, 100.0f);
    EXPECT_EQ(Drawn([&](Tandry::Graphics& g) { pattern.Draw(&g); }, 2.0f),
              Drawn([&](Tandry::Graphics& g) { pattern.layer->DrawLayer(&g, scaled, nullptr); }));
}

TEST_F(QstFieldLayerTest, DrawsAtItsAlpha)
{
    QstFieldLayer layer(MakeLayer("main/red", 10, 10));
    layer.layer->data->EnsureLoaded();
    layer.layer->alpha = 0.5f;
    const auto half = Drawn([&](Tandry::Graphics& g) { layer.Draw(&g); });
    auto at = [&](int alpha) {
        return Drawn([&](Tandry::Graphics& g) {
            g.SetColor(Color(255, 255, 255, alpha));
            layer.layer->DrawLayer(&g, Centre(*layer.layer), nullptr);
        });
    };
    // Alpha 0.5 must give the same pixels as colour alpha 127, not 128, which fits 0.5 x 255 =
    // 127.5 being truncated.
    EXPECT_EQ(half, at(127));
    EXPECT_NE(half, at(128));
}

TEST_F(QstFieldLayerTest, DrawsThroughTheScenesDistortion)
{
    Tandry::QstScene scene("hall");
    Tandry::QstField field(&scene, &picture);
    QstFieldLayer layer(MakeLayer("main/pattern", 30, 30));
    layer.layer->data->EnsureLoaded();
    layer.field = &field;
    // With no distortion set on the scene, this is the undistorted drawing.
    const auto plain = Drawn([&](Tandry::Graphics& g) { layer.Draw(&g); });
    auto* distortion = new Tandry::QstDistortion(128, 128);
    // A non-zero time makes the mesh displace pixels, so the distorted drawing differs from the
    // plain one.
    distortion->time = 0.7f;
    scene.SetDistortion(distortion);
    const auto meshed = Drawn([&](Tandry::Graphics& g) { layer.Draw(&g); });
    // Once the scene has a distortion, Draw passes it to DrawLayer with the same centre placement.
    EXPECT_EQ(meshed, Drawn([&](Tandry::Graphics& g) {
                  layer.layer->DrawLayer(&g, Centre(*layer.layer), distortion);
              }));
    EXPECT_NE(meshed, plain);
    // The displacement is the field's widget position.
    field.x = 30;
    field.y = 40;
    float dx = 0.0f;
    float dy = 0.0f;
    layer.GetDisplacement(dx, dy);
    EXPECT_EQ(dx, 30.0f);
    EXPECT_EQ(dy, 40.0f);
}

} // namespace
