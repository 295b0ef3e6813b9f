/*
 * Shrinks an image to 64 x 64 by picking, for each thumbnail row, one source row and then one
 * source column per cell.
 */
#include "app/ImageDumpThumbnail.h"

#include <cstddef>

namespace Tandry {

namespace {

// Which of size source rows or columns thumbnail cell i shows.
int64_t SampleIndex(int i, int size)
{
    // Samples each cell's centre. For a size of 640, cell 0 maps to 320 / 64 = 5 and cell 63 to
    // 40640 / 64 = 635. Since 63.5 / 64 < 1, the index always stays below size.
    return static_cast<int64_t>((i + 0.5) * size) / kImageDumpThumbnailSize;
}

} // namespace

std::vector<uint32_t> MakeImageDumpThumbnail(const uint32_t* bits, int width, int height)
{
    std::vector<uint32_t> thumbnail;
    if (bits == nullptr || width <= 0 || height <= 0)
        return thumbnail;
    constexpr int size = kImageDumpThumbnailSize;
    thumbnail.resize(static_cast<size_t>(size) * size);
    for (int j = 0; j < size; ++j) {
        const uint32_t* row = bits + SampleIndex(j, height) * width;
        for (int i = 0; i < size; ++i)
            thumbnail[static_cast<size_t>(j) * size + i] = row[SampleIndex(i, width)];
    }
    return thumbnail;
}

} // namespace Tandry
