/*
 * Picks the colour key for 16- and 32-bit surfaces. The candidate comes from the first pixel whose
 * alpha is below 255. It is kept unless some opaque pixel stores the same value; then a search
 * over the values stored by every pixel with nonzero alpha replaces it. The 16-bit path takes
 * stored words from the caller, while the 32-bit path gets them from the SurfaceConverter, a part
 * at a time. When a search finds nothing free, the candidate is returned unchanged.
 */
#include "graphics/display/ColorKeyChooser.h"

#include <algorithm>
#include <bit>
#include <memory>

#include "graphics/display/SurfaceConverter.h"
#include "graphics/image/VectorClones.h"

namespace Tandry {

namespace {

// Returns pixels + count when every pixel has alpha 255; callers then use 0 as the candidate.
const uint32_t* FirstNotOpaque(const uint32_t* pixels, size_t count)
{
    return std::find_if(pixels, pixels + count, [](uint32_t p) { return (p >> 24) != 255; });
}

// Ors a 0 or 1 for every pixel instead of stopping at the first hit, which keeps the loop free of
// branches. For example, pixel 0xFF123456 with word 0x1234 and value 0x1234 sets found.
TANDRY_VECTOR_CLONES
bool AnyOpaqueStores(const uint32_t* __restrict pixels, const uint16_t* __restrict words, size_t count,
                     uint32_t value)
{
    uint32_t found = 0;
    for (size_t i = 0; i < count; ++i)
        found |= static_cast<uint32_t>((pixels[i] >> 24) == 255u) & static_cast<uint32_t>(words[i] == value);
    return found != 0;
}

} // namespace

uint32_t ColorKeyChooser::Choose16(const uint32_t* pixels, const uint16_t* words, size_t count)
{
    const uint32_t* first = FirstNotOpaque(pixels, count);
    // The index of the first non-opaque pixel selects its own stored word.
    const uint32_t candidate = first != pixels + count ? words[first - pixels] : 0;
    uint32_t key = candidate;
    // FindFree16 writes key only on success, so a picture that fills all 65536 values keeps the
    // clashing candidate.
    if (AnyOpaqueStores(pixels, words, count, candidate))
        FindFree16(pixels, words, count, key);
    return key;
}

uint32_t ColorKeyChooser::Candidate16(const SurfaceConverter& converter, const uint32_t* pixels, size_t count)
{
    const uint32_t* first = FirstNotOpaque(pixels, count);
    // Only the low 16 bits of the converted value are kept, as on a 16-bit surface.
    return first != pixels + count ? converter.ToSurface(*first) & 0xFFFFu : 0;
}

uint32_t ColorKeyChooser::Candidate32(const uint32_t* pixels, size_t count)
{
    const uint32_t* first = FirstNotOpaque(pixels, count);
    return first != pixels + count ? *first : 0;
}

uint32_t ColorKeyChooser::Choose32(const SurfaceConverter& converter, const uint32_t* pixels, size_t count)
{
    const uint32_t candidate = Candidate32(pixels, count);
    uint32_t key = candidate;
    // The comparison is made by the converter under the 0xFFFFFF mask, so only the 24 colour bits
    // of the candidate count.
    if (converter.AnyOpaqueConvertsTo(pixels, count, candidate, 0xFFFFFF))
        FindFree24(converter, pixels, count, key);
    return key;
}

// A byte per value rather than a bit: marking is then a plain store. The
// transparent pixels mark a spare entry past the values, so the loop needs no
// branch.
bool ColorKeyChooser::FindFree16(const uint32_t* pixels, const uint16_t* words, size_t count, uint32_t& key)
{
    constexpr size_t kValues = 65536;
    auto used = std::make_unique<uint8_t[]>(kValues + 1);
    for (size_t i = 0; i < count; ++i) {
        // visible is all ones for a pixel with nonzero alpha and zero otherwise. For example, a
        // pixel with alpha 0 indexes (w & 0) | 65536 = 65536, the spare entry, whatever its word
        // w.
        const size_t visible = size_t{0} - static_cast<size_t>((pixels[i] >> 24) != 0);
        used[(words[i] & visible) | (kValues & ~visible)] = 1;
    }
    // Groups are scanned from the top, group 2047 (values 65504 to 65535) first. If 65504 is the
    // only free value there, the key is 65504, even when lower groups also hold free values.
    for (size_t group = kValues / 32; group-- > 0;) {
        const uint8_t* values = used.get() + group * 32;
        const uint8_t* free = std::find(values, values + 32, uint8_t{0});
        if (free != values + 32) {
            key = static_cast<uint32_t>(free - used.get());
            return true;
        }
    }
    return false;
}

// 2^24 values take a table of bits; the pixels are converted a part at a
// time and the transparent ones mark a spare word past the table.
bool ColorKeyChooser::FindFree24(const SurfaceConverter& converter, const uint32_t* pixels, size_t count,
                                 uint32_t& key)
{
    // 2^24 bits in 262144 words of 64. Index kWords is the spare word that transparent pixels set.
    constexpr size_t kWords = (size_t{1} << 24) / 64;
    auto used = std::make_unique<uint64_t[]>(kWords + 1);
    constexpr size_t kPart = 1024;
    uint32_t values[kPart];
    for (size_t start = 0; start < count; start += kPart) {
        const size_t n = std::min(kPart, count - start);
        converter.ToSurface(pixels + start, values, n);
        for (size_t i = 0; i < n; ++i) {
            // A transparent pixel gives kWords * 64, which is bit 0 of the spare word, so it never
            // marks a real value.
            const size_t value = (pixels[start + i] >> 24) != 0 ? values[i] & 0xFFFFFFu : kWords * 64;
            used[value / 64] |= uint64_t{1} << (value % 64);
        }
    }
    for (size_t word = 0; word < kWords; ++word) {
        if (used[word] != ~uint64_t{0}) {
            // countr_one counts the set bits below the first clear bit. For example, word 2
            // holding 0b0111 gives key 2 * 64 + 3 = 131.
            key = static_cast<uint32_t>(word * 64) + static_cast<uint32_t>(std::countr_one(used[word]));
            return true;
        }
    }
    return false;
}

} // namespace Tandry
