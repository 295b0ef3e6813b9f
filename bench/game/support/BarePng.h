// A PNG file decoded from bytes in memory with bare libpng into BGRA words:
// the reference of the game benchmarks that load pictures.
#pragma once

#include <png.h>

#include <cstdint>
#include <vector>

namespace BenchGame {

inline bool DecodePng(const std::vector<uint8_t>& bytes, std::vector<uint32_t>& pixels)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        return false;
    image.format = PNG_FORMAT_BGRA;
    pixels.resize(static_cast<size_t>(image.width) * image.height);
    const bool ok = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

} // namespace BenchGame
