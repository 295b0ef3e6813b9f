#include "graphics/display/SurfacePictureWriter.h"

#include <memory>

#include "graphics/display/ColorKeyChooser.h"
#include "graphics/image/VectorClones.h"

namespace Tandry {

namespace {

// One row of stored values into the surface; with a key, pixels that are
// not opaque are written as it.
TANDRY_VECTOR_CLONES
void WriteRow(const uint32_t* __restrict pixels, const uint16_t* __restrict words, uint16_t* __restrict row,
              size_t count, uint16_t key, bool keyed)
{
    const uint32_t hideBelow = keyed ? 255u : 0u;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t hide = 0u - static_cast<uint32_t>((pixels[i] >> 24) < hideBelow);
        row[i] = static_cast<uint16_t>((key & hide) | (words[i] & ~hide));
    }
}

} // namespace

uint32_t SurfacePictureWriter::Write(const SurfaceConverter& converter, const uint32_t* pixels, int width,
                                     int height, bool keyed, const SurfaceMemory& surface)
{
    const Rect whole(0, 0, width, height);
    const size_t stride = static_cast<size_t>(width);
    const size_t count = stride * static_cast<size_t>(height);
    if (surface.bitsPerPixel != 32 && surface.bitsPerPixel != 16)
        return 0;
    if (!keyed) {
        converter.WriteRect(pixels, stride, surface, whole);
        return 0;
    }
    // The candidate is written and tested for a clash in one pass; only a
    // clash, which a picture seldom has, searches and writes again.
    if (surface.bitsPerPixel == 32) {
        uint32_t key = ColorKeyChooser::Candidate32(pixels, count);
        if (converter.WriteRectKeyedFindingClash(pixels, stride, surface, whole, key, 0xFFFFFF)) {
            ColorKeyChooser::FindFree24(converter, pixels, count, key);
            converter.WriteRectKeyed(pixels, stride, surface, whole, key);
        }
        return key;
    }
    const uint32_t candidate = ColorKeyChooser::Candidate16(converter, pixels, count);
    if (!converter.WriteRectKeyedFindingClash(pixels, stride, surface, whole, candidate, 0xFFFF))
        return candidate;
    // The search and the writing read the stored values, converted once.
    auto words = std::make_unique_for_overwrite<uint16_t[]>(count);
    converter.ToSurface(pixels, words.get(), count);
    const uint32_t key = ColorKeyChooser::Choose16(pixels, words.get(), count);
    for (int y = 0; y < height; ++y) {
        const size_t start = static_cast<size_t>(y) * stride;
        WriteRow(pixels + start, words.get() + start,
                 reinterpret_cast<uint16_t*>(surface.bits + static_cast<ptrdiff_t>(y) * surface.pitch), stride,
                 static_cast<uint16_t>(key), keyed);
    }
    return key;
}

} // namespace Tandry
