// Image layers: binding to a picture layer, the hit rule, the drawing paths
// compared with the context's own calls, the inventory icon, and the maker
// of layers by tag.
#include "game/quest/layers/QstImageLayer.h"
#include "game/quest/layers/QstImageLayerData.h"
#include "game/quest/layers/QstLayerMaker.h"
#include "game/quest/layers/QstParticlesLayer.h"
#include "game/quest/layers/QstSeaLayer.h"
#include "game/quest/layers/QstTextLayer.h"
#include "game/quest/layers/QstAnimLayer.h"
#include "game/quest/layers/QstDistortion.h"
#include "graphics/context/Graphics.h"
#include "graphics/types/Transform.h"
#include "resources/images/ImageLib.h"
#include "tests/game/quest/layers/LayerTestSupport.h"

#include <filesystem>
#include <memory>
#include <typeinfo>

namespace {

using QuestTest::LayerFixture;
using QuestTest::PixelsOf;
using Tandry::Color;
using Tandry::Graphics;
using Tandry::QstImageLayer;
using Tandry::QstImageLayerData;
using Tandry::Transform;

// Fixture that loads an image layer owning its data, with the record's corner used as the layer
// position.
class QstImageLayerTest : public LayerFixture {
protected:
    std::unique_ptr<QstImageLayer> LoadLayer(const std::string& xml)
    {
        auto layer = std::make_unique<QstImageLayer>(new QstImageLayerData);
        float position[2] = {};
        EXPECT_TRUE(Load(*layer->data, xml, position));
        layer->x = position[0];
        layer->y = position[1];
        // Pictures are read before the tests draw or hit-test.
        layer->data->EnsureLoaded();
        return layer;
    }
    // The context the tests draw through: translated, tinted.
    static void Prepare(Graphics& g)
    {
        // Both the layer's context and the expected one get the same shift and tint, so the
        // comparison shows only what DrawLayer adds and the tests can check that the context comes
        // back unchanged.
        g.Translate(3, 2);
        g.SetColor(Color(200, 150, 100, 230));
    }
};

TEST_F(QstImageLayerTest, BindingTakesTheRecordsDepthPlaceAndCount)
{
    // Record 0 has another name, and records 1 and 2 both carry "main/x".
    AddRecord("main/other", 1, 1, 100);
    AddRecord("main/x", 7.5f, 9, 300);
    AddRecord("main/x", 50, 50, 900);
    // Two layers are already attached to record 1.
    picture.layers[1].attachedLayers = {Owner(0), Owner(1)};
    QstImageLayerData data;
    float position[2] = {};
    ASSERT_TRUE(Load(data, "<Image image=\"main/x\"/>", position, Owner(2)));
    // Binding takes the first record with the name, index 1: its depth of 300 plus the two
    // attached layers gives 302, and its corner is (7.5, 9).
    EXPECT_EQ(data.depth, 302);
    EXPECT_EQ(position[0], 7.5f);
    EXPECT_EQ(position[1], 9.0f);
    EXPECT_TRUE(picture.layers[1].used);
    // Record 2, the later duplicate, stays unused.
    EXPECT_FALSE(picture.layers[2].used);
    // The new owner is appended after the owners already there.
    EXPECT_EQ(picture.layers[1].attachedLayers,
              (std::vector<Tandry::QstFieldLayer*>{Owner(0), Owner(1), Owner(2)}));
    EXPECT_EQ(data.GetName(), "main/x");
    EXPECT_EQ(data.folder, kFolder);
    // Loaded data keep the flags whatever the name says.
    EXPECT_TRUE(reports.empty());
}

TEST_F(QstImageLayerTest, DepthsSaturate)
{
    // A record depth of INT_MAX with one attached layer would give INT_MAX + 1; the depth stays at
    // INT_MAX instead.
    AddRecord("a", 0, 0, INT_MAX);
    picture.layers[0].attachedLayers = {Owner(0)};
    QstImageLayerData data;
    float position[2] = {};
    ASSERT_TRUE(Load(data, "<Image image=\"a\"/>", position));
    EXPECT_EQ(data.depth, INT_MAX);
}

TEST_F(QstImageLayerTest, AMissingPictureLayerIsReported)
{
    // Only "main/X" exists, and matching is case-sensitive, so "main/x" is not found.
    AddRecord("main/X", 0, 0, 100);
    QstImageLayerData data;
    float position[2] = {};
    EXPECT_FALSE(Load(data, "<Image image=\"main/x\"/>", position));
    // The report quotes the folder plus the name.
    EXPECT_EQ(reports, std::vector<std::string>{"Image \"data\\scenes\\t\\main/x\"not found in psd"});
    EXPECT_FALSE(Load(data, "<Image/>", position));
    EXPECT_EQ(reports.back(), "Attribute \"image\" not found");
    // Failed loads attach nothing to the record.
    EXPECT_TRUE(picture.layers[0].attachedLayers.empty());
}

TEST_F(QstImageLayerTest, HitsWhereThePictureIsNotTransparent)
{
    QuestTest::LayerPicture pixels = QuestTest::SolidPicture(3, 2, 0);
    // The pixels are row-major in a 3 x 2 grid: alphas FF, 00, 01 on row 0 and 80, 00, FF on row
    // 1, with colour bits that vary apart from alpha.
    pixels.argb = {0xFF000000u, 0x00FFFFFFu, 0x01000000u, 0x80FFFFFFu, 0x00000000u, 0xFFFFFFFFu};
    AddRecord("a", 0, 0, 0, pixels);
    auto layer = LoadLayer("<Image image=\"a\"/>");
    const struct {
        int x, y;
        bool hit;
    } cases[] = {{0, 0, true},  {1, 0, false}, {2, 0, true},  {0, 1, true},   {1, 1, false},
                 {2, 1, true},  {3, 0, false}, {0, 2, false}, {-1, 0, false}, {INT_MIN, INT_MAX, false},
                 {INT_MAX, 0, false}};
    // Any non-zero alpha hits whatever the colour; points outside the 3 x 2 picture, the int
    // extremes included, miss.
    for (const auto& c : cases)
        EXPECT_EQ(layer->HitTest(c.x, c.y), c.hit) << c.x << "," << c.y;
    // Once unloaded the picture is gone and nothing hits.
    layer->data->Unload();
    EXPECT_FALSE(layer->HitTest(0, 0));
}

TEST_F(QstImageLayerTest, APictureThatCannotBeReadIsEmpty)
{
    AddRecord("a", 0, 0, 0);
    // With the picture map empty the picture cannot be read, yet the load still succeeds and
    // leaves a 0 x 0 image.
    pictures.clear();
    auto layer = LoadLayer("<Image image=\"a\"/>");
    EXPECT_EQ(layer->data->width, 0.0f);
    EXPECT_EQ(layer->data->height, 0.0f);
    EXPECT_FALSE(layer->HitTest(0, 0));
    EXPECT_TRUE(DrawsNothing(*layer));
}

TEST_F(QstImageLayerTest, AnUnplacedPictureIsOneFloatBlitAtItsCorner)
{
    AddRecord("a", 10, 5, 0, QuestTest::PatternPicture(12, 9));
    auto layer = LoadLayer("<Image image=\"a\" color=\"C080FF40\"/>");
    Transform placement;
    // The placement is the picture centre (10 + 6, 5 + 4.5) plus a fraction (0.25, 0.5), which the
    // float blit must keep.
    placement.Translate(layer->x + 6.0f + 0.25f, layer->y + 4.5f + 0.5f);

    auto drawn = Canvas(40, 30);
    Graphics g(drawn.get());
    Prepare(g);
    layer->DrawLayer(&g, placement, nullptr);
    // DrawLayer hands the context back with its colour, colourize flag and translation as they
    // were.
    EXPECT_EQ(g.mColor, Color(200, 150, 100, 230));
    EXPECT_FALSE(g.mColorizeImages);
    EXPECT_EQ(g.mTransX, 3.0f);

    auto expected = Canvas(40, 30);
    Graphics direct(expected.get());
    Prepare(direct);
    direct.SetColorizeImages(true);
    // "C080FF40" is alpha 0xC0, red 0x80, green 0xFF and blue 0x40; the layer colour is multiplied
    // into the context's tint.
    direct.SetColor(Color::Multiply(Color(0x80, 0xFF, 0x40, 0xC0), Color(200, 150, 100, 230)));
    // The expected blit lands at the centre minus half the size: (16.25 - 6, 10 - 4.5) = (10.25,
    // 5.5).
    direct.DrawImageF(static_cast<QstImageLayerData*>(layer->data)->image, 10.25f, 5.5f);
    EXPECT_EQ(PixelsOf(*drawn), PixelsOf(*expected));
    // Two blank canvases would also compare equal, so the drawn canvas must differ from an empty
    // one.
    EXPECT_NE(PixelsOf(*drawn), PixelsOf(*Canvas(40, 30)));
}

// A picture that fills the whole destination paints every pixel of it,
// edges included: a scene's back fills the window, whose edge columns would
// otherwise keep what the screen showed before.
TEST_F(QstImageLayerTest, APictureFillingTheDestinationPaintsItsEdgesToo)
{
    // This is a background colour that no drawn pixel shares, so any pixel still holding it was
    // not painted.
    constexpr uint32_t kUnpainted = 0xFF202020u;
    AddRecord("a", 0, 0, 0, QuestTest::SolidPicture(40, 30, 0xFF3366AAu));
    for (const bool distorted : {false, true}) {
        SCOPED_TRACE(distorted ? "distorted" : "plain");
        auto layer = LoadLayer("<Image image=\"a\"/>");
        Transform placement;
        placement.Translate(20.0f, 15.0f);
        // The distortion is sized to the destination.
        Tandry::QstDistortion distortion(40, 30);
        distortion.time = 0.3f;
        auto drawn = Canvas(40, 30, kUnpainted);
        Graphics g(drawn.get());
        layer->DrawLayer(&g, placement, distorted ? &distortion : nullptr);
        // The centre pixel is the colour that every other pixel is compared with.
        const uint32_t middle = drawn->GetPixel(20, 15);
        int unpainted = 0;
        int unlike = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 40; ++x) {
                const uint32_t pixel = drawn->GetPixel(x, y);
                unpainted += pixel == kUnpainted ? 1 : 0;
                unlike += pixel != middle ? 1 : 0;
                // Only the first three unpainted pixels are named, to keep the failure output
                // short.
                if (pixel == kUnpainted && unpainted <= 3)
                    ADD_FAILURE() << x << "," << y << " unpainted";
            }
        EXPECT_EQ(unpainted, 0);
        // Unmoved, one colour lands as one colour, to the last column and row.
        if (!distorted) {
            EXPECT_EQ(unlike, 0);
        }
    }
}

