// Particle layers: the anchors and their depths, "align_layer", the forced
// flags, the effect made by name at restart (an own-engine effect from a
// pack held in memory, and the vendor stand-in through its call log), copies
// with their own effects, and an unknown effect.
#include "game/quest/layers/QstParticlesLayer.h"
#include "game/quest/layers/QstParticlesLayerData.h"
#include "graphics/context/Graphics.h"
#include "graphics/types/Transform.h"
#include "particles/CreateParticles.h"
#include "particles/ParticleEffectFiles.h"
#include "particles/ParticlesCommon.h"
#include "platform/particlelib/ParticleLibrary.h"
#include "tests/fuzz/ImageFuzzPack.h"
#include "tests/game/quest/layers/LayerTestSupport.h"
#include "tests/particles/ParticleTestSupport.h"

#include <algorithm>
#include <memory>

namespace {

using QuestTest::LayerFixture;
using QuestTest::PixelsOf;
using Tandry::Color;
using Tandry::Graphics;
using Tandry::QstParticlesLayer;
using Tandry::QstParticlesLayerData;

// Each test starts with an empty particle pool, the test sheet, and an in-memory pack holding the
// "spark" parameters. It also resets the vendor library, writes a "glow" effect file, and adds two
// records: "main/lamp" at (4, 6) depth 500 and "main/wick" at (3, 2) depth 700.
class QstParticlesLayerTest : public LayerFixture {
protected:
    void SetUp() override
    {
        LayerFixture::SetUp();
        // The pool is reset here and again in TearDown, so particles left by one test cannot
        // appear in the next test's drawing.
        Tandry::ParticlePool::Global().Reset();
        Tandry::Particles::SetSheet(sheet.get());
        uint8_t block[Tandry::ParticleParams::kSize];
        // CreateParticles("spark") reads this block back from the pack path below, which makes
        // "spark" an own-engine effect.
        TandryTest::StillParams(100).ToBytes(block);
        std::vector<Tandry::PakWriteEntry> entries;
        entries.push_back(
            Tandry::PakWriteEntry::FromBytes("data\\particles\\spark", std::vector<uint8_t>(block, block + sizeof block)));
        ASSERT_TRUE(AddMemoryPack(std::move(entries)));
        Platform::ResetParticleLibrary();
        // The file goes under the scratch folder's "res", and LoadParticleEffectFiles on the next
        // line reads it, so "glow" becomes the name of a vendor-library effect.
        TestSupport::WriteFile(scratch.Path() / "res/A.ptc",
                               "PTC1\ntexture 1 disc 8 FFFF0000\nemitter glow\ntype\ntextures 1\nrate 100\n"
                               "lifetime 5000 5000\nsize 8 8\nend\nend\n");
        Tandry::LoadParticleEffectFiles();
        AddRecord("main/lamp", 4, 6, 500);
        AddRecord("main/wick", 3, 2, 700);
    }
    void TearDown() override
    {
        // Undoes SetUp in reverse order: effect files, vendor library, sheet, pool, then the
        // shared pack interface that held the memory pack.
        Tandry::FreeParticleEffectFiles();
        Platform::ResetParticleLibrary();
        Tandry::Particles::SetSheet(nullptr);
        Tandry::ParticlePool::Global().Reset();
        Tandry::GetSharedPakInterface()->Reset();
        LayerFixture::TearDown();
    }

    // Parses the attributes into fresh layer data and copies the parsed position onto the layer.
    // It then restarts the layer so its effect is built. Seeding 7 before Restart lets a test
    // rebuild the same random particles by seeding 7 again.
    std::unique_ptr<QstParticlesLayer> LoadLayer(const std::string& attributes)
    {
        auto layer = std::make_unique<QstParticlesLayer>(new QstParticlesLayerData);
        float position[2] = {};
        EXPECT_TRUE(Load(*layer->data, "<Particles " + attributes + "/>", position));
        layer->x = position[0];
        layer->y = position[1];
        Tandry::CrtSeed(7);
        layer->Restart();
        return layer;
    }
    // Updated by dt and drawn into a fresh canvas through a tinted context.
    std::vector<uint32_t> Drawn(Tandry::QstLayer& layer, float dt)
    {
        layer.Update(dt);
        auto canvas = Canvas(32, 32);
        Graphics g(canvas.get());
        // The expected draws below multiply this alpha of 200 into the layer's own colour.
        g.SetColor(Color(255, 255, 255, 200));
        layer.DrawLayer(&g, Tandry::Transform(), nullptr);
        return PixelsOf(*canvas);
    }

