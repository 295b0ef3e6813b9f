// Bilinear textured quads of 16 x 16, 64 x 64, 256 x 256 and 1024 x 1024
// texels on a 0x8888 destination, untransformed (every sample on a texel)
// and turned by 30 degrees, opaque and sprite texels, in covered pixels per second beside
// pixman's bilinear affine OVER of the same premultiplied texels clipped to
// the same pixels, timed in the same repetition (vs_pixman = ours / pixman).
// Goals: untransformed at least 0.8 of pixman, turned at least 1.0.
#include "bench/graphics/rasterizer/RasterizerBench.h"

#include "graphics/rasterizer/rasterizer.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tandry::RasterBench {

namespace {

// One benchmark row, passed by value to RunQuad through RegisterBenchmark: the texture's side in
// texels, whether it is turned by 30 degrees, and the texel content.
struct QuadCase {
    int size;
    bool turned;
    Content content;
};

// A square destination with room for the turned quad, filled with an opaque picture.
struct Target {
    // The side leaves room for the turned quad, which spans about 1.366 times its size. For size
    // 64 the side is 64 * 3 / 2 + 4 = 100, against a turned span of about 87.4 pixels.
    explicit Target(int size) : side(size * 3 / 2 + 4), pixels(static_cast<size_t>(side) * side)
    {
        // Red is x & 0xFF, green is y & 0xFF and alpha is opaque, so blending has a varied opaque
        // picture to go over.
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                pixels[static_cast<size_t>(y * side + x)] =
                    0xFF000000 | static_cast<uint32_t>(x & 0xFF) << 16 | static_cast<uint32_t>(y & 0xFF) << 8;
    }
    int side;
    std::vector<uint32_t> pixels;
};

Matrix3x3 MatrixOf(const QuadCase& c)
{
    // 30 degrees is about 0.5236 radians. The untransformed case uses 0, so cos is 1 and sin is 0
    // and the rotation is the identity.
    const double radians = c.turned ? 30 * 3.14159265358979323846 / 180 : 0;
    Matrix3x3 m;
    m.m[0][0] = static_cast<float>(std::cos(radians));
    m.m[0][1] = static_cast<float>(-std::sin(radians));
    m.m[1][0] = static_cast<float>(std::sin(radians));
    m.m[1][1] = static_cast<float>(std::cos(radians));
    m.m[2][2] = 1;
    return m;
}

void DrawOurs(const QuadCase& c, MemoryImage& texture, Target& target)
{
    const Matrix3x3 m = MatrixOf(c);
    const Rect clip{0, 0, target.side, target.side};
    const Rect source{0, 0, c.size, c.size};
    // Integer division comes before the float cast: a side of 28 gives 14.0. PixmanDraw computes
    // its centre the same way, so both draws put the texture's middle on the same pixel.
    const auto centre = static_cast<float>(target.side / 2);
    // The pitch is side * 4 bytes because each 0x8888 pixel is one 32-bit word.
    RasterizeTransformedQuad(&texture, centre, centre, &m, &clip, &Color::White, &source, target.pixels.data(),
                             target.side * 4, 0x8888, true);
}

// The pixels the quad covers, as boxes of one row each.
std::vector<pixman_box32_t> CoveredSpans(const QuadCase& c, int64_t& covered)
{
    // The texture is all opaque white and the target is zeroed below, so a pixel is nonzero
    // exactly where the quad drew.
    const std::vector<uint32_t> white(static_cast<size_t>(c.size) * static_cast<size_t>(c.size), 0xFFFFFFFF);
    MemoryImage opaque(nullptr);
    opaque.SetBits(white.data(), c.size, c.size, true);
    Target target(c.size);
    // This replaces the Target's opaque picture, which would otherwise read as covered everywhere.
    std::fill(target.pixels.begin(), target.pixels.end(), 0u);
    DrawOurs(c, opaque, target);
    std::vector<pixman_box32_t> boxes;
    covered = 0;
    for (int y = 0; y < target.side; ++y)
        for (int x = 0; x < target.side;) {
            while (x < target.side && target.pixels[static_cast<size_t>(y * target.side + x)] == 0)
                ++x;
            const int start = x;
            while (x < target.side && target.pixels[static_cast<size_t>(y * target.side + x)] != 0)
                ++x;
            if (x > start) {
                // A box is x1, y1, x2, y2 with the far edges exclusive, so each box is one row
                // high.
                boxes.push_back({start, y, x, y + 1});
                covered += x - start;
            }
        }
    return boxes;
}

std::function<void()> PixmanDraw(const QuadCase& c, Target& target)
{
    MemoryImage& texture = TextureOf(c.size, c.content, false);
    // The texels are copied so that premultiplying them leaves the texture used by our own draw
    // unchanged.
    auto texels =
        std::make_shared<std::vector<uint32_t>>(texture.GetBits(), texture.GetBits() + c.size * c.size);
    for (uint32_t& t : *texels) {
        const uint32_t a = t >> 24;
        // This premultiplies each channel by alpha. For example, 0x80FF4020 has a = 128, and
        // 255*128/255 = 128, 64*128/255 = 32 and 32*128/255 = 16, which gives 0x80802010.
        t = a << 24 | ((t >> 16 & 255) * a / 255) << 16 | ((t >> 8 & 255) * a / 255) << 8 | (t & 255) * a / 255;
    }
    std::shared_ptr<pixman_image_t> source(
        pixman_image_create_bits(PIXMAN_a8r8g8b8, c.size, c.size, texels->data(), c.size * 4), pixman_image_unref);
    std::shared_ptr<pixman_image_t> destination(
        pixman_image_create_bits(PIXMAN_a8r8g8b8, target.side, target.side, target.pixels.data(), target.side * 4),
        pixman_image_unref);
    // Destination pixel centres (+ 0.5) back to texel space: the inverse turn
    // about the centre, plus half the texture.
    const Matrix3x3 m = MatrixOf(c);
    // This is the inverse of the 2 x 2 block [a b; c d], which is [d -b; -c a] / det. For a pure
    // rotation det is 1.
    const double det = double{m.m[0][0]} * m.m[1][1] - double{m.m[0][1]} * m.m[1][0];
    const double ia = m.m[1][1] / det;
    const double ib = -m.m[0][1] / det;
    const double ic = -m.m[1][0] / det;
    const double id = m.m[0][0] / det;
    const double centre = target.side / 2;
    pixman_f_transform f{};
    f.m[0][0] = ia;
    f.m[0][1] = ib;
    // A texel is the inverse turn of (pixel - centre), plus half the texture. Both axes use the
    // same centre, which gives (ia + ib) * centre. Untransformed, with size 64 and side 100, the
    // offset is -50 + 32 = -18, so the pixel centre 50.5 maps to 32.5, the middle of texel 32.
    f.m[0][2] = -(ia + ib) * centre + c.size / 2.0;
    f.m[1][0] = ic;
    f.m[1][1] = id;
    f.m[1][2] = -(ic + id) * centre + c.size / 2.0;
    f.m[2][2] = 1;
    pixman_transform_t transform;
    pixman_transform_from_pixman_f_transform(&transform, &f);
    pixman_image_set_transform(source.get(), &transform);
    pixman_image_set_filter(source.get(), PIXMAN_FILTER_BILINEAR, nullptr, 0);
    // With no repeat, samples outside the texture are clear.
    pixman_image_set_repeat(source.get(), PIXMAN_REPEAT_NONE);
    int64_t covered = 0;
    // Pixman is clipped to exactly the pixels our draw covers, so both rates count the same
    // pixels. The count is not needed here.
    const std::vector<pixman_box32_t> boxes = CoveredSpans(c, covered);
    pixman_region32_t region;
    pixman_region32_init_rects(&region, boxes.data(), static_cast<int>(boxes.size()));
    pixman_image_set_clip_region32(destination.get(), &region);
    pixman_region32_fini(&region);
    const int side = target.side;
    // The shared pointers keep the texel buffer and both images alive inside the returned draw,
    // because the source image reads texels in place.
    return [texels, source, destination, side] {
        // The whole side x side area is composited, and the clip region limits the work to the
        // covered spans.
        pixman_image_composite32(PIXMAN_OP_OVER, source.get(), nullptr, destination.get(), 0, 0, 0, 0, 0, 0, side,
                                 side);
    };
}

void RunQuad(benchmark::State& state, QuadCase c)
{
    int64_t covered = 0;
    // The covered pixel count is the unit for both rates. Only the count is kept from this call.
    CoveredSpans(c, covered);
    // Pixman draws into its own Target, so its pixels never mix with those of the timed draw.
    Target reference(c.size);
    const double pixman = ReferenceRate("pixman/bilinear_quad", PixmanDraw(c, reference), static_cast<double>(covered));
    MemoryImage& texture = TextureOf(c.size, c.content, false);
    Target target(c.size);
    const LoopTimer timer;
    for (auto _ : state) {
        DrawOurs(c, texture, target);
        // ClobberMemory keeps the target writes of each iteration from being optimised away.
        benchmark::ClobberMemory();
    }
    ReportRate(state, static_cast<double>(covered));
    timer.ReportRatio(state, static_cast<double>(covered), "vs_pixman", pixman);
}

// Registration runs during static initialisation. It makes 2 turns x 2 contents x 4 sizes = 16
// rows, named like Rasterizer/bilinear_quad/turned30/<content>/256.
const bool kRegistered = [] {
    for (bool turned : {false, true})
        for (Content content : {Content::Opaque, Content::Sprite})
            for (int size : {16, 64, 256, 1024}) {
                const std::string name = std::string("Rasterizer/bilinear_quad/") +
                                         (turned ? "turned30/" : "untransformed/") + ContentName(content) + "/" +
                                         std::to_string(size);
                benchmark::RegisterBenchmark(name.c_str(), &RunQuad, QuadCase{size, turned, content})
                    ->Unit(benchmark::kMicrosecond);
            }
    return true;
}();

} // namespace

} // namespace Tandry::RasterBench
