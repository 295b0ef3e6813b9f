// The pixels an opaque picture drawn through a matrix is sure to replace:
// drawn over two different destinations, random pictures at random places,
// sizes, scales and clips leave the same pixels everywhere in the area the
// cover names; pictures that may blend, turned or mirrored ones, linear
// filtering, a colour and the 3D screen name no area.
#include "game/hog/OpaqueCover.h"

#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"
#include "graphics/types/Color.h"
#include "graphics/types/Matrix3x3.h"
#include "graphics/types/Rect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace {

using Tandry::Color;
using Tandry::Matrix3x3;
using Tandry::Rect;

// The target is 160×120. The random clip's largest right edge is 50+110=160 and its largest bottom
// edge is 40+80=120, so the clip never leaves the target. Any area inside the clip can therefore
// be indexed as py*kCoverTargetWidth+px without going out of range.
constexpr int kCoverTargetWidth = 160;
constexpr int kCoverTargetHeight = 120;

// Draws every random value for the tests from one generator with a fixed seed, so each run replays
// the same rounds. Each call advances the shared sequence, so an extra draw anywhere shifts every
// later round.
struct CoverInputs {
    std::mt19937 random{6161};
    int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    // Gives a whole number in [low, high] and chooses its fraction by a second draw. A draw of 0
    // adds 0.5 and a draw of 1 adds k/65536 with k in 1..65535. A draw of 2 or 3 leaves the whole
    // number, so half of all places are whole.
    float Place(int low, int high)
    {
        const auto whole = static_cast<float>(Int(low, high));
        switch (Int(0, 3)) {
        case 0: return whole + 0.5f;
        case 1: return whole + static_cast<float>(Int(1, 65535)) / 65536.0f;
        default: return whole;
        }
    }
};

// Each pixel gets random low 24 bits and the given top byte. With 0xFF000000 every pixel is fully
// opaque; with 0x80000000 every pixel has alpha 0x80. The pixels come from the shared generator,
// so making a picture also moves every later draw.
std::unique_ptr<Tandry::MemoryImage> CoverPicture(CoverInputs& in, int width, int height, uint32_t alphaOf)
{
    auto image = std::make_unique<Tandry::MemoryImage>();
    image->Create(width, height);
    uint32_t* bits = image->GetBits();
    for (int i = 0; i < width * height; ++i)
        bits[i] = (static_cast<uint32_t>(in.random()) & 0xFFFFFFu) | alphaOf;
    image->MarkBitsChanged();
    return image;
}

// Fills a fresh target with noise from its own seed, then draws the picture with the same matrix,
// offset, clip and source as the cover query. Two seeds give two different backgrounds. A pixel
// the draw fully replaces comes out the same over both.
std::vector<uint32_t> CoverDrawnOver(uint32_t seed, Tandry::MemoryImage& picture, const Rect& source,
                                const Matrix3x3& matrix, float x, float y, const Rect& clip)
{
    Tandry::MemoryImage target;
    target.Create(kCoverTargetWidth, kCoverTargetHeight);
    std::mt19937 fill(seed);
    for (int i = 0; i < kCoverTargetWidth * kCoverTargetHeight; ++i)
        target.GetBits()[i] = static_cast<uint32_t>(fill());
    target.MarkBitsChanged();
    target.BltMatrix(&picture, x, y, matrix, clip, Color::White, 0, source, false);
    return std::vector<uint32_t>(target.GetBits(), target.GetBits() + kCoverTargetWidth * kCoverTargetHeight);
}

