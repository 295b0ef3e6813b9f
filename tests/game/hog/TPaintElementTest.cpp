// Paint elements: the loader's reading of one element, the animation kinds,
// drawing through the graphics context onto a recording image, and the
// mapping of a screen point back into the image that a click relies on.
#include "game/hog/DeferredImageQueue.h"
#include "game/hog/Sprite.h"
#include "game/hog/TPaintElement.h"
#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"
#include "graphics/types/Color.h"
#include "resources/ini/IniFile.h"
#include "util/RandomGenerator.h"

#include "tests/game/hog/ClassicRand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using Tandry::Color;
using Tandry::Graphics;
using Tandry::MemoryImage;
using Tandry::Sprite;
using Tandry::TPaintElement;

using HogTest::ClassicRand;

// A memory image whose matrix drawing slot records the calls it gets.
class RecordingImage : public MemoryImage {
public:
    // One matrix blit as the image sees it: its draw mode and the colour it was given.
    struct Call {
        int drawMode;
        Color colour;
    };
    RecordingImage(int width, int height) : MemoryImage(nullptr) { Create(width, height); }
    // Records the call, then passes it on, so the pixels are still drawn and can be compared with
    // a direct draw.
    void BltMatrix(Image* src, float x, float y, const Tandry::Matrix3x3& matrix, const Tandry::Rect& clipRect,
                   const Color& color, int drawMode, const Tandry::Rect& srcRect, bool linear) override
    {
        calls.push_back({drawMode, color});
        MemoryImage::BltMatrix(src, x, y, matrix, clipRect, color, drawMode, srcRect, linear);
    }
    std::vector<Call> calls;
};

// A new solid image of one ARGB value. Its bits are written directly, and MarkBitsChanged is
// called before anything draws it.
MemoryImage* Picture(int width, int height, uint32_t argb)
{
    auto* image = new MemoryImage(nullptr);
    image->Create(width, height);
    uint32_t* bits = image->GetBits();
    for (int i = 0; i < width * height; ++i)
        bits[i] = argb;
    image->MarkBitsChanged();
    return image;
}

// Copies all width × height pixels so two images can be compared whole in one EXPECT_EQ.
std::vector<uint32_t> Pixels(MemoryImage& image)
{
    const uint32_t* bits = image.GetBits();
    return {bits, bits + static_cast<size_t>(image.mWidth) * static_cast<size_t>(image.mHeight)};
}

// The deferred image queue is emptied before and after each test, so queue counts see only the
// current test's requests.
class TPaintElementTest : public testing::Test {
protected:
    void SetUp() override { Tandry::ResetDeferredImageQueue(); }
    void TearDown() override { Tandry::ResetDeferredImageQueue(); }

    // An element "thing" from a layers section with the given lines and a
    // pic line; its images stay queued.
    static std::unique_ptr<TPaintElement> Load(const std::string& layerLines, const std::string& picLine)
    {
        Tandry::IniFile layers;
        Tandry::IniFile pic;
        layers.LoadText("[p]\n" + layerLines);
        // With an empty pic line, no entry for thing is written at all.
        pic.LoadText("[p]\n" + (picLine.empty() ? std::string() : "thing = " + picLine + "\n"));
        layers.UseSection("p");
        pic.UseSection("p");
        // Layer name thing under the folder prefix f/. Its frames are the thing line and the
        // thing/ lines, so thingy in the loader test is not a frame.
        return std::make_unique<TPaintElement>("thing", "f/", layers, pic, false);
    }
    // Four frames, a to d, all at the origin. The pic line is item x, period, kind and pause. The
    // element is not reset, so no frame is current until an animation step picks one.
    static std::unique_ptr<TPaintElement> Animated(int kind, const std::string& period, const std::string& pause = "1")
    {
        return Load("thing/a = 0 0 0 0 0 255 1\nthing/b = 0 0 0 0 0 255 1\nthing/c = 0 0 0 0 0 255 1\n"
                    "thing/d = 0 0 0 0 0 255 1\n",
                    "x," + period + "," + std::to_string(kind) + "," + pause);
    }
    // Index of the frame whose sprite is current, or −1 when current is null or matches none of
    // them.
    static int FrameIndex(const TPaintElement& element)
    {
        for (size_t i = 0; i < element.frames.size(); ++i)
            if (element.frames[i].sprite.get() == element.current)
                return static_cast<int>(i);
        return -1;
    }
    // One element at layer (x, y) with an image of its own.
    static std::unique_ptr<TPaintElement> Placed(int x, int y, MemoryImage* image, int opacity = 255)
    {
        // Layer fields: x, y, three zeros, opacity, then depth 1.
        auto element = Load("thing = " + std::to_string(x) + " " + std::to_string(y) + " 0 0 0 " +
                                std::to_string(opacity) + " 1\n",
                            "");
        element->frames[0].sprite->SetImage(image);
        // The image is set first, then the element is reset so that current points at frame 0
        // holding it.
        element->ResetToFirstFrame();
        return element;
    }
};

