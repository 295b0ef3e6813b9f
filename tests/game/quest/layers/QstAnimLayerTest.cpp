// Animation layers: frames by mask, their box and corner, playback with and
// without loop, frame times that are not above 0, copies, drawing and the
// hit threshold.
#include "game/quest/layers/QstAnimLayer.h"
#include "game/quest/layers/QstAnimLayerData.h"
#include "graphics/context/Graphics.h"
#include "platform/debug/DebugOutput.h"
#include "graphics/types/Transform.h"
#include "tests/game/quest/layers/LayerTestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace {

using QuestTest::LayerFixture;
using QuestTest::PixelsOf;
using QuestTest::SolidPicture;
using Tandry::QstAnimLayer;
using Tandry::QstAnimLayerData;

// Fixture whose picture holds five records. Three of them match the mask "main/flame/", while
// "main/flam" and "main/flamingo" share its start but not the slash, so a load must match the
// whole mask.
class QstAnimLayerTest : public LayerFixture {
protected:
    void SetUp() override
    {
        LayerFixture::SetUp();
        // A load marks records used and attaches layers to them, so tests that load more than once
        // call AddFrames again before each load.
        AddFrames();
    }
    // Three frames among two layers whose names begin alike.
    void AddFrames()
    {
        // Clearing first makes each call rebuild the same five records at indices 0 to 4 instead
        // of appending to the ones already there.
        picture.layers.clear();
        AddRecord("main/flam", 0, 0, 100);
        AddRecord("main/flame/2", 20, 14, 300, SolidPicture(6, 4, 0xFF0000FFu));
        AddRecord("main/flame/1", 12, 18, 200, SolidPicture(4, 5, 0xFFFF0000u));
        AddRecord("main/flame/3", 15, 30, 400, SolidPicture(2, 2, 0xFF00FF00u));
        AddRecord("main/flamingo", 0, 0, 500);
    }
    std::unique_ptr<QstAnimLayer> LoadLayer(const std::string& attributes, bool expectLoaded = true)
    {
        // The layer is built over fresh anim data; Load fills that data and writes the box corner
        // into position, which becomes the layer's place.
        auto layer = std::make_unique<QstAnimLayer>(new QstAnimLayerData);
        float position[2] = {};
        EXPECT_EQ(Load(*layer->data, "<Anim anim_mask=\"main/flame/\" " + attributes + "/>", position),
                  expectLoaded);
        layer->x = position[0];
        layer->y = position[1];
        // Pictures are read here, before any test updates, draws, hit-tests or reads the box size.
        layer->data->EnsureLoaded();
        return layer;
    }
    static std::string FrameName(const QstAnimLayer& layer)
    {
        // "none" stands for no current frame, the state of a new or cloned layer before its first
        // Update.
        return layer.current != nullptr ? layer.current->name : "none";
    }
};

TEST_F(QstAnimLayerTest, FramesByMaskInPictureOrderWithTheirUnionBox)
{
    // One layer is already attached to the first frame's record, so the depth comes out as 300 + 1
    // = 301 and that list grows to 2.
    picture.layers[1].attachedLayers = {Owner(1)};
    auto layer = LoadLayer("");
    auto& data = *layer->animData;
    // The name is the mask without its trailing slash.
    EXPECT_EQ(data.GetName(), "main/flame");
    ASSERT_EQ(data.frames.size(), 3u);
    // Frames come in record order (2, 1, 3), not in the order of the numbers in their names.
    EXPECT_EQ(data.frames[0].name, "main/flame/2");
    EXPECT_EQ(data.frames[1].name, "main/flame/1");
    EXPECT_EQ(data.frames[2].name, "main/flame/3");
    // The corner takes the least x (12, from frame 1) and the least y (14, from frame 2) over all
    // frames.
    EXPECT_EQ(layer->x, 12.0f);
    EXPECT_EQ(layer->y, 14.0f);
    // Frame places are relative to the corner: frame 2 sits at (20 - 12, 14 - 14) = (8, 0) and
    // frame 1 at (12 - 12, 18 - 14) = (0, 4).
    EXPECT_EQ(data.frames[0].x, 8.0f);
    EXPECT_EQ(data.frames[0].y, 0.0f);
    EXPECT_EQ(data.frames[1].x, 0.0f);
    EXPECT_EQ(data.frames[1].y, 4.0f);
    // x from 0 to 14 (frame 2), y from 0 to 18 (frame 3).
    EXPECT_EQ(data.width, 14.0f);
    EXPECT_EQ(data.height, 18.0f);
    // The first frame binds: its depth and its attached count.
    EXPECT_EQ(data.depth, 301);
    // Only the first frame's record gets the new owner; the records of the other frames stay
    // empty.
    EXPECT_EQ(picture.layers[1].attachedLayers.size(), 2u);
    EXPECT_TRUE(picture.layers[2].attachedLayers.empty());
    // Records 1 to 3 are the matched frames; records 0 and 4 fail the mask and stay unused.
    for (size_t i = 1; i <= 3; ++i)
        EXPECT_TRUE(picture.layers[i].used);
    EXPECT_FALSE(picture.layers[0].used);
    EXPECT_FALSE(picture.layers[4].used);
    // Without attributes the frame time is 0.05 and playback does not loop.
    EXPECT_EQ(data.frameTime, 0.05f);
    EXPECT_FALSE(data.loop);
    EXPECT_TRUE(reports.empty());
}