    std::unique_ptr<Tandry::MemoryImage> sheet = TandryTest::MakeSheet(4, 2);
};

TEST_F(QstParticlesLayerTest, AnchorFailuresAreReported)
{
    // Each case must fail with exactly one report. Empty anchor values count as absent, and
    // "main/x" names no record.
    const struct {
        const char* attributes;
        const char* report;
    } cases[] = {
        {"insert_after=\"main/lamp\" insert_before=\"main/lamp\"",
         "Use only one of \"insert_after\" and \"insert_before\" attributes"},
        {"", "\"insert_after\" and \"insert_before\" attributes not found"},
        {"insert_after=\"\" insert_before=\"\"", "\"insert_after\" and \"insert_before\" attributes not found"},
        {"insert_after=\"main/lamp\" align_layer=\"main/x\"", "Psd layer \"main/x\" for particles pos not found"},
        {"insert_before=\"main/x\"", "Psd layer \"main/x\"not found"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        reports.clear();
        QstParticlesLayerData data;
        float position[2] = {};
        // Every case has particles_name, x and y, so only the anchor attributes can make the load
        // fail.
        EXPECT_FALSE(Load(data, std::string("<Particles particles_name=\"spark\" x=\"1\" y=\"2\" ") + c.attributes + "/>",
                          position));
        EXPECT_EQ(reports, std::vector<std::string>{c.report});
    }
    // Each pass leaves out one of the three required attributes and expects the report that names
    // it.
    for (const char* missing : {"particles_name", "x", "y"}) {
        reports.clear();
        std::string xml = "<Particles insert_after=\"main/lamp\"";
        for (const char* name : {"particles_name", "x", "y"})
            if (std::string(name) != missing)
                xml += std::string(" ") + name + "=\"1\"";
        QstParticlesLayerData data;
        float position[2] = {};
        EXPECT_FALSE(Load(data, xml + "/>", position));
        EXPECT_EQ(reports, std::vector<std::string>{"Attribute \"" + std::string(missing) + "\" not found"});
    }
    // None of the failed loads may have attached itself to the lamp record.
    EXPECT_TRUE(picture.layers[0].attachedLayers.empty());
}

TEST_F(QstParticlesLayerTest, AnchorsPlaceTheEffectAboveOrBelowAndAlignMoves)
{
    // Two owners are already attached, so a successful load shows up as the list growing to three.
    picture.layers[0].attachedLayers = {Owner(0), Owner(1)};
    QstParticlesLayerData before;
    float position[2] = {};
    ASSERT_TRUE(Load(before, "<Particles particles_name=\"spark\" x=\"1.5\" y=\"2\" insert_before=\"main/lamp\" "
                             "disabled=\"0\" mouse_visible=\"1\" start_time=\"0.25\"/>",
                     position, Owner(2)));
    // The lamp sits at depth 500. Inserting before it gives 498, and the second load below checks
    // that inserting after it gives 502.
    EXPECT_EQ(before.depth, 498);
    EXPECT_EQ(position[0], 1.5f);
    EXPECT_EQ(position[1], 2.0f);
    EXPECT_EQ(before.startTime, 0.25f);
    // The attributes disabled="0" and mouse_visible="1" do not survive: the loaded layer comes out
    // disabled and not mouse-visible.
    EXPECT_TRUE(before.disabled);
    EXPECT_FALSE(before.mouseVisible);
    // The anchor record is not marked used, whereas a text layer marks its image record used.
    EXPECT_FALSE(picture.layers[0].used);
    EXPECT_EQ(picture.layers[0].attachedLayers.size(), 3u);

    picture.layers[0].attachedLayers = {Owner(0), Owner(1)};
    QstParticlesLayerData after;
    ASSERT_TRUE(Load(after, "<Particles particles_name=\"spark\" x=\"1.5\" y=\"2\" insert_after=\"main/lamp\" "
                            "align_layer=\"main/wick\"/>",
                     position));
    EXPECT_EQ(after.depth, 502);
    // align_layer adds the wick record's (3, 2) to the given (1.5, 2). That gives (4.5, 4), both
    // in the position out-array and in the data's x.
    EXPECT_EQ(position[0], 4.5f);
    EXPECT_EQ(position[1], 4.0f);
    EXPECT_EQ(after.x, 4.5f);
    EXPECT_EQ(after.GetName(), "spark");
    EXPECT_FALSE(picture.layers[1].used);
    EXPECT_TRUE(reports.empty());
}

TEST_F(QstParticlesLayerTest, TheLayerDrawsItsEffectAsTheEffectDrawsItself)
{
    // The expected draw below rebuilds this layer by hand: same seed, effect created by name,
    // started at the same position and updated by the same step.
    auto layer = LoadLayer("particles_name=\"spark\" x=\"10\" y=\"12\" insert_after=\"main/lamp\" color=\"FF80FF40\" "
                           "start_time=\"3\"");
    ASSERT_NE(layer->effect, nullptr);
    ASSERT_TRUE(layer->effect->IsOwnEngine());
    const std::vector<uint32_t> drawn = Drawn(*layer, 0.05f);

    // Reseeding to 7, as LoadLayer did before Restart, makes this effect emit the same particles
    // as the layer's effect.
    Tandry::CrtSeed(7);
    std::unique_ptr<Tandry::ParticlesCommon> effect(Tandry::CreateParticles("spark"));
    const float at[2] = {10.0f, 12.0f};
    effect->StartAt(at);
    effect->Update(0.05f);
    auto canvas = Canvas(32, 32);
    Graphics g(canvas.get());
    g.SetColorizeImages(true);
    // "FF80FF40" is read alpha first, giving the colour (0x80, 0xFF, 0x40, 0xFF). It is then
    // multiplied by the context colour that Drawn sets.
    g.SetColor(Color::Multiply(Color(0x80, 0xFF, 0x40, 0xFF), Color(255, 255, 255, 200)));
    effect->Draw(&g);
    EXPECT_EQ(drawn, PixelsOf(*canvas));
    // Without this check, two blank canvases would pass the equality above.
    EXPECT_NE(drawn, PixelsOf(*Canvas(32, 32)));
    // Even at its own position the particle layer does not hit, and its data answers to no "group"
    // name.
    EXPECT_FALSE(layer->HitTest(10, 12));
    EXPECT_FALSE(layer->data->IsNamed("group", ""));
    EXPECT_FALSE(layer->data->IsNamed("group", "spark"));
}

TEST_F(QstParticlesLayerTest, AVendorEffectLoopsAndSeeksToTheStartTime)
{
    // Logging starts before the load so that the calls Restart makes are captured in order.
    Platform::StartParticleLibraryCallLog();
    auto layer = LoadLayer("particles_name=\"glow\" x=\"10\" y=\"12\" insert_after=\"main/lamp\" start_time=\"0.5\"");
    ASSERT_NE(layer->effect, nullptr);
    ASSERT_FALSE(layer->effect->IsOwnEngine());
    const std::vector<std::string>& log = Platform::ParticleLibraryCallLog();
    const std::vector<std::string> tail = {"Magic_SetLoopMode", "Magic_SetPosition", "Magic_Update"};
    ASSERT_GE(log.size(), tail.size());
    // The log ends with loop mode, position, then one update; the update is how the 0.5 start time
    // is reached.
    EXPECT_EQ(std::vector<std::string>(log.end() - 3, log.end()), tail);
}

TEST_F(QstParticlesLayerTest, ACopyRunsAnEffectOfItsOwn)
{
    auto layer = LoadLayer("particles_name=\"spark\" x=\"10\" y=\"12\" insert_after=\"main/lamp\"");
    std::unique_ptr<Tandry::QstLayer> copy(layer->Clone());
    auto& particlesCopy = static_cast<QstParticlesLayer&>(*copy);
    ASSERT_NE(particlesCopy.effect, nullptr);
    // The clone has an effect object of its own instead of sharing the original's.
    EXPECT_NE(particlesCopy.effect, layer->effect);
    // The copy starts at x 0, so the test places it at (20, 5) itself.
    EXPECT_EQ(copy->x, 0.0f);
    copy->x = 20.0f;
    copy->y = 5.0f;
    const std::vector<uint32_t> copyDrawn = Drawn(*copy, 0.05f);
    EXPECT_NE(copyDrawn, PixelsOf(*Canvas(32, 32)));
    // Destroying the copy first shows the original's effect still updates and draws without it.
    // The two drawings differ because the layers sit at different positions.
    copy.reset();
    const std::vector<uint32_t> drawn = Drawn(*layer, 0.05f);
    EXPECT_NE(drawn, PixelsOf(*Canvas(32, 32)));
    EXPECT_NE(drawn, copyDrawn);
}

TEST_F(QstParticlesLayerTest, AnUnknownEffectDrawsNothing)
{
    // An unknown name leaves the layer drawing nothing, and its clone must also update and draw
    // without error.
    auto layer = LoadLayer("particles_name=\"nothing\" x=\"10\" y=\"12\" insert_after=\"main/lamp\"");
    EXPECT_EQ(Drawn(*layer, 0.05f), PixelsOf(*Canvas(32, 32)));
    std::unique_ptr<Tandry::QstLayer> copy(layer->Clone());
    EXPECT_EQ(Drawn(*copy, 0.05f), PixelsOf(*Canvas(32, 32)));
}

} // namespace
