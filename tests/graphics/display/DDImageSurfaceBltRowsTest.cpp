// Tall and wide sources through the run-length blits: rows that begin with
// long skipped stretches (beyond one run's 255 pixels, whole empty rows, a
// part cut out of the middle of the source), in groups of rows that do not
// divide the height, against the transcription of the formulas.
#include "graphics/display/DDImage.h"

#include "graphics/display/DDInterface.h"
#include "graphics/display/DisplayTestSupport.h"
#include "graphics/display/SurfaceReference.h"
#include "graphics/display/SurfaceTestSupport.h"
#include "graphics/types/Color.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace {

using namespace Platform;
using DisplayTest::StoredWords;
using Tandry::Color;
using Tandry::MemoryImage;
using Tandry::Rect;

class SurfaceBltRowsTest : public DisplayTest::SurfaceFixture {};

// Each row: a skipped margin of random length (empty or the whole row now and
// then), then runs of drawn and skipped pixels. A skipped pixel is either
// fully transparent or black with some alpha, which the additive blits skip
// and the compositing ones draw.
std::vector<uint32_t> RowsWithMargins(std::mt19937& rng, int width, int height, bool blackDrawn)
{
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) {
        const int shape = static_cast<int>(rng() % 4);
        const int margin = shape == 0 ? width : shape == 1 ? 0 : static_cast<int>(rng() % (width + 1));
        for (int x = 0; x < width; ++x) {
            uint32_t a;
            uint32_t rgb = rng() & 0xFFFFFFu;
            if (x < margin) {
                a = 0;
            } else {
                const uint32_t kind = rng() % 8;
                a = kind == 0 ? 0u : kind == 1 ? 255u : 1u + rng() % 254u;
            }
            if (blackDrawn && a != 0 && rng() % 6 == 0)
                rgb = 0;
            pixels.push_back(a << 24 | rgb);
        }
    }
    return pixels;
}

using Call = DisplayTest::SurfaceBltCall;

TEST_F(SurfaceBltRowsTest, SkippedRowStartsAgreeWithTheTranscription)
{
    const Color colors[] = {Color(255, 255, 255, 255), Color(200, 200, 200, 255), Color(30, 220, 140, 77)};
    for (DDrawFormat format : DisplayTest::kSurfaceFormats) {
        Up(format);
        std::mt19937 rng(static_cast<uint32_t>(format) * 104729u + 3);
        for (int round = 0; round < 40; ++round) {
            const int sw = 1 + static_cast<int>(rng() % 700);
            const int sh = 1 + static_cast<int>(rng() % 11);
            const bool blackDrawn = rng() % 2 != 0;
            const std::vector<uint32_t> pixels = RowsWithMargins(rng, sw, sh, blackDrawn);
            const Color color = colors[rng() % 3];
            const auto call = static_cast<Call>(rng() % 4);
            auto src = std::make_unique<MemoryImage>();
            src->SetBits(pixels.data(), sw, sh, true);
            src->ScanAlpha();
            // A part anywhere in the source, so rows start inside runs.
            const int rx = static_cast<int>(rng() % sw);
            const int ry = static_cast<int>(rng() % sh);
            const Rect r(rx, ry, 1 + static_cast<int>(rng() % (sw - rx)), 1 + static_cast<int>(rng() % (sh - ry)));
            const int dw = r.width + static_cast<int>(rng() % 5);
            const int dh = r.height + static_cast<int>(rng() % 3);
            const int x = static_cast<int>(rng() % (dw - r.width + 1));
            const int y = static_cast<int>(rng() % (dh - r.height + 1));
            const std::vector<uint32_t> words = RandomWords(rng, static_cast<size_t>(dw) * dh);
            auto dest = Destination(words, dw, dh);
            SCOPED_TRACE(testing::Message() << "format " << static_cast<int>(format) << " round " << round << " source "
                                            << sw << "x" << sh << " part " << r.x << "," << r.y << " " << r.width
                                            << "x" << r.height << " call " << static_cast<int>(call));

            SurfaceReference::Surface model{Layout(), dw, dh, words};
            SurfaceReference::Source source;
            source.width = sw;
            source.height = sh;
            source.argb = pixels;
            source.hasTrans = src->mHasTrans;
            source.hasAlpha = src->mHasAlpha;
            DisplayTest::BlitWithModel(call, *dest, src.get(), model, source, x, y, r, color);
            ASSERT_EQ(StoredWords(dest->mSurface), model.words);
        }
    }
}

} // namespace
