// A typical 2D frame drawn through the drawing context into a 1024 x 768
// surface image on a 32-bit and a 565 display, in ms per frame: an opaque
// background, 100 sprites of 64 x 64 with alpha, 20 translucent fills and
// 2,000 glyph-sized blits of 8 x 12 in a text colour. Goal: under 2 ms.
// After timing, the frame is drawn once more and compared with the slow
// model of the surface tests.
#include "bench/graphics/display/SurfaceBench.h"
#include "bench/graphics/display/SurfaceCheck.h"
#include "graphics/context/Graphics.h"
#include "graphics/types/Color.h"

namespace {

using namespace SurfaceBench;
using namespace DrawBench;
using Tandry::Color;

// An anti-aliased glyph: a soft-edged stroke of 8 x 12.
Picture Glyph()
{
    Picture p{8, 12, std::vector<uint32_t>(8 * 12, 0)};
    for (int y = 1; y < 11; ++y) {
        p.px[static_cast<size_t>(y) * 8 + 2] = 0x80FFFFFFu;
        p.px[static_cast<size_t>(y) * 8 + 3] = 0xFFFFFFFFu;
        p.px[static_cast<size_t>(y) * 8 + 4] = 0xFFFFFFFFu;
        p.px[static_cast<size_t>(y) * 8 + 5] = 0x40FFFFFFu;
    }
    return p;
}

void BM_SurfaceFrame_Graphics(benchmark::State& state)
{
    SurfaceTarget target(FormatOf(state));
    if (!target.ok) {
        state.SkipWithError("the display did not come up");
        return;
    }
    const Picture backdrop = Backdrop();
    const Picture content = Content(2);
    const Picture glyphPicture = Glyph();
    auto background = MakeImage(backdrop);
    auto sprite = MakeImage(content);
    auto glyph = MakeImage(glyphPicture);
    for (Tandry::MemoryImage* image : {background.get(), sprite.get(), glyph.get()})
        target.Prepare(*image);
    const std::vector<SDL_Point> places = SpritePlaces();
    const auto fillColour = [](int i) { return Color(40 * (i % 6), 90, 200, 128); };
    const auto fillRect = [](int i) { return Tandry::Rect(30 + (i % 5) * 190, 40 + (i / 5) * 170, 160, 120); };
    const Color textColour(230, 220, 120);
    const auto glyphAt = [](int i) { return SDL_Point{8 + (i % 100) * 10, 100 + (i / 100) * 14}; };
    const auto frame = [&](Tandry::DDImage& dest) {
        Tandry::Graphics g(&dest);
        g.DrawImage(background.get(), 0, 0);
        for (int i = 0; i < 100; ++i)
            g.DrawImage(sprite.get(), places[static_cast<size_t>(i)].x, places[static_cast<size_t>(i)].y);
        for (int i = 0; i < 20; ++i) {
            g.SetColor(fillColour(i));
            g.FillRect(fillRect(i));
        }
        g.SetColorizeImages(true);
        g.SetColor(textColour);
        for (int i = 0; i < 2000; ++i)
            g.DrawImage(glyph.get(), glyphAt(i).x, glyphAt(i).y);
    };
    const std::vector<uint32_t> start = ReadWords(*target.image);
    for (auto _ : state)
        frame(*target.image);
    CheckAgainstModel(state, target, start, frame, [&](SurfaceReference::Surface& model) {
        const bool ordered = Tandry::gDisplayRGBOrdered;
        const Color white(255, 255, 255);
        SurfaceReference::Blt(model, ModelSource(*background, backdrop), 0, 0,
                              Tandry::Rect(0, 0, backdrop.width, backdrop.height), white, ordered);
        for (int i = 0; i < 100; ++i)
            SurfaceReference::Blt(model, ModelSource(*sprite, content), places[static_cast<size_t>(i)].x,
                                  places[static_cast<size_t>(i)].y, Tandry::Rect(0, 0, content.width, content.height),
                                  white, ordered);
        for (int i = 0; i < 20; ++i)
            SurfaceReference::FillRect(model, fillRect(i), fillColour(i));
        for (int i = 0; i < 2000; ++i)
            SurfaceReference::Blt(model, ModelSource(*glyph, glyphPicture), glyphAt(i).x, glyphAt(i).y,
                                  Tandry::Rect(0, 0, glyphPicture.width, glyphPicture.height), textColour, ordered);
    });
    state.SetLabel("background, 100 sprites, 20 fills, 2000 glyphs");
}

BENCHMARK(BM_SurfaceFrame_Graphics)
    ->ArgsProduct({{0, 1}})
    ->ArgNames({"rgb565"})
    ->Unit(benchmark::kMillisecond);

} // namespace