TEST_F(TPaintElementTest, AnimationKindsShowTheirFrames)
{
    struct Step {
        float dt;
        int frame;
    };
    // Kind 0 loops four frames of 0.25 s each: 0.3 gives 1, 1.3 wraps to 0.3 and gives 1, and 1.8
    // wraps to 0.8 and gives 3. Kind 1 runs forward over one period and back over the next: 1.5 is
    // 0.5 s before the cycle's end, frame 2, and 1.75 gives frame 1. The NaN case reaches 7.85,
    // which wraps to 0.85, frame 3.
    const struct {
        int kind;
        const char* period;
        std::vector<Step> steps;
    } cases[] = {
        {0, "1.0", {{0.3f, 1}, {1.0f, 1}, {0.5f, 3}}},
        {1, "1.0", {{0.5f, 2}, {1.0f, 2}, {0.25f, 1}, {0.5f, 1}}},
        // A stalled frame far beyond the cycle still shows a real frame.
        {1, "1.0", {{5.0f, 3}}},
        {0, "1.0", {{9.5f, 2}}},
        // A period that is no number above 0 counts as 1.0.
        {0, "0", {{0.3f, 1}, {1.0f, 1}}},
        {0, "-2", {{0.3f, 1}}},
        {0, "nan", {{0.3f, 1}, {7.55f, 3}}},
        // Other kinds never change the frame.
        {3, "1.0", {{0.6f, -1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " period " << c.period);
        auto element = Animated(c.kind, c.period);
        float at = 0.0f;
        for (const Step& step : c.steps) {
            at += step.dt;
            element->AdvanceAnimation(step.dt);
            EXPECT_EQ(FrameIndex(*element), step.frame) << "at " << at;
            // The stored time must not drop below 0 after any step.
            EXPECT_GE(element->time, 0.0f);
        }
    }
}

TEST_F(TPaintElementTest, PlayAndWaitWaitsPlaysOnceThenWaitsAFractionOfThePauseDrawnFromRand)
{
    // Three seeds, because the final wait depends on the generator's draw.
    for (const uint32_t seed : {1u, 77u, 4242u}) {
        SCOPED_TRACE(seed);
        // Kind 2 with period 1.0 and pause 2 starts out waiting (idleState 2).
        auto element = Animated(2, "1.0", "2");
        EXPECT_EQ(element->idleState, 2);
        element->ResetToFirstFrame();
        // The first wait is the full pause: still waiting at 1.99 s, then playing from frame 0 at
        // 2.0 s.
        element->AdvanceAnimation(1.99f);
        EXPECT_EQ(element->idleState, 2);
        element->AdvanceAnimation(0.01f);
        EXPECT_EQ(element->idleState, 1);
        EXPECT_EQ(FrameIndex(*element), 0);
        // Half a period into the play, 0.5 / 0.25 gives frame 2.
        element->AdvanceAnimation(0.5f);
        EXPECT_EQ(FrameIndex(*element), 2);

        ClassicRand model(seed);
        // r from 0 to 99 gives wait = 2 − (r × 0.005 − 0.25) × 2, which runs from 2.5 at r 0 down
        // to 1.51 at r 99.
        const int r = model.Next() % 100;
        const float wait = 2.0f - (static_cast<float>(r) * 0.5f / 100.0f - 0.25f) * 2.0f;
        // Seeded just before the step that ends the play, so the element's single draw matches the
        // model's.
        Tandry::CrtSeed(seed);
        element->AdvanceAnimation(0.5f);
        EXPECT_EQ(element->idleState, 2);
        EXPECT_EQ(FrameIndex(*element), 0);
        EXPECT_GE(wait, 1.51f - 1e-4f);
        EXPECT_LE(wait, 2.5f);
        // Still waiting 0.01 s before the drawn wait ends, and playing again 0.01 s after it.
        element->AdvanceAnimation(wait - 0.01f);
        EXPECT_EQ(element->idleState, 2);
        element->AdvanceAnimation(0.02f);
        EXPECT_EQ(element->idleState, 1);
    }
}

TEST_F(TPaintElementTest, TheLoaderReadsWhatIsThereAndQueuesOneImagePerFrame)
{
    // thing = 5 is a frame with one field, thing/x_effect gives depth 9, and thingy lacks the
    // thing/ prefix. In the pic line, a//b yields the names a and b, the empty period falls back
    // to 1.0, and 7 is the kind.
    auto element = Load("thing = 5\nthing/x_effect = 1 2 3 4 5 300 9\nthingy = 0 0 0 0 0 0 0\n", "a//b,,7");
    EXPECT_EQ(element->frames.size(), 2u);
    EXPECT_EQ(element->depth, 9);
    EXPECT_EQ(element->colour, 0xFFFFFFFFu);
    EXPECT_EQ(element->itemNames, (std::vector<std::string>{"a", "b"}));
    EXPECT_FLOAT_EQ(element->period, 1.0f);
    EXPECT_EQ(element->kind, 7);
    EXPECT_TRUE(element->effectFlag);
    EXPECT_NE(element->effect, nullptr);
    // One request per frame, the second at the folder prefix plus the layer name.
    ASSERT_EQ(Tandry::GetDeferredImageQueue().Count(), 2);
    EXPECT_EQ(Tandry::GetDeferredImageQueue().Requests()[1].path, "f/thing/x_effect");
    // An unknown kind does not animate.
    element->AdvanceAnimation(0.5f);
    EXPECT_EQ(element->current, nullptr);
    // The element's sprites leave the queue with it.
    element.reset();
    EXPECT_EQ(Tandry::GetDeferredImageQueue().Count(), 0);
}

TEST_F(TPaintElementTest, DrawingGoesThroughTheMatrixPathAndPutsTheImageAtItsLayerPlace)
{
    // A 4 × 3 red image at (10, 20) with opacity 200.
    auto element = Placed(10, 20, Picture(4, 3, 0xFFFF0000u), 200);
    RecordingImage drawn(32, 32);
    Graphics g(&drawn);
    element->Draw(&g, Tandry::Point(), Color(255, 255, 255, 255));
    ASSERT_EQ(drawn.calls.size(), 1u);
    EXPECT_EQ(drawn.calls[0].drawMode, Tandry::DRAWMODE_NORMAL);
    // Caller alpha 255 with the element's opacity 200 gives a call of alpha 200.
    EXPECT_EQ(drawn.calls[0].colour, Color(255, 255, 255, 200));
    // The graphics translation is back at 0 after the draw.
    EXPECT_EQ(g.mTransX, 0.0f);

    // The same call made directly gives the same pixels.
    MemoryImage direct(nullptr);
    direct.Create(32, 32);
    Graphics gd(&direct);
    gd.SetColorizeImages(true);
    gd.SetColor(Color(255, 255, 255, 200));
    Sprite& sprite = *element->current;
    gd.DrawImageTransformedPart(sprite.image, sprite.transform, sprite.sourceRect, 0.0f, 0.0f, true);
    EXPECT_EQ(Pixels(drawn), Pixels(direct));
    // The top-left pixel lands on (10, 20).
    EXPECT_NE(drawn.GetPixel(10, 20) >> 24, 0u);
    EXPECT_EQ(drawn.GetPixel(9, 20) >> 24, 0u);
    EXPECT_EQ(drawn.GetPixel(10, 19) >> 24, 0u);
    // A 4 × 3 image at (10, 20) covers x 10 to 13 and y 20 to 22.
    EXPECT_NE(drawn.GetPixel(13, 22) >> 24, 0u);
    EXPECT_EQ(drawn.GetPixel(14, 22) >> 24, 0u);
    EXPECT_EQ(drawn.GetPixel(13, 23) >> 24, 0u);

    // The caller's colour wins whatever the element's own opacity.
    element->Draw(&g, Tandry::Point(), Color(255, 255, 255, 128));
    EXPECT_EQ(drawn.calls.back().colour, Color(255, 255, 255, 128));
}

TEST_F(TPaintElementTest, AHighlightDrawsASecondAdditivePassInItsColour)
{
    // A 5 × 5 image at (3, 4), drawn with an offset of (2, 1), so its top-left lands on (5, 5).
    auto element = Placed(3, 4, Picture(5, 5, 0xFF204060u));
    element->highlight = 0x40404040u;
    RecordingImage drawn(16, 16);
    Graphics g(&drawn);
    element->Draw(&g, Tandry::Point(2, 1), Color(255, 255, 255, 255));
    ASSERT_EQ(drawn.calls.size(), 2u);
    EXPECT_EQ(drawn.calls[1].drawMode, Tandry::DRAWMODE_ADDITIVE);
    // The highlight word 0x40404040 becomes the colour of the additive pass.
    EXPECT_EQ(drawn.calls[1].colour, Color(0x40, 0x40, 0x40, 0x40));
    // Draw mode and colourising are back to normal after both passes.
    EXPECT_EQ(g.mDrawMode, Tandry::DRAWMODE_NORMAL);
    EXPECT_FALSE(g.mColorizeImages);

    MemoryImage direct(nullptr);
    direct.Create(16, 16);
    Graphics gd(&direct);
    // The offset point acts like a translation of the context.
    gd.Translate(2, 1);
    gd.SetColorizeImages(true);
    gd.SetColor(Color(255, 255, 255, 255));
    Sprite& sprite = *element->current;
    gd.DrawImageTransformedPart(sprite.image, sprite.transform, sprite.sourceRect, 0.0f, 0.0f, true);
    gd.SetDrawMode(Tandry::DRAWMODE_ADDITIVE);
    gd.SetColor(Color(0x40404040u));
    gd.DrawImageMatrix(sprite.image, sprite.transform);
    EXPECT_EQ(Pixels(drawn), Pixels(direct));
    EXPECT_NE(drawn.GetPixel(5, 5) >> 24, 0u);
}

TEST_F(TPaintElementTest, DriftMovesTheDrawingByAFractionOfTheSpriteSize)
{
    // Kind 4 with period 2.0, on a 100 × 50 image.
    auto element = Load("thing = 0 0 0 0 0 255 1\n", "x,2.0,4,1");
    element->frames[0].sprite->SetImage(Picture(100, 50, 0xFFFFFFFFu));
    element->ResetToFirstFrame();
    RecordingImage drawn(200, 100);
    Graphics g(&drawn);
    element->AdvanceAnimation(1.0f);
    element->Draw(&g, Tandry::Point(), Color(255, 255, 255, 255));
    // At 1.0 s, half the period, the drawing is moved by half the sprite's size: it covers x 50 to
    // 149 and y 25 to 74.
    EXPECT_EQ(drawn.GetPixel(49, 25) >> 24, 0u);
    EXPECT_EQ(drawn.GetPixel(50, 24) >> 24, 0u);
    EXPECT_NE(drawn.GetPixel(50, 25) >> 24, 0u);
    EXPECT_NE(drawn.GetPixel(149, 74) >> 24, 0u);
    EXPECT_EQ(drawn.GetPixel(150, 74) >> 24, 0u);
    // It is hit where it is drawn.
    EXPECT_TRUE(element->HitAt(50, 25));
    EXPECT_FALSE(element->HitAt(49, 25));
    // At 2.0 s it is back at its place.
    element->AdvanceAnimation(1.0f);
    // A full period wraps the time to 0.
    EXPECT_FLOAT_EQ(element->time, 0.0f);
    EXPECT_TRUE(element->HitAt(0, 0));
}

TEST_F(TPaintElementTest, HiddenFramelessAndEffectElementsDrawNoFrame)
{
    // A hidden element, one with no frames, and one whose only frame is an _effect layer all make
    // no matrix blit.
    RecordingImage drawn(16, 16);
    Graphics g(&drawn);
    auto hidden = Placed(0, 0, Picture(2, 2, 0xFFFFFFFFu));
    hidden->hidden = true;
    hidden->Draw(&g, Tandry::Point(), Color(255, 255, 255, 255));
    TPaintElement empty;
    empty.Draw(&g, Tandry::Point(), Color(255, 255, 255, 255));
    auto effect = Load("thing/fire_effect = 0 0 0 0 0 255 1\n", "");
    effect->frames[0].sprite->SetImage(Picture(2, 2, 0xFFFFFFFFu));
    effect->ResetToFirstFrame();
    effect->Draw(&g, Tandry::Point(), Color(255, 255, 255, 255));
    EXPECT_TRUE(drawn.calls.empty());
    // A default element has depth 0 and cannot be clicked.
    EXPECT_EQ(empty.depth, 0);
    EXPECT_FALSE(empty.IsClickable());
}

TEST_F(TPaintElementTest, MapToImageFindsThePixelTheDrawingPutThere)
{
    constexpr int kWidth = 10;
    constexpr int kHeight = 6;
    // Every image pixel has a colour of its own.
    MemoryImage image(nullptr);
    image.Create(kWidth, kHeight);
    for (int v = 0; v < kHeight; ++v)
        for (int u = 0; u < kWidth; ++u)
            image.GetBits()[v * kWidth + u] = 0xFF000000u | static_cast<uint32_t>(u << 8) | static_cast<uint32_t>(v);
    image.MarkBitsChanged();

    int checked = 0;
    for (const int mirrorX : {1, -1})
        for (const int mirrorY : {1, -1})
            for (const float rotation : {0.0f, 0.3f, 1.5707964f}) {
                SCOPED_TRACE(testing::Message() << mirrorX << " " << mirrorY << " " << rotation);
                Sprite sprite;
                sprite.SetImage(&image);
                // A half-pixel position, uneven scales, a pivot inside the image, and rotations of
                // 0, 0.3 and a quarter turn, each under all four mirrorings.
                sprite.x = 30.5f;
                sprite.y = 28.5f;
                sprite.scaleX = 1.5f;
                sprite.scaleY = 0.5f;
                sprite.mirrorX = mirrorX;
                sprite.mirrorY = mirrorY;
                sprite.pivotX = 3.0f;
                sprite.pivotY = 2.0f;
                sprite.rotation = rotation;
                MemoryImage drawn(nullptr);
                drawn.Create(64, 64);
                Graphics g(&drawn);
                sprite.Draw(&g);
                EXPECT_TRUE(sprite.transform.matrixMode);
                // The inverse of the placement, from its formula: rotation
                // R = [cos, sin; -sin, cos], then the mirrored scale.
                const double c = std::cos(static_cast<double>(rotation));
                const double s = std::sin(static_cast<double>(rotation));
                for (int py = 0; py < 64; ++py)
                    for (int px = 0; px < 64; ++px) {
                        const uint32_t pixel = drawn.GetPixel(px, py);
                        // Offset of the pixel centre from the sprite's position.
                        const double dx = px + 0.5 - 30.5;
                        const double dy = py + 0.5 - 28.5;
                        const double rx = c * dx - s * dy;
                        const double ry = s * dx + c * dy;
                        // Undoes the mirrored scale, then adds the pivot back, giving image
                        // coordinates u and v.
                        const double u = rx / (mirrorX * 1.5) + 3.0;
                        const double v = ry / (mirrorY * 0.5) + 2.0;
                        const double fu = u - std::floor(u);
                        const double fv = v - std::floor(v);
                        // Only pixel centres at least 0.1 from a texel edge and inside the image
                        // are checked, so sampling at borders does not decide the expected texel.
                        const bool wellInside = fu > 0.1 && fu < 0.9 && fv > 0.1 && fv < 0.9 && u > 0 && v > 0 &&
                                                u < kWidth && v < kHeight;
                        // Only fully opaque pixels carry an exact texel colour.
                        if ((pixel >> 24) != 0xFF || !wellInside)
                            continue;
                        const auto at = sprite.MapToImage(px, py);
                        ASSERT_TRUE(at.has_value()) << px << "," << py;
                        EXPECT_EQ(at->x, static_cast<int>((pixel >> 8) & 0xFF)) << px << "," << py;
                        EXPECT_EQ(at->y, static_cast<int>(pixel & 0xFF)) << px << "," << py;
                        // The mapped texel must match both the colour drawn there and the floor of
                        // the formula's u and v.
                        EXPECT_EQ(at->x, static_cast<int>(std::floor(u)));
                        EXPECT_EQ(at->y, static_cast<int>(std::floor(v)));
                        EXPECT_TRUE(sprite.HitAt(px, py));
                        ++checked;
                    }
                sprite.image = nullptr;
            }
    // Ensures the filters did not skip every pixel.
    EXPECT_GT(checked, 50);
    // A sprite with no image maps no point.
    Sprite none;
    EXPECT_FALSE(none.MapToImage(0, 0).has_value());
}

} // namespace
