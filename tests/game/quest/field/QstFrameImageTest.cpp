#include "game/quest/field/QstFrameImage.h"

#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

using namespace Tandry;

// An opaque picture whose every pixel differs, so each copied pixel shows
// where it came from.
std::unique_ptr<MemoryImage> Picture(int width, int height)
{
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * width + x] = 0xFF000000u | static_cast<uint32_t>(x * 20) << 16 |
                                                          static_cast<uint32_t>(y * 20) << 8 | 0x40u;
    auto image = std::make_unique<MemoryImage>(nullptr);
    image->SetBits(pixels.data(), width, height, true);
    return image;
}

// Opaque black, so opaque pieces are copied as they are.
constexpr uint32_t kBack = 0xFF000000u;

std::unique_ptr<MemoryImage> Canvas(int width, int height)
{
    auto canvas = std::make_unique<MemoryImage>(nullptr);
    const std::vector<uint32_t> clear(static_cast<size_t>(width) * height, kBack);
    canvas->SetBits(clear.data(), width, height, true);
    return canvas;
}

// The source column (or row) a frame pixel shows along one axis, from the
// cut into thirds: -1 in the open middle.
int SourceAlong(int local, int length, int source)
{
    const int corner = source / 3;
    const int middle = source - 2 * corner;
    if (local < corner)
        return local;
    if (local >= length - corner)
        return source - (length - local);
    return -1 - (corner + (local - corner) % middle);
}

// What the frame of picture over dst leaves at (x, y) of the canvas.
uint32_t Expected(MemoryImage& picture, const Rect& dst, int x, int y)
{
    const int lx = x - dst.x;
    const int ly = y - dst.y;
    if (lx < 0 || ly < 0 || lx >= dst.width || ly >= dst.height)
        return kBack;
    const int sx = SourceAlong(lx, dst.width, picture.mWidth);
    const int sy = SourceAlong(ly, dst.height, picture.mHeight);
    if (sx < 0 && sy < 0)
        return kBack;  // the centre stays open
    return picture.GetPixel(sx < 0 ? -1 - sx : sx, sy < 0 ? -1 - sy : sy);
}

TEST(QstFrameImageTest, CornersEdgesAndAnOpenCentreMatchTheCut)
{
    auto picture = Picture(12, 12);
    auto canvas = Canvas(50, 40);
    Graphics g(canvas.get());
    g.SetColor(Color(10, 20, 30, 40));  // not colourising: the colour is ignored
    const Rect dst(2, 3, 40, 30);
    DrawFrameImage(Rect(0, 0, 12, 12), dst, &g, picture.get());
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ(canvas->GetPixel(x, y), Expected(*picture, dst, x, y)) << x << "," << y;
    // A side band's last tile is cut where the band ends: 22 rows of 4.
    EXPECT_EQ(canvas->GetPixel(2, 28), picture->GetPixel(0, 5));
    EXPECT_EQ(canvas->GetPixel(2, 29), picture->GetPixel(0, 8));
}

TEST(QstFrameImageTest, ADestinationNarrowerThanTwoCornersGetsTheCornersOnly)
{
    auto picture = Picture(12, 12);
    auto canvas = Canvas(20, 20);
    Graphics g(canvas.get());
    DrawFrameImage(Rect(0, 0, 12, 12), Rect(2, 3, 6, 6), &g, picture.get());
    // Drawn in the order top left, top right, bottom left, bottom right: the
    // later corner covers the earlier where they overlap.
    EXPECT_EQ(canvas->GetPixel(2, 3), picture->GetPixel(0, 0));
    EXPECT_EQ(canvas->GetPixel(7, 3), picture->GetPixel(11, 0));
    EXPECT_EQ(canvas->GetPixel(3, 8), picture->GetPixel(1, 11));
    EXPECT_EQ(canvas->GetPixel(4, 5), picture->GetPixel(8, 8));
    EXPECT_EQ(canvas->GetPixel(3, 4), picture->GetPixel(1, 1));
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            if (x < 2 || x >= 8 || y < 3 || y >= 9) {
                ASSERT_EQ(canvas->GetPixel(x, y), kBack) << x << "," << y;
            }
        }
    }
}