TEST_F(QstAnimLayerTest, AnEmptyMaskIsReportedAndAMaskMatchingNothingFailsWithoutAMessage)
{
    QstAnimLayerData data;
    float position[2] = {};
    // An empty mask fails with a report.
    EXPECT_FALSE(Load(data, "<Anim anim_mask=\"\"/>", position));
    EXPECT_EQ(reports, std::vector<std::string>{"Mask can't by empty"});
    // A lone '/' leaves the empty mask, which every picture layer matches.
    QstAnimLayerData all;
    EXPECT_TRUE(Load(all, "<Anim anim_mask=\"/\"/>", position));
    // All five records match, and this load adds no report.
    EXPECT_EQ(all.frames.size(), picture.layers.size());
    EXPECT_EQ(reports.size(), 1u);
    reports.clear();
    QstAnimLayerData none;
    std::vector<std::string> debugLines;
    // The debug sink is swapped for a capture around this one load and restored with an empty
    // function right after, so no later output reaches the local vector.
    Platform::SetDebugSink([&debugLines](const std::string& text) { debugLines.push_back(text); });
    const bool loaded = Load(none, "<Anim anim_mask=\"main/smoke\"/>", position);
    Platform::SetDebugSink({});
    EXPECT_FALSE(loaded);
    // A mask that matches nothing fails without a report; only the debug line checked below, which
    // quotes the mask, tells of it.
    EXPECT_TRUE(reports.empty()) << reports.front();
    // The one trace left for whoever writes the scene.
    ASSERT_EQ(debugLines.size(), 1u);
    EXPECT_NE(debugLines.front().find("\"main/smoke\""), std::string::npos) << debugLines.front();
    // Without the attribute the load fails with its own report.
    EXPECT_FALSE(Load(none, "<Anim/>", position));
    EXPECT_EQ(reports, std::vector<std::string>{"Attribute \"anim_mask\" not found"});
}

TEST_F(QstAnimLayerTest, TheMaskFollowsTheNameRule)
{
    // A matching record is needed, because a mask that matches nothing fails the load.
    AddRecord("main/_glow_fx", 0, 0, 0);
    QstAnimLayerData data;
    float position[2] = {};
    ASSERT_TRUE(Load(data, "<Anim anim_mask=\"main/_glow_fx/\"/>", position));
    // The mask's last segment starts with "_", which disables, and ends with "_fx", which hides
    // from the mouse, as the name rule does for names.
    EXPECT_TRUE(data.disabled);
    EXPECT_FALSE(data.mouseVisible);
}

