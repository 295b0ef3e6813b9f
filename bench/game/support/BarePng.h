// A PNG file decoded from bytes in memory with bare libpng into BGRA words:
// the reference of the game benchmarks that load pictures.
#pragma once

#include <benchmark/benchmark.h>
#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

namespace BenchGame {

// The second half of both decodes: the header has been read into image.
inline bool FinishAsBgra(png_image& image, std::vector<uint32_t>& pixels)
{
    image.format = PNG_FORMAT_BGRA;
    pixels.resize(static_cast<size_t>(image.width) * image.height);
    const bool ok = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

inline bool DecodePng(const std::vector<uint8_t>& bytes, std::vector<uint32_t>& pixels)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    return png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) && FinishAsBgra(image, pixels);
}

// Every picture decodes; a picture that does not would make the reference row
// time less work than the game's row.
inline bool DecodesAll(const std::vector<std::vector<uint8_t>>& pngs)
{
    std::vector<uint32_t> pixels;
    for (const auto& png : pngs)
        if (!DecodePng(png, pixels))
            return false;
    return true;
}

// The reference row: every picture decoded once per iteration.
inline void TimeBareDecodes(benchmark::State& state, const std::vector<std::vector<uint8_t>>& pngs)
{
    std::vector<uint32_t> pixels;
    for (auto _ : state) {
        for (const auto& png : pngs) {
            DecodePng(png, pixels);
            benchmark::DoNotOptimize(pixels.data());
        }
    }
}

// The same decode with libpng reading the file from disk itself: a reference
// for a load that must read its files too.
inline bool DecodePngFile(const std::string& path, std::vector<uint32_t>& pixels)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    return png_image_begin_read_from_file(&image, path.c_str()) && FinishAsBgra(image, pixels);
}

} // namespace BenchGame
