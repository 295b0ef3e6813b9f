// Pictures of a game screen as pixman composites them for a reference row:
// each copied premultiplied, with its place on the screen and its fade, and
// all of them laid OVER a destination in order, the faded ones through a
// constant mask.
#pragma once

#include "bench/graphics/image/MemoryImageDrawBench.h"
#include "graphics/image/MemoryImage.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace BenchGame {

struct Placed {
    std::unique_ptr<DrawBench::PixmanPicture> picture;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    uint16_t alpha = 0xFFFF;
};

// With `neverOpaque` every alpha is held at 254 at most: the float-placed
// draw the scenes use weighs a pixel at a whole place by 65534 / 65536, so it
// blends every pixel it draws, where pixman copies an opaque one. A reference
// that blends every pixel too does the same job.
inline Placed Place(Tandry::MemoryImage* image, int x, int y, float alpha, bool neverOpaque = false)
{
    DrawBench::Picture p{image->mWidth, image->mHeight, {}};
    const uint32_t* bits = image->GetBits();
    p.px.assign(bits, bits + static_cast<size_t>(p.width) * p.height);
    if (neverOpaque) {
        for (uint32_t& pixel : p.px)
            pixel = std::min(pixel >> 24, 254u) << 24 | (pixel & 0xFFFFFFu);
    }
    Placed placed;
    placed.picture =
        std::make_unique<DrawBench::PixmanPicture>(PIXMAN_a8r8g8b8, p.width, p.height, DrawBench::Premultiplied(p));
    placed.x = x;
    placed.y = y;
    placed.width = p.width;
    placed.height = p.height;
    placed.alpha = static_cast<uint16_t>(alpha * 0xFFFF);
    return placed;
}

// The pictures' constant masks, made once and let go with this.
class PlacedMasks {
public:
    explicit PlacedMasks(const std::vector<Placed>& pictures)
    {
        for (const Placed& picture : pictures) {
            const pixman_color_t grey{picture.alpha, picture.alpha, picture.alpha, picture.alpha};
            mMasks.push_back(pixman_image_create_solid_fill(&grey));
        }
    }
    ~PlacedMasks()
    {
        for (pixman_image_t* mask : mMasks)
            pixman_image_unref(mask);
    }
    PlacedMasks(const PlacedMasks&) = delete;
    PlacedMasks& operator=(const PlacedMasks&) = delete;

    // Every picture OVER the destination, in order.
    void CompositeOver(const std::vector<Placed>& pictures, pixman_image_t* dest) const
    {
        for (size_t i = 0; i < pictures.size(); ++i)
            pixman_image_composite32(PIXMAN_OP_OVER, pictures[i].picture->Get(), mMasks[i], dest, 0, 0, 0, 0,
                                     pictures[i].x, pictures[i].y, pictures[i].width, pictures[i].height);
    }

private:
    std::vector<pixman_image_t*> mMasks;
};

// The reference row: the pictures laid over a frame of the backdrop, once per
// iteration, counted as frames of width x height.
inline void CompositeOverRow(benchmark::State& state, const std::vector<Placed>& pictures,
                             std::vector<uint32_t> backdrop, int width, int height)
{
    const PlacedMasks masks(pictures);
    DrawBench::PixmanPicture dest(PIXMAN_a8r8g8b8, width, height, std::move(backdrop));
    for (auto _ : state) {
        masks.CompositeOver(pictures, dest.Get());
        benchmark::DoNotOptimize(pixman_image_get_data(dest.Get()));
    }
    DrawBench::CountPixels(state, int64_t{width} * height);
}

} // namespace BenchGame