// Runs 1500 rounds. A round whose cover is empty checks nothing, so the closing count of named
// rounds keeps the test from passing with almost no checks.
TEST(OpaqueCover, TheNamedPixelsDoNotDependOnWhatLayUnderThem)
{
    CoverInputs in;
    int named = 0;
    for (int round = 0; round < 1500; ++round) {
        const int width = in.Int(1, 120);
        const int height = in.Int(1, 90);
        auto picture = CoverPicture(in, width, height, 0xFF000000u);
        Rect source(0, 0, width, height);
        // In a quarter of the rounds the source is a random sub-rectangle that stays inside the
        // picture. For example, with width 10 and x 7 the width is drawn from 1..3.
        if (in.Int(0, 3) == 0) {
            source.x = in.Int(0, width - 1);
            source.y = in.Int(0, height - 1);
            source.width = in.Int(1, width - source.x);
            source.height = in.Int(1, height - source.y);
        }
        // Unscaled at the picture's place plus half a pixel, as the
        // elements stand, or scaled.
        Matrix3x3 matrix = Matrix3x3::Translation(static_cast<float>(source.width) / 2.0f,
                                                  static_cast<float>(source.height) / 2.0f);
        // In a quarter of the rounds each axis is scaled independently by 0.30 to 2.50.
        if (in.Int(0, 3) == 0)
            matrix.Scale(static_cast<float>(in.Int(30, 250)) / 100.0f, static_cast<float>(in.Int(30, 250)) / 100.0f);
        // Moves the picture so it can start partly off the left or top and reach past the right or
        // bottom edge, plus half a pixel.
        matrix.Translate(in.Place(-40, kCoverTargetWidth) + 0.5f, in.Place(-30, kCoverTargetHeight) + 0.5f);
        const float x = static_cast<float>(in.Int(-5, 5));
        const float y = static_cast<float>(in.Int(-5, 5));
        // Half the rounds clip to the whole target; the other half use a random clip that stays
        // within it.
        const Rect clip = in.Int(0, 1) == 0 ? Rect(0, 0, kCoverTargetWidth, kCoverTargetHeight)
                                            : Rect(in.Int(0, 50), in.Int(0, 40), in.Int(1, 110), in.Int(1, 80));

        Tandry::MemoryImage destination;
        destination.Create(kCoverTargetWidth, kCoverTargetHeight);
        Tandry::Graphics g(&destination);
        g.SetClipRect(clip);
        // The cover is asked of a Graphics that holds only the same clip. The draws being checked
        // happen later on their own images.
        const Rect area = Tandry::OpaqueMatrixCover(g, picture.get(), source, matrix, x, y, Color::White, false);
        // An empty area means the cover names no pixel, and the round is skipped.
        if (area.width <= 0 || area.height <= 0)
            continue;
        ++named;
        SCOPED_TRACE(testing::Message() << "round " << round << " " << width << "x" << height << " area " << area.x
                                        << "," << area.y << " " << area.width << "x" << area.height);
        // Every named pixel must lie inside the clip, because pixels outside it are never drawn.
        ASSERT_TRUE(Rect::Intersection(area, clip) == area);
        const std::vector<uint32_t> a = CoverDrawnOver(1, *picture, source, matrix, x, y, clip);
        const std::vector<uint32_t> b = CoverDrawnOver(2, *picture, source, matrix, x, y, clip);
        // Checks every pixel of the area. A single pixel that differs between the two backgrounds
        // means the draw did not fully replace it.
        for (int py = area.y; py < area.y + area.height; ++py)
            for (int px = area.x; px < area.x + area.width; ++px)
                ASSERT_EQ(a[static_cast<size_t>(py) * kCoverTargetWidth + px], b[static_cast<size_t>(py) * kCoverTargetWidth + px])
                    << px << "," << py;
    }
    EXPECT_GT(named, 600);
}

// Each call changes exactly one thing from the opaque, whole-picture, unscaled case, which must
// name an area. Every other call must name none.
TEST(OpaqueCover, NamesNothingWhereTheDrawMayBlendOrIsNotItsToTell)
{
    CoverInputs in;
    auto opaque = CoverPicture(in, 40, 30, 0xFF000000u);
    auto halfClear = CoverPicture(in, 40, 30, 0x80000000u);
    auto withAHole = CoverPicture(in, 40, 30, 0xFF000000u);
    // Sets one pixel to alpha 0, so only this pixel keeps the picture from being wholly opaque.
    withAHole->GetBits()[17] = 0x00123456u;
    withAHole->MarkBitsChanged();
    Tandry::MemoryImage destination;
    destination.Create(kCoverTargetWidth, kCoverTargetHeight);
    Tandry::Graphics g(&destination);
    const Rect source(0, 0, 40, 30);
    const Matrix3x3 placed = Matrix3x3::Translation(60.5f, 45.5f);
    const auto cover = [&](Tandry::MemoryImage* image, const Matrix3x3& matrix, const Color& color, bool linear) {
        const Rect area = Tandry::OpaqueMatrixCover(g, image, source, matrix, 0.0f, 0.0f, color, linear);
        return area.width > 0 && area.height > 0;
    };
    EXPECT_TRUE(cover(opaque.get(), placed, Color::White, false));
    EXPECT_FALSE(cover(halfClear.get(), placed, Color::White, false));
    EXPECT_FALSE(cover(withAHole.get(), placed, Color::White, false));
    // A colour one step below full alpha is enough to name nothing.
    EXPECT_FALSE(cover(opaque.get(), placed, Color(255, 255, 255, 254), false));
    EXPECT_FALSE(cover(opaque.get(), placed, Color::White, true));
    Matrix3x3 turned = Matrix3x3::Translation(0.0f, 0.0f);
    turned.Rotate(0.3f);
    turned.Translate(60.5f, 45.5f);
    EXPECT_FALSE(cover(opaque.get(), turned, Color::White, false));
    Matrix3x3 mirrored = Matrix3x3::Translation(0.0f, 0.0f);
    mirrored.Scale(-1.0f, 1.0f);
    mirrored.Translate(60.5f, 45.5f);
    EXPECT_FALSE(cover(opaque.get(), mirrored, Color::White, false));
    // Set last because the flag stays on g for every later call.
    g.mIs3DScreen = true;
    EXPECT_FALSE(cover(opaque.get(), placed, Color::White, false));
}

} // namespace