TEST_F(QstImageLayerTest, ARotatingPlacementDrawsTransformed)
{
    AddRecord("a", 10, 5, 0, QuestTest::PatternPicture(12, 9));
    auto layer = LoadLayer("<Image image=\"a\"/>");
    for (const int kind : {0, 1, 2}) {
        SCOPED_TRACE(kind);
        Transform placement;
        // Each kind adds a rotation, a non-uniform scale or matrix mode to the translation.
        placement.Translate(16.0f, 9.5f);
        if (kind == 0)
            placement.Rotate(0.4f);
        else if (kind == 1)
            placement.Scale(1.5f, 0.75f);
        else
            placement.MakeMatrixMode();
        auto drawn = Canvas(40, 30);
        Graphics g(drawn.get());
        Prepare(g);
        layer->DrawLayer(&g, placement, nullptr);

        auto expected = Canvas(40, 30);
        Graphics direct(expected.get());
        Prepare(direct);
        direct.SetColorizeImages(true);
        // Without a color attribute the expected context keeps Prepare's tint and only turns on
        // colourizing; each of these placements must match one transformed draw.
        direct.DrawImageTransformed(static_cast<QstImageLayerData*>(layer->data)->image, placement);
        EXPECT_EQ(PixelsOf(*drawn), PixelsOf(*expected));
    }
}

