#include "platform/j2k/J2kLayout.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace Platform {
namespace {

// A JP2 file holds a handful of boxes before its codestream.
constexpr int kMaxBoxesBeforeCodestream = 1024;
// SOC, then the SIZ marker, its length, Rsiz, eight 32-bit sizes and Csiz.
constexpr size_t kSizStart = 44;

uint64_t BigEndian(const unsigned char* bytes, int count)
{
    uint64_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

// Reads `count` bytes over short reads; false when the file ends first.
bool ReadFully(const J2kStreamRecord& record, void* file, unsigned char* buffer, size_t count)
{
    size_t have = 0;
    while (have < count) {
        const size_t got = record.read(buffer + have, count - have, file);
        if (got == 0)
            return false;
        have += got;
    }
    return true;
}

bool ReadAt(const J2kStreamRecord& record, void* file, uint64_t offset, unsigned char* buffer, size_t count)
{
    return record.seek(file, offset) == 0 && ReadFully(record, file, buffer, count);
}

// Where the contents of the first codestream box ("jp2c") start.
bool FindCodestreamBox(const J2kStreamRecord& record, void* file, uint64_t length, uint64_t& start,
                       std::string& error)
{
    uint64_t at = 0;
    for (int box = 0; box < kMaxBoxesBeforeCodestream; ++box) {
        unsigned char header[16];
        if (at > length || length - at < 8 || !ReadAt(record, file, at, header, 8)) {
            error = "no codestream box";
            return false;
        }
        uint64_t size = BigEndian(header, 4);
        uint64_t headerSize = 8;
        if (size == 1) {
            if (!ReadFully(record, file, header + 8, 8)) {
                error = "a box ends inside its header";
                return false;
            }
            size = BigEndian(header + 8, 8);
            headerSize = 16;
        } else if (size == 0) {
            size = length - at; // the last box runs to the end of the file
        }
        if (std::memcmp(header + 4, "jp2c", 4) == 0) {
            start = at + headerSize;
            return true;
        }
        if (size < headerSize || size > length - at) {
            error = "a box's length does not fit the file";
            return false;
        }
        at += size;
    }
    error = "no codestream box among the first " + std::to_string(kMaxBoxesBeforeCodestream) + " boxes";
    return false;
}

} // namespace

bool ReadJ2kLayout(const J2kStreamRecord& record, void* file, uint64_t length, bool jp2, J2kLayout& layout,
                   std::string& error)
{
    uint64_t start = 0;
    if (jp2 && !FindCodestreamBox(record, file, length, start, error))
        return false;
    unsigned char siz[kSizStart];
    if (!ReadAt(record, file, start, siz, sizeof(siz))) {
        error = "the codestream ends before its image and tile sizes";
        return false;
    }
    if (BigEndian(siz, 2) != 0xFF4F || BigEndian(siz + 2, 2) != 0xFF51) {
        error = "the codestream does not open with its image and tile sizes";
        return false;
    }
    const auto size = [&](int index) { return BigEndian(siz + 8 + 4 * index, 4); };
    const uint64_t x1 = size(0), y1 = size(1), x0 = size(2), y0 = size(3);
    const uint64_t tileWidth = size(4), tileHeight = size(5), tileX0 = size(6), tileY0 = size(7);
    layout.components = BigEndian(siz + 40, 2);
    // The tile grid must start at or before the picture and its first tile reach into it.
    if (x1 <= x0 || y1 <= y0 || tileWidth == 0 || tileHeight == 0 || tileX0 > x0 || tileY0 > y0
        || tileX0 + tileWidth <= x0 || tileY0 + tileHeight <= y0 || layout.components == 0) {
        error = "broken image or tile sizes";
        return false;
    }
    layout.width = x1 - x0;
    layout.height = y1 - y0;
    layout.tiles = ((x1 - tileX0 + tileWidth - 1) / tileWidth) * ((y1 - tileY0 + tileHeight - 1) / tileHeight);
    return true;
}

std::string J2kLayoutRefusal(const J2kLayout& layout)
{
    const uint64_t pixels = layout.width * layout.height;
    if (pixels == 0 || pixels > kJ2kMaxPixels || pixels * layout.components > kJ2kMaxSamples)
        return "image too large or empty";
    const uint64_t samples = pixels * layout.components;
    if (layout.tiles > kJ2kMaxTiles
        || layout.tiles * layout.components
               > std::max(kJ2kFewTileComponents, samples / kJ2kSamplesPerTileComponent)) {
        return std::to_string(layout.width) + " x " + std::to_string(layout.height) + " pixels of "
               + std::to_string(layout.components) + (layout.components == 1 ? " component" : " components")
               + " in " + std::to_string(layout.tiles)
               + " tiles: more tiles than the decoder takes on for a picture of that size";
    }
    return {};
}

} // namespace Platform
