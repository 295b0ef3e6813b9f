// The rectangle a draw reports as changed is exactly the bounding box of the
// pixels it covered: random strips and fans, inside the viewport and across
// its edges, through the specialised loops and the general one, counted by
// adding 1 per cover into a zeroed target.
#include "platform/d3d/D3DConstants.h"
#include "platform/d3d/D3DPrimitiveDrawer.h"
#include "platform/ddraw/DDrawPixelFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace {

using namespace Platform;

// Laid out to match the XYZRHW | DIFFUSE layout passed to Draw, which reads the vector's bytes
// directly, so field order and sizes matter.
struct Vertex {
    float x, y, z, rhw;
    uint32_t diffuse;
};

// Deterministic generator, so a failing scene reproduces from the scene number in the trace.
struct Noise {
    uint32_t state;
    uint32_t Next()
    {
        state = state * 1664525u + 1013904223u;
        return state ^ (state >> 15);
    }
    // Picks one of 100000 even steps from low up to, but excluding, high; e.g. Between(-6, 6) with
    // Next() % 100000 == 50000 gives 0.
    float Between(float low, float high) { return low + (high - low) * float(Next() % 100000) / 100000.0f; }
};

TEST(D3DChangedRectangleTest, TheChangedRectangleBoundsExactlyTheCoveredPixels)
{
    constexpr uint32_t kWidth = 48;
    constexpr uint32_t kHeight = 40;
    const D3DVertexLayout layout = D3DVertexLayout::Of(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
    std::array<D3DStageOps, D3DPixelPipeline::kStages> stages{};
    for (D3DStageOps& stage : stages)
        stage.colourOp = stage.alphaOp = D3DTOP_DISABLE;
    // Only stage 0 runs, passing the diffuse colour through for colour and alpha alike.
    stages[0] = D3DStageOps{D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT,
                            D3DTOP_SELECTARG1, D3DTA_DIFFUSE, D3DTA_CURRENT};
    D3DPixelPipeline pipeline;
    // ONE/ONE blending adds source to destination, so a covered pixel never returns to zero.
    ASSERT_EQ(pipeline.Set(stages, 0, false, true, D3DBLEND_ONE, D3DBLEND_ONE), DD_OK);
    // The full target and an inner viewport, so clipping to each edge of a smaller viewport is
    // checked too.
    const RECT viewports[] = {{0, 0, int32_t(kWidth), int32_t(kHeight)}, {5, 7, 31, 26}};
    Noise noise{5};
    for (int scene = 0; scene < 600; ++scene) {
        const RECT& viewport = viewports[scene % 2];
        // Spread over the viewport and up to 10 pixels past each side of it.
        std::vector<Vertex> vertices(3 + noise.Next() % 6);
        // Every third scene gets small spreads and tiny triangles; the rest get large ones that
        // often cross the viewport's edges.
        const float reach = scene % 3 == 0 ? 6.0f : 30.0f;
        const float cx = noise.Between(float(viewport.left) - 10, float(viewport.right) + 10);
        const float cy = noise.Between(float(viewport.top) - 10, float(viewport.bottom) + 10);
        for (Vertex& v : vertices)
            v = Vertex{cx + noise.Between(-reach, reach), cy + noise.Between(-reach, reach), 0, 1, 0xFF000001u};
        // Both this and the viewport follow scene % 2, so fans always meet the inner viewport and
        // strips the full one.
        const uint32_t type = scene % 2 ? D3DPT_TRIANGLEFAN : D3DPT_TRIANGLESTRIP;
        for (const bool specialised : {true, false}) {
            SCOPED_TRACE(testing::Message() << "scene " << scene << (specialised ? " specialised" : " general"));
            // A fresh zeroed target each pass keeps the two loops' pixels apart.
            std::vector<uint32_t> pixels(size_t{kWidth} * kHeight, 0u);
            D3DRenderTarget target;
            target.pixels = reinterpret_cast<uint8_t*>(pixels.data());
            target.pitch = int32_t(kWidth * 4);
            target.layout = D3DPixelLayout::FromFormat(MakePixelFormat(DDrawFormat::X8R8G8B8));
            target.viewport = viewport;
            D3DPrimitiveDrawer drawer(target, pipeline, std::vector<std::optional<D3DTextureSampler>>(1),
                                      D3DCULL_NONE, specialised);
            // Otherwise both passes could run the same loop.
            ASSERT_EQ(drawer.Specialised(), specialised);
            drawer.Draw(type, layout, reinterpret_cast<const uint8_t*>(vertices.data()),
                        static_cast<uint32_t>(vertices.size()));
            // Starts inverted so the first covered pixel sets all four sides; right and bottom are
            // exclusive, hence x + 1 and y + 1.
            RECT covered{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
            for (int32_t y = 0; y < int32_t(kHeight); ++y)
                for (int32_t x = 0; x < int32_t(kWidth); ++x)
                    if (pixels[size_t(y) * kWidth + size_t(x)] != 0) {
                        covered.left = std::min(covered.left, x);
                        covered.top = std::min(covered.top, y);
                        covered.right = std::max(covered.right, x + 1);
                        covered.bottom = std::max(covered.bottom, y + 1);
                    }
            const RECT changed = drawer.Changed();
            // No covered pixel: any empty rectangle passes, whatever its coordinates.
            if (covered.left == INT_MAX) {
                EXPECT_TRUE(changed.right <= changed.left || changed.bottom <= changed.top);
                continue;
            }
            // Equality on every side means the reported area misses no covered pixel and is no
            // larger.
            EXPECT_EQ(changed.left, covered.left);
            EXPECT_EQ(changed.top, covered.top);
            EXPECT_EQ(changed.right, covered.right);
            EXPECT_EQ(changed.bottom, covered.bottom);
        }
    }
}

} // namespace