TEST_F(QstAnimLayerTest, PlaybackOnceAndLooping)
{
    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop);
        AddFrames();
        // With a frame time of 0.1 the elapsed time picks the frame: 0.05 gives index 0 (frame 2),
        // 0.25 gives index 2 (frame 3), and 0.35 runs past all three frames.
        auto layer = LoadLayer(std::string("anim_frame_time=\"0.1\" loop=\"") + (loop ? "1" : "0") + "\"");
        // No frame is chosen until the first Update.
        EXPECT_EQ(FrameName(*layer), "none");
        layer->Update(0.05f);
        EXPECT_EQ(FrameName(*layer), "main/flame/2");
        layer->Update(0.2f);
        EXPECT_EQ(FrameName(*layer), "main/flame/3");
        layer->Update(0.1f);
        if (loop) {
            EXPECT_EQ(FrameName(*layer), "main/flame/2");
            // On wrapping, elapsed restarts at 0 rather than keeping the 0.05 overrun, so a later
            // 0.15 lands on index 1 (frame 1).
            EXPECT_EQ(layer->elapsed, 0.0f);
            EXPECT_FALSE(layer->finished);
            layer->Update(0.15f);
            EXPECT_EQ(FrameName(*layer), "main/flame/1");
        } else {
            EXPECT_EQ(FrameName(*layer), "main/flame/3");
            // Without loop the last frame stays and the layer is marked finished, so a further
            // second of updates changes nothing.
            EXPECT_TRUE(layer->finished);
            layer->Update(1.0f);
            EXPECT_EQ(FrameName(*layer), "main/flame/3");
            // Synchronising restarts it and keeps the alpha.
            layer->alpha = 0.25f;
            layer->SyncAlpha();
            // The first frame is current at once, with no Update needed.
            EXPECT_EQ(FrameName(*layer), "main/flame/2");
            EXPECT_FALSE(layer->finished);
            EXPECT_EQ(layer->elapsed, 0.0f);
            EXPECT_EQ(layer->alpha, 0.25f);
        }
    }
}

TEST_F(QstAnimLayerTest, FrameTimesNotAboveZeroAreReportedAndTakeTheDefault)
{
    // "0" and "-1" are not above 0, and "x" does not read as a number; each one gives the same
    // report.
    for (const char* frameTime : {"0", "-1", "x"}) {
        SCOPED_TRACE(frameTime);
        reports.clear();
        AddFrames();
        auto layer = LoadLayer(std::string("anim_frame_time=\"") + frameTime + "\"");
        EXPECT_EQ(reports, std::vector<std::string>{"Attribute \"anim_frame_time\" must be above 0"});
        // The default of 0.05 then applies, so an update of 0.06 lands on index 1 (frame 1).
        EXPECT_EQ(layer->animData->frameTime, 0.05f);
        layer->Update(0.06f);
        EXPECT_EQ(FrameName(*layer), "main/flame/1");
    }
    reports.clear();
    AddFrames();
    // A tiny positive time is accepted without a report.
    auto tiny = LoadLayer("anim_frame_time=\"1e-30\" loop=\"1\"");
    EXPECT_TRUE(reports.empty());
    tiny->Update(0.01f);
    // One step of 0.01 overruns all three frames many times over; with loop it wraps to the first
    // frame with elapsed 0 instead of taking a huge index.
    EXPECT_EQ(FrameName(*tiny), "main/flame/2");
    EXPECT_EQ(tiny->elapsed, 0.0f);
}

TEST_F(QstAnimLayerTest, ACopyStartsWithoutAFrame)
{
    auto layer = LoadLayer("anim_frame_time=\"0.1\"");
    layer->Update(0.15f);
    // The clone is held and deleted through its QstLayer base.
    std::unique_ptr<Tandry::QstLayer> copy(layer->Clone());
    auto& animCopy = static_cast<QstAnimLayer&>(*copy);
    // The copy takes no playback state from the source: it has no frame, zero elapsed time and
    // draws nothing.
    EXPECT_EQ(FrameName(animCopy), "none");
    EXPECT_EQ(animCopy.elapsed, 0.0f);
    EXPECT_TRUE(DrawsNothing(*copy));
    copy->Update(0.01f);
    EXPECT_EQ(FrameName(animCopy), "main/flame/2");
    // Each layer keeps its own frame: the copy starts at frame 2 while the source stays on frame
    // 1.
    EXPECT_EQ(FrameName(*layer), "main/flame/1");
}