TEST_F(QstImageLayerTest, TheIconIsWrittenUnderEveryMissingFolder)
{
    QuestTest::LayerPicture pixels = QuestTest::PatternPicture(5, 3);
    AddRecord("deep\\er\\a", 0, 0, 0, pixels);
    QstImageLayerData data;
    // SetNames gives the data its folder and name without a Load.
    data.SetNames(kFolder, "deep\\er\\a");
    int width = -1;
    int height = -1;
    // The icon path is "data\PoolItems\" plus the folder, the name and ".png", and the folders
    // under it, deep and er included, are created.
    const std::string path = data.GetPoolIconPath(width, height);
    EXPECT_EQ(path, "data\\PoolItems\\data\\scenes\\t\\deep\\er\\a.png");
    EXPECT_EQ(width, 5);
    EXPECT_EQ(height, 3);
    // Writing the icon loads the picture as a side effect and reports its size.
    EXPECT_TRUE(data.loaded);
    ASSERT_TRUE(std::filesystem::exists(scratch.Path() / "data/PoolItems/data/scenes/t/deep/er/a.png"));
    const auto read = Tandry::ImageLib::GetImage("data/PoolItems/data/scenes/t/deep/er/a", false);
    ASSERT_NE(read, nullptr);
    // The written file reads back with the same 15 pixels.
    EXPECT_EQ(std::vector<uint32_t>(read->bits, read->bits + 15), pixels.argb);
}

TEST_F(QstImageLayerTest, EveryTagMakesItsKindOwningItsData)
{
    const struct {
        const char* tag;
        const std::type_info& layer;
    } cases[] = {{"Image", typeid(QstImageLayer)},
                 {"Anim", typeid(Tandry::QstAnimLayer)},
                 {"Particles", typeid(Tandry::QstParticlesLayer)},
                 {"Text", typeid(Tandry::QstTextLayer)},
                 {"SeaBack", typeid(Tandry::QstSeaLayer)}};
    for (const auto& c : cases) {
        // Each known tag yields its own layer kind, which owns its data.
        std::unique_ptr<Tandry::QstLayer> layer(Tandry::MakeLayerForTag(c.tag));
        ASSERT_NE(layer, nullptr) << c.tag;
        // typeid of a plain reference: clang warns when the operand calls a function.
        const Tandry::QstLayer& made = *layer;
        EXPECT_EQ(typeid(made), c.layer) << c.tag;
        EXPECT_TRUE(layer->ownsData);
    }
    std::unique_ptr<Tandry::QstLayer> sea(Tandry::MakeLayerForTag("SeaBack"));
    const Tandry::QstLayerData& seaData = *sea->data;
    // The sea layer is built over image data.
    EXPECT_EQ(typeid(seaData), typeid(QstImageLayerData));
    // Tags are case-sensitive, so "image" yields nothing, and neither do other tags or an empty
    // one.
    for (const char* other : {"image", "OnClick", "Chain", ""})
        EXPECT_EQ(Tandry::MakeLayerForTag(other), nullptr) << other;
}

} // namespace