TEST(QstFrameImageTest, AHugeFrameDrawsOnlyWhatTheClipShows)
{
    // Two billion pixels a side: tiling it whole would take minutes.
    auto picture = Picture(12, 12);
    auto canvas = Canvas(50, 40);
    Graphics g(canvas.get());
    const Rect dst(5, 4, 2000000000, 2000000000);
    DrawFrameImage(Rect(0, 0, 12, 12), dst, &g, picture.get());
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 50; ++x)
            ASSERT_EQ(canvas->GetPixel(x, y), Expected(*picture, dst, x, y)) << x << "," << y;

    // Far to the left and above: the right and bottom edges show.
    auto far = Canvas(50, 40);
    Graphics h(far.get());
    const Rect shifted(-1999999970, -1999999975, 2000000000, 2000000000);
    DrawFrameImage(Rect(0, 0, 12, 12), shifted, &h, picture.get());
    EXPECT_EQ(far->GetPixel(29, 10), picture->GetPixel(11, 4 + (10 - shifted.y - 4) % 4));
    EXPECT_EQ(far->GetPixel(10, 24), picture->GetPixel(4 + (10 - shifted.x - 4) % 4, 11));
    EXPECT_EQ(far->GetPixel(29, 24), picture->GetPixel(11, 11));
    EXPECT_EQ(far->GetPixel(10, 10), kBack);
}

TEST(QstFrameImageTest, AnEmptySourceDrawsNothing)
{
    auto picture = Picture(12, 12);
    auto canvas = Canvas(20, 20);
    Graphics g(canvas.get());
    DrawFrameImage(Rect(0, 0, 0, 12), Rect(0, 0, 20, 20), &g, picture.get());
    DrawFrameImage(Rect(0, 0, 12, -1), Rect(0, 0, 20, 20), &g, picture.get());
    DrawFrameImage(Rect(0, 0, 12, 12), Rect(0, 0, 20, 20), &g, nullptr);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(canvas->GetPixel(x, y), kBack);
}

TEST(QstFrameImageTest, APieceLandsOnWholePixelsAndFollowsTheContextScale)
{
    auto picture = Picture(12, 12);
    auto canvas = Canvas(30, 30);
    Graphics g(canvas.get());
    g.Translate(1, 2);
    DrawImagePartF(&g, picture.get(), 3.0f, 4.0f, Rect(4, 4, 3, 5));
    EXPECT_EQ(canvas->GetPixel(4, 6), picture->GetPixel(4, 4));
    EXPECT_EQ(canvas->GetPixel(6, 10), picture->GetPixel(6, 8));
    EXPECT_EQ(canvas->GetPixel(3, 6), kBack);
    EXPECT_EQ(canvas->GetPixel(7, 6), kBack);
    EXPECT_EQ(canvas->GetPixel(4, 11), kBack);

    // Twice the size about (0, 0), with a clip the scale widens with it.
    auto scaled = Canvas(30, 30);
    Graphics h(scaled.get());
    h.SetScale(2.0f, 2.0f, 0.0f, 0.0f);
    h.SetClipRect(0, 0, 8, 8);
    const std::vector<uint32_t> solid(16, 0xFF336699u);
    MemoryImage block(nullptr);
    block.SetBits(solid.data(), 4, 4, true);
    DrawImagePartF(&h, &block, 3.0f, 3.0f, Rect(0, 0, 4, 4));
    EXPECT_EQ(scaled->GetPixel(7, 7), 0xFF336699u);
    EXPECT_EQ(scaled->GetPixel(12, 12), 0xFF336699u);
    EXPECT_EQ(scaled->GetPixel(5, 5), kBack);
    EXPECT_EQ(scaled->GetPixel(14, 14), kBack);
    // Nothing leaks from the piece's own state into the context.
    EXPECT_EQ(h.mClipRect, Rect(0, 0, 8, 8));
}

} // namespace