TEST_F(QstAnimLayerTest, TheCurrentFrameDrawsAtItsPlaceInTheBox)
{
    // The colour attribute reads as AARRGGBB, so "FF8080FF" is Color(0x80, 0x80, 0xFF, 0xFF).
    auto layer = LoadLayer("anim_frame_time=\"0.1\" color=\"FF8080FF\"");
    // 0.15 / 0.1 gives index 1, which is frame 1.
    layer->Update(0.15f);
    ASSERT_EQ(FrameName(*layer), "main/flame/1");
    const struct {
        bool rotate;
    } kinds[] = {{false}, {true}};
    for (const auto& kind : kinds) {
        Tandry::Transform placement;
        // The placement is the centre of the box; both a plain translation and a rotated one are
        // checked.
        placement.Translate(19.5f, 21.0f);
        if (kind.rotate)
            placement.Rotate(0.5f);
        auto drawn = Canvas(40, 40);
        Tandry::Graphics g(drawn.get());
        g.SetColor(Tandry::Color(255, 255, 255, 200));
        layer->DrawLayer(&g, placement, nullptr);

        // The expected canvas is painted by direct context calls, colourized with the layer colour
        // times the context colour.
        auto expected = Canvas(40, 40);
        Tandry::Graphics direct(expected.get());
        direct.SetColorizeImages(true);
        direct.SetColor(Tandry::Color::Multiply(Tandry::Color(0x80, 0x80, 0xFF, 0xFF), Tandry::Color(255, 255, 255, 200)));
        // The box is 14 x 18; frame 1 stands at (0, 4) in it and is 4 x 5.
        if (kind.rotate) {
            Tandry::Transform moved = placement;
            // When rotated, the offset runs from the box centre to the frame centre: (0 - 7 + 2, 4
            // - 9 + 2.5) = (-5, -2.5).
            moved.Translate(0.0f - 7.0f + 2.0f, 4.0f - 9.0f + 2.5f);
            direct.DrawImageTransformed(layer->current->image, moved);
        } else {
            // When unrotated, one float blit lands at the centre minus half the box plus the frame
            // place, which is (12.5, 16).
            direct.DrawImageF(layer->current->image, 19.5f - 7.0f + 0.0f, 21.0f - 9.0f + 4.0f);
        }
        EXPECT_EQ(PixelsOf(*drawn), PixelsOf(*expected)) << kind.rotate;
    }
}

TEST_F(QstAnimLayerTest, HitsNeedTheBoxAndAFramePixelAboveTheThreshold)
{
    QuestTest::LayerPicture pixels = SolidPicture(2, 1, 0);
    // The two pixels have alpha 0x20 and alpha 0x21, one on each side of the threshold.
    pixels.argb = {0x20FFFFFFu, 0x21000000u};
    // The fixture's picture map is keyed by folder plus record name; this entry replaces frame 1's
    // picture.
    pictures["data\\scenes\\t\\main/flame/1"] = pixels;
    auto layer = LoadLayer("anim_frame_time=\"0.1\"");
    // The point is inside the box, but with no current frame nothing hits.
    EXPECT_FALSE(layer->HitTest(0, 4)) << "no frame yet";
    layer->Update(0.15f);
    ASSERT_EQ(FrameName(*layer), "main/flame/1");
    // Alpha 0x20 misses and 0x21 hits, so a hit needs alpha strictly above 0x20.
    EXPECT_FALSE(layer->HitTest(0, 4));
    EXPECT_TRUE(layer->HitTest(1, 4));
    // (2, 4) is inside the 14-wide box but past the 2-pixel frame, and (1, 3) and (1, 5) fall
    // above and below its single row.
    EXPECT_FALSE(layer->HitTest(2, 4));
    EXPECT_FALSE(layer->HitTest(1, 3));
    EXPECT_FALSE(layer->HitTest(1, 5));
    EXPECT_FALSE(layer->HitTest(-1, 4));
    EXPECT_FALSE(layer->HitTest(INT_MAX, INT_MIN));
}

TEST_F(QstAnimLayerTest, AFrameWithoutPictureIsAnEmptyPointOfTheBox)
{
    // Removing frame 2's picture leaves that frame with no size.
    pictures.erase("data\\scenes\\t\\main/flame/2");
    auto layer = LoadLayer("anim_frame_time=\"0.1\"");
    // Frame 2 (at (8, 0)) has no size now: x to 8 at most from frame 2, 4
    // from frame 1, 5 from frame 3.
    EXPECT_EQ(layer->animData->width, 8.0f);
    EXPECT_EQ(layer->animData->height, 18.0f);
    // An update of 0.01 makes frame 2 current; its place neither hits nor draws.
    layer->Update(0.01f);
    EXPECT_FALSE(layer->HitTest(8, 0));
    EXPECT_TRUE(DrawsNothing(*layer));
}

} // namespace
