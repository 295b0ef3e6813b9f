// A part of a picture drawn through a cutting destination: over random
// pictures, places and parts, each operation leaves every pixel outside the
// part as it was and draws inside it what it draws on the whole picture (a
// rectangle's outline and a run of spans are cut like fills).
#include "graphics/image/MemoryImage.h"
#include "graphics/image/PartImage.h"
#include "graphics/image/SoftwareDrawTest.h"
#include "graphics/types/Color.h"
#include "graphics/types/Rect.h"
#include "graphics/types/Span.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using Tandry::Color;
using Tandry::Rect;

// Side of both square destinations; pictures are at most 30 wide and high, so x and y below always
// keep the drawn box inside it.
constexpr int kSize = 72;
// Opaque background that every pixel outside the part must still hold after drawing.
constexpr uint32_t kGround = 0xFF203040u;

class PartImageTest : public TandryTest::SoftwareDrawTest {};

TEST_F(PartImageTest, EachOperationDrawsInsideThePartWhatItDrawsWholeAndNothingElse)
{
    std::mt19937 random(20261214);
    // Both bounds are inclusive, so between(0, 1) yields 0 or 1.
    const auto between = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int round = 0; round < 300; ++round) {
        const int width = between(1, 30);
        const int height = between(1, 30);
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        // Random alpha in the top byte and random colour in the low 24 bits, so both transparent
        // and opaque source pixels occur.
        for (uint32_t& p : pixels)
            p = static_cast<uint32_t>(between(0, 255)) << 24 | static_cast<uint32_t>(between(0, 0xFFFFFF));
        auto picture = Image(width, height, pixels);
        const Color color(between(0, 255), between(0, 255), between(0, 255), between(1, 255));
        const int mode = between(0, 1);
        // Copies arrive clipped to the picture drawn on.
        const int x = between(0, kSize - width);
        const int y = between(0, kSize - height);
        // The part may start up to 5 pixels before the picture, reach past its far edge, or have
        // zero width or height, so empty and partly outside parts are exercised too.
        const Rect part(between(-5, kSize), between(-5, kSize), between(0, kSize), between(0, kSize));
        const Rect everything(0, 0, kSize, kSize);
        const Rect box(x, y, width, height);
        std::vector<Tandry::Span> spans;
        // One span on every second row, each from 0 to width pixels long, so empty spans are
        // included.
        for (int row = 0; row < height; row += 2)
            spans.push_back({y + row, x, between(0, width)});
        const std::vector<std::pair<std::string, std::function<void(Tandry::Image&)>>> operations = {
            {"copy", [&](Tandry::Image& d) { d.Blt(picture.get(), x, y, Rect(0, 0, width, height), color, mode); }},
            {"float copy",
             [&](Tandry::Image& d) {
                 d.BltF(picture.get(), static_cast<float>(x), static_cast<float>(y), Rect(0, 0, width, height),
                        everything, color, mode);
             }},
            {"fill", [&](Tandry::Image& d) { d.FillRect(box, color, mode); }},
            {"clear", [&](Tandry::Image& d) { d.ClearRect(box); }},
            {"outline", [&](Tandry::Image& d) { d.DrawRect(Rect(x, y, width - 1, height - 1), color, mode); }},
            {"spans",
             [&](Tandry::Image& d) { d.FillScanLines(spans.data(), static_cast<int>(spans.size()), color, mode); }},
        };
        // Each operation gets two fresh grounds so no earlier operation's pixels leak into its
        // comparison.
        for (const auto& [what, draw] : operations) {
            auto whole = Filled(kSize, kSize, kGround);
            auto cut = Filled(kSize, kSize, kGround);
            draw(*whole);
            // Drawing through this wrapper writes into cut, limited to part.
            Tandry::PartImage through(cut.get(), part);
            draw(through);
            for (int py = 0; py < kSize; ++py) {
                for (int px = 0; px < kSize; ++px) {
                    // Inside the part the cut picture must match the whole drawing pixel for
                    // pixel; outside it, only the ground may remain.
                    const uint32_t expected = part.Contains(px, py) ? At(*whole, px, py) : kGround;
                    ASSERT_EQ(At(*cut, px, py), expected)
                        << what << ", round " << round << ", at " << px << "," << py;
                }
            }
        }
    }
}

} // namespace
