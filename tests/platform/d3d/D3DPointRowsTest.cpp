// The point rows' AVX2 and AVX-512 kernels against a model written from the
// formulas: each row's coordinates are the chain u, u + du, (u + du) + du, ...
// of the general loop, its texel is (floor(u W), floor(v H)), and a row that
// the kernel calls inside is blended SRCALPHA/INVSRCALPHA over its pixels by
// (s a + d (255 - a) + 127) / 255 with alpha 0 written; any other row and
// every byte around the rows stay as they were. Random rows of 1 to 64
// pixels start inside, on texel edges, at the texture's edges, outside, on
// huge coordinates and on NaN, and the paired kernel's lanes hold one row,
// two, or only a second.
#include "platform/d3d/D3DPointRowsAvx2.h"
#include "platform/ddraw/DDrawPixelFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#if defined(__x86_64__)

namespace {

using namespace Platform;
using namespace Platform::D3DDetail;

struct Noise {
    uint32_t state;
    uint32_t Next()
    {
        state = state * 1664525u + 1013904223u;
        return state ^ (state >> 15);
    }
    double Unit() { return double(Next() % 1000003) / 1000003.0; }
};

constexpr int32_t kTargetWidth = 80;
constexpr int32_t kGuard = 8; // words before and after each row's pixels

struct Row {
    double u = 0.0;
    double v = 0.0;
    int32_t count = 0;
    int32_t left = 0;
};

// The model's texel offsets of a row, or nothing when one of its texels lies outside the texture.
bool ModelOffsets(const Row& row, double du, double dv, uint32_t width, uint32_t height, int32_t rowWords,
                  std::vector<int64_t>& offsets)
{
    offsets.clear();
    double u = row.u;
    double v = row.v;
    for (int32_t k = 0; k < row.count; ++k) {
        const double x = u * double(width);
        const double y = v * double(height);
        if (!(x >= 0.0 && x < double(width) && y >= 0.0 && y < double(height)))
            return false;
        offsets.push_back(int64_t(std::floor(y)) * rowWords + int64_t(std::floor(x)));
        u += du;
        v += dv;
    }
    return true;
}

// Whether every product of the row lies at least `margin` inside the texture.
bool WellInside(const Row& row, double du, double dv, uint32_t width, uint32_t height, double margin)
{
    double u = row.u;
    double v = row.v;
    for (int32_t k = 0; k < row.count; ++k) {
        const double x = u * double(width);
        const double y = v * double(height);
        if (!(x >= margin && x <= double(width) - margin && y >= margin && y <= double(height) - margin))
            return false;
        u += du;
        v += dv;
    }
    return true;
}

uint32_t ModelOver(uint32_t source, uint32_t dest)
{
    const uint32_t a = source >> 24;
    uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t s = (source >> shift) & 0xFF;
        const uint32_t d = (dest >> shift) & 0xFF;
        out |= ((s * a + d * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

// A start of one of the kinds the rows meet.
double Start(Noise& noise, uint32_t size)
{
    switch (noise.Next() % 9) {
    case 0: return double(noise.Next() % (size + 1)) / double(size); // on a texel's edge, the last one included
    case 1: return -noise.Unit() * 0.3;                               // before the texture
    case 2: return 1.0 + noise.Unit() * 0.3;                          // past it
    case 3: return std::numeric_limits<double>::quiet_NaN();
    case 4: return (noise.Next() % 2 ? 1e30 : -1e30);
    case 5: return 1.0 - 1e-9 * noise.Unit();                         // just inside the far edge
    default: return noise.Unit();
    }
}

double Step(Noise& noise, uint32_t size)
{
    switch (noise.Next() % 6) {
    case 0: return 0.0;
    case 1: return (noise.Unit() - 0.5) * 1e-12;
    case 2: return (noise.Next() % 2 ? 1.0 : -1.0) / double(size); // a whole texel a pixel
    default: return (noise.Unit() - 0.5) * 2.0 / double(size);
    }
}

// Runs random rows through `kernel` over a noisy target and checks every
// word against the model.
template <class Kernel>
void CheckKernel(const char* name, int rowCount, Kernel kernel)
{
    Noise noise{977u + uint32_t(rowCount)};
    const DDPIXELFORMAT argb = MakePixelFormat(DDrawFormat::A8R8G8B8);
    for (int trial = 0; trial < 3000; ++trial) {
        const uint32_t width = 1 + noise.Next() % 40;
        const uint32_t height = 1 + noise.Next() % 40;
        const int32_t rowWords = int32_t(width + noise.Next() % 3);
        std::vector<uint32_t> texels(size_t(rowWords) * height);
        for (uint32_t& texel : texels) {
            const uint32_t kind = noise.Next() % 3;
            const uint32_t alpha = kind == 0 ? 255u : kind == 1 ? 0u : (noise.Next() & 0xFF);
            texel = (alpha << 24) | (noise.Next() & 0xFFFFFF);
        }
        const D3DTextureSampler sampler(reinterpret_cast<const uint8_t*>(texels.data()), rowWords * 4, width, height,
                                        D3DPixelLayout::FromFormat(argb));
        const TexelSource source(&sampler, true);
        const double du = Step(noise, width);
        const double dv = Step(noise, height);
        const D3DPointChainTerms terms(source, du, dv, kPointRowPixels);

        std::vector<Row> rows(static_cast<size_t>(rowCount));
        for (int r = 0; r < rowCount; ++r) {
            Row& row = rows[size_t(r)];
            row.count = 1 + int32_t(noise.Next() % kPointRowPixels);
            // Empty rows where a kernel takes them: the paired kernel's second rows, or a lane's first.
            if (rowCount == 8 && noise.Next() % 5 == 0)
                row.count = 0;
            row.left = kGuard + int32_t(noise.Next() % uint32_t(kTargetWidth - row.count - 2 * kGuard + 1));
            row.u = Start(noise, width);
            row.v = Start(noise, height);
        }
        std::vector<uint32_t> before(size_t(kTargetWidth) * size_t(rowCount));
        for (uint32_t& word : before)
            word = noise.Next();
        std::vector<uint32_t> target = before;
        std::vector<double> us;
        std::vector<double> vs;
        std::vector<int32_t> counts;
        std::vector<uint8_t*> pixels;
        for (int r = 0; r < rowCount; ++r) {
            const Row& row = rows[size_t(r)];
            us.push_back(row.u);
            vs.push_back(row.v);
            counts.push_back(row.count);
            pixels.push_back(reinterpret_cast<uint8_t*>(target.data() + size_t(r) * kTargetWidth + row.left));
        }
        const uint32_t white = noise.Next() % 4 == 0 ? 0xFF000000u : 0u;
        const int good = kernel(terms, us.data(), vs.data(), counts.data(), white, pixels.data());

        std::vector<int64_t> offsets;
        for (int r = 0; r < rowCount; ++r) {
            const Row& row = rows[size_t(r)];
            const bool inside = ModelOffsets(row, du, dv, width, height, rowWords, offsets);
            const bool blended = (good & (1 << r)) != 0 && row.count > 0;
            SCOPED_TRACE(std::string(name) + " trial " + std::to_string(trial) + " row " + std::to_string(r) +
                         " u " + std::to_string(row.u) + " v " + std::to_string(row.v) + " count " +
                         std::to_string(row.count));
            ASSERT_TRUE(!blended || inside) << "a row reaching outside the texture was called inside";
            if (row.count > 0 && WellInside(row, du, dv, width, height, 1e-6)) {
                ASSERT_TRUE((good & (1 << r)) != 0) << "a row well inside the texture was left out";
            }
            for (int32_t x = 0; x < kTargetWidth; ++x) {
                const size_t at = size_t(r) * kTargetWidth + size_t(x);
                uint32_t expected = before[at];
                if (blended && x >= row.left && x < row.left + row.count)
                    expected = ModelOver(texels[size_t(offsets[size_t(x - row.left)])] | white, before[at]);
                ASSERT_EQ(target[at], expected) << "pixel " << x;
            }
        }
    }
}

TEST(D3DPointRowsTest, FourRowsSideBySideBlendExactlyTheRowsInside)
{
    if (!HasAvx2())
        GTEST_SKIP() << "no AVX2";
    uint32_t colours[4][kPointRowPixels];
    CheckKernel("four", 4,
                [&](const D3DPointChainTerms& terms, const double* u, const double* v, const int32_t* counts,
                    uint32_t white, uint8_t* const* pixels) {
                    int32_t longest = 0;
                    for (int r = 0; r < 4; ++r)
                        longest = std::max(longest, counts[r]);
                    return ChainedOverRowsAvx2(terms, u, v, counts, longest, white, pixels, colours);
                });
}

TEST(D3DPointRowsTest, EightRowsInPairedLanesBlendExactlyTheRowsInside)
{
    if (!HasAvx512())
        GTEST_SKIP() << "no AVX-512";
    uint32_t colours[4][kPairedPixels];
    CheckKernel("paired", 8,
                [&](const D3DPointChainTerms& terms, const double* u, const double* v, const int32_t* counts,
                    uint32_t white, uint8_t* const* pixels) {
                    return ChainedOverPairsAvx512(terms, u, v, counts, white, pixels, colours);
                });
}

} // namespace

#endif
