// The two sides of a turned-blit row: the memory image's BltRotated of a
// square picture about its centre into a box on a 1024 x 768 frame, checked
// once against the pixel model, and pixman's bilinear affine OVER of the same
// picture clipped to the pixels the turn covers.
#pragma once

#include "bench/graphics/image/MemoryImageCheck.h"
#include "bench/graphics/image/MemoryImageDrawBench.h"
#include "graphics/types/Color.h"
#include "graphics/types/Rect.h"

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>

namespace DrawBench {

// Where a square picture of `side` goes, turned by `angle`, centred in the
// square box of `box` at (left, top).
struct TurnedPlace {
    int side;
    double angle;
    int box;
    int left;
    int top;
};

inline void TimeTurnedMemoryImage(benchmark::State& state, const Picture& picture, const TurnedPlace& at)
{
    auto source = MakeImage(picture);
    auto dest = MakeImage(Backdrop());
    const float x = at.left + (at.box - at.side) / 2.0f, y = at.top + (at.box - at.side) / 2.0f;
    const float middle = at.side / 2.0f;
    const Tandry::Rect part(0, 0, at.side, at.side);
    const Tandry::Rect clip(0, 0, kWidth, kHeight);
    const auto draw = [&](Tandry::MemoryImage& onto) {
        onto.BltRotated(source.get(), x, y, part, clip, Tandry::Color::White, 0, at.angle, middle, middle);
    };
    for (auto _ : state) {
        draw(*dest);
        benchmark::DoNotOptimize(dest->mBits.get());
    }
    CheckAgainstModel(state, Backdrop(), NoPreparation, draw,
                      [&](PixelReference::Picture& expected, const Tandry::MemoryImage&) {
                          PixelReference::BltRotated(expected, ModelSource(*source), x, y, part, clip,
                                                     Tandry::Color::White, 0, at.angle, middle, middle);
                      });
    CountPixels(state, int64_t{at.box} * at.box);
}

inline void TimeTurnedPixman(benchmark::State& state, const Picture& picture, pixman_image_t* dest,
                             const TurnedPlace& at)
{
    PixmanPicture source(PIXMAN_a8r8g8b8, at.side, at.side, Premultiplied(picture));
    TurnAboutCentre(source.Get(), at.side, at.box, at.angle);
    ClipToTurnedSquare(dest, at.side, at.left, at.top, at.box, at.angle);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, source.Get(), nullptr, dest, 0, 0, 0, 0, at.left, at.top, at.box,
                                 at.box);
        benchmark::DoNotOptimize(pixman_image_get_data(dest));
    }
    CountPixels(state, int64_t{at.box} * at.box);
}

} // namespace DrawBench
