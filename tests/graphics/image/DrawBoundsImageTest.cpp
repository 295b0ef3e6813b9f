// The measuring destination: over random pictures, places, turns, scales,
// colours and modes, every pixel that the real drawing operation changes on
// a memory image lies inside the bounds the same call notes, and drawing
// nothing notes nothing.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/image/DrawBoundsImage.h"
#include "graphics/image/MemoryImage.h"
#include "graphics/image/SoftwareDrawTest.h"
#include "graphics/types/Color.h"
#include "graphics/types/Matrix3x3.h"
#include "graphics/types/Rect.h"
#include "graphics/types/TriVertex.h"

namespace {

using Tandry::Color;
using Tandry::DrawBoundsImage;
using Tandry::MemoryImage;
using Tandry::Rect;

// Side of the square destination that both the ground and the measuring image use; every check
// walks all kSize by kSize pixels.
constexpr int kSize = 160;
// A pixel counts as changed only when it no longer equals this value, so a draw that happens to
// leave exactly this value is not seen.
constexpr uint32_t kGround = 0xFF102030u;

class DrawBoundsImageTest : public TandryTest::SoftwareDrawTest {
protected:
    // Width and height run from 1 to 40. About one pixel in three is fully clear and the rest are
    // white with alpha 1 to 255, so every picture mixes clear and visible pixels.
    std::unique_ptr<MemoryImage> RandomPicture()
    {
        const int width = Between(1, 40);
        const int height = Between(1, 40);
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        for (uint32_t& p : pixels)
            p = Between(0, 2) == 0 ? 0u : (static_cast<uint32_t>(Between(1, 255)) << 24) | 0x00FFFFFFu;
        return Image(width, height, pixels);
    }
    // Both ends are included; Float below draws from the half-open range [low, high).
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }
    float Float(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }

    // Runs the same operation on a fresh ground and on the measuring image;
    // every changed pixel must lie in the noted bounds.
    template <class Draw>
    void ExpectChangesInside(const std::string& what, Draw draw)
    {
        // The ground is refilled before every case, so pixels left by an earlier case are not
        // counted as changes by this one; the direct writes through GetBits are then reported with
        // MarkBitsChanged.
        std::fill_n(ground->GetBits(), kSize * kSize, kGround);
        ground->MarkBitsChanged();
        // A fresh measuring image per case, so bounds noted by earlier cases never widen this
        // one's.
        DrawBoundsImage where(kSize, kSize);
        draw(*ground);
        draw(where);
        // Bounds only mean something when finite, so an unbounded answer fails the case before any
        // pixel is checked.
        ASSERT_FALSE(where.Unbounded()) << what;
        int changed = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                if (At(*ground, x, y) == kGround)
                    continue;
                ++changed;
                // Checked before Bounds, so a pixel drawn with nothing noted is reported as such
                // rather than as a miss of an empty rect.
                ASSERT_FALSE(where.Empty()) << what << ": drew at " << x << "," << y << " but noted nothing";
                ASSERT_TRUE(where.Bounds().Contains(x, y))
                    << what << ": drew at " << x << "," << y << " outside " << where.Bounds().x << ","
                    << where.Bounds().y << " " << where.Bounds().width << "x" << where.Bounds().height;
            }
        }
        // Counts the cases that changed at least one pixel; the tests demand many of these, so
        // random ranges that mostly draw off-screen cannot pass the check without testing it.
        drawnCases += changed > 0 ? 1 : 0;
    }

    // Made once for the fixture and refilled by each ExpectChangesInside call.
    std::unique_ptr<MemoryImage> ground = Filled(kSize, kSize, kGround);
    // A fixed seed, so a failing round number names the same arguments on every run.
    std::mt19937 random{20261213};
    int drawnCases = 0;
};

TEST_F(DrawBoundsImageTest, EveryPixelATurnedScaledPictureChangesLiesInsideItsBounds)
{
    // The operations trust their clip to lie inside the destination.
    const Rect everything(0, 0, kSize, kSize);
    // The scale of 0.05 to 3 per axis and a translation that reaches 30 past each edge put some
    // pictures wholly inside, some across an edge and some wholly off the destination.
    for (int round = 0; round < 1500; ++round) {
        auto picture = RandomPicture();
        const Rect src(0, 0, picture->mWidth, picture->mHeight);
        Tandry::Matrix3x3 m;
        m.LoadIdentity();
        m.Rotate(Float(-7.0f, 7.0f));
        m.Scale(Float(0.05f, 3.0f), Float(0.05f, 3.0f));
        m.Translate(Float(-30.0f, kSize + 30.0f), Float(-30.0f, kSize + 30.0f));
        // A separate place passed beside the matrix, so both ways of positioning are exercised
        // together.
        const float x = Float(-5.0f, 5.0f);
        const float y = Float(-5.0f, 5.0f);
        // Alpha starts at 1, so the tint colour is never fully clear.
        const Color color(Between(0, 255), Between(0, 255), Between(0, 255), Between(1, 255));
        const int mode = Between(0, 1);
        const bool linear = Between(0, 1) == 1;
        // The lambda captures by reference and runs on both images, so the ground and the
        // measuring image get identical arguments.
        ExpectChangesInside("matrix round " + std::to_string(round), [&](Tandry::Image& dest) {
            dest.BltMatrix(picture.get(), x, y, m, everything, color, mode, src, linear);
        });
    }
    // The rounds that drew anything at all: the check was not empty.
    EXPECT_GT(drawnCases, 1000);
}

