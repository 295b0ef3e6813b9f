// The image dump's thumbnails: a fixed 64 x 64 picture sampled from an image
// of any size by nearest pixel, for the page that lists every image.
#pragma once

#include <cstdint>
#include <vector>

namespace Tandry {

inline constexpr int kImageDumpThumbnailSize = 64;

// Pixel (i, j) is bits[y * width + x] with x = trunc((i + 0.5) * width) / 64
// and y likewise. Empty for an image without pixels (a side of 0 or less),
// whose array holds nothing to sample.
std::vector<uint32_t> MakeImageDumpThumbnail(const uint32_t* bits, int width, int height);

} // namespace Tandry