TEST_F(DrawBoundsImageTest, EveryPixelAPlacedTurnedOrStretchedPictureChangesLiesInsideItsBounds)
{
    const Rect everything(0, 0, kSize, kSize);
    for (int round = 0; round < 600; ++round) {
        auto picture = RandomPicture();
        const Rect src(0, 0, picture->mWidth, picture->mHeight);
        const Color color(Between(0, 255), Between(0, 255), Between(0, 255), Between(1, 255));
        const int mode = Between(0, 1);
        // Used only for the stretched rect below; the other three operations take their own
        // places.
        const int x = Between(-20, kSize);
        const int y = Between(-20, kSize);
        // Blt arrives clipped: keep the picture inside.
        const int bx = Between(0, kSize - picture->mWidth);
        const int by = Between(0, kSize - picture->mHeight);
        ExpectChangesInside("blt round " + std::to_string(round), [&](Tandry::Image& dest) {
            dest.Blt(picture.get(), bx, by, src, color, mode);
        });
        // Float places from -20 up to kSize can leave the picture partly or wholly off; BltF and
        // BltRotated get the whole destination as clip.
        const float fx = Float(-20.0f, kSize);
        const float fy = Float(-20.0f, kSize);
        ExpectChangesInside("float blt round " + std::to_string(round), [&](Tandry::Image& dest) {
            dest.BltF(picture.get(), fx, fy, src, everything, color, mode);
        });
        const double angle = Float(-7.0f, 7.0f);
        const float cx = Float(-10.0f, 50.0f);
        const float cy = Float(-10.0f, 50.0f);
        ExpectChangesInside("turned blt round " + std::to_string(round), [&](Tandry::Image& dest) {
            dest.BltRotated(picture.get(), fx, fy, src, everything, color, mode, angle, cx, cy);
        });
        // Width and height 1 to 90 from x and y, so the stretched rect can hang past any edge, and
        // the fast flag is chosen at random.
        const Rect stretched(x, y, Between(1, 90), Between(1, 90));
        const bool fast = Between(0, 1) == 1;
        ExpectChangesInside("stretch round " + std::to_string(round), [&](Tandry::Image& dest) {
            dest.StretchBlt(picture.get(), stretched, src, everything, color, mode, fast);
        });
    }
    // Four cases per round make 2400 cases, and more than 1600 of them must draw something.
    EXPECT_GT(drawnCases, 1600);
}

TEST_F(DrawBoundsImageTest, NothingDrawnNotesNothingAndUnboundedOperationsSaySo)
{
    DrawBoundsImage where(kSize, kSize);
    // A new measuring image has noted nothing.
    EXPECT_TRUE(where.Empty());
    auto picture = Filled(4, 4, 0xFFFFFFFFu);
    where.Blt(picture.get(), 5, 5, Rect(0, 0, 0, 4), Color::White, 0);
    // A source rect of width 0 copies no pixels, so nothing is noted.
    EXPECT_TRUE(where.Empty());
    where.Blt(picture.get(), 5, 6, Rect(0, 0, 4, 4), Color::White, 0);
    where.FillRect(Rect(20, 1, 2, 2), Color::White, 0);
    // The copy at 5,6 covers x 5 to 8 and y 6 to 9, and the fill covers x 20 to 21 and y 1 to 2;
    // their union runs from x 5 to 21 and y 1 to 9, which is 17 by 9.
    EXPECT_EQ(where.Bounds(), Rect(5, 1, 17, 9));
    where.DrawLine(0, 0, 10, 10, Color::White, 0);
    // A line is noted as unbounded rather than widening the rect.
    EXPECT_TRUE(where.Unbounded());
    where.Reset();
    EXPECT_TRUE(where.Empty());
    Tandry::Matrix3x3 m;
    m.LoadIdentity();
    // An infinite translation leaves no finite area to note, so the call below must report itself
    // as unbounded.
    m.Translate(std::numeric_limits<float>::infinity(), 0.0f);
    where.BltMatrix(picture.get(), 0, 0, m, Rect(0, 0, kSize, kSize), Color::White, 0, Rect(0, 0, 4, 4), false);
    EXPECT_TRUE(where.Unbounded());
}

} // namespace
