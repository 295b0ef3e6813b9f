#include "platform/j2k/J2kLayout.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <vector>

namespace Platform {
namespace {

// A JP2 file holds a handful of boxes before its codestream.
constexpr int kMaxBoxesBeforeCodestream = 1024;
// Decomposition levels go up to 32.
constexpr unsigned kMaxResolutions = 33;
// Without a precinct partition a precinct is 2^15 a side.
constexpr unsigned char kWholePrecincts = 0xFF;

constexpr uint64_t kSoc = 0xFF4F;
constexpr uint64_t kSiz = 0xFF51;
constexpr uint64_t kCod = 0xFF52;
constexpr uint64_t kCoc = 0xFF53;
constexpr uint64_t kPoc = 0xFF5F;
constexpr uint64_t kSot = 0xFF90;
constexpr uint64_t kSod = 0xFF93;
constexpr uint64_t kEoc = 0xFFD9;
// Header segments that the decoder, too, steps over by their length; it
// looks for the end of any other by scanning for the next marker it knows.
constexpr uint64_t kSteppedOver[] = {
    kCod, kCoc, kPoc, 0xFF5C /*QCD*/, 0xFF5D /*QCC*/, 0xFF5E /*RGN*/, 0xFF55 /*TLM*/, 0xFF57 /*PLM*/,
    0xFF58 /*PLT*/, 0xFF60 /*PPM*/, 0xFF61 /*PPT*/, 0xFF63 /*CRG*/, 0xFF64 /*COM*/, 0xFF74 /*MCT*/,
    0xFF75 /*MCC*/, 0xFF77 /*MCO*/, 0xFF78 /*CBD*/,
};

uint64_t BigEndian(const unsigned char* bytes, size_t count)
{
    uint64_t value = 0;
    for (size_t i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

uint64_t CeilDivide(uint64_t value, uint64_t divisor)
{
    return (value + divisor - 1) / divisor;
}

uint64_t CeilShift(uint64_t value, unsigned shift)
{
    return (value + (uint64_t{1} << shift) - 1) >> shift;
}

class Input {
public:
    Input(const J2kStreamRecord& record, void* file, uint64_t length) : mRecord(record), mFile(file), mLength(length)
    {
    }

    uint64_t Length() const { return mLength; }

    // `count` bytes at `offset`, over short reads; false when the file ends first.
    bool ReadAt(uint64_t offset, unsigned char* buffer, size_t count) const
    {
        if (offset > mLength || mLength - offset < count || mRecord.seek(mFile, offset) != 0)
            return false;
        size_t have = 0;
        while (have < count) {
            const size_t got = mRecord.read(buffer + have, count - have, mFile);
            if (got == 0)
                return false;
            have += got;
        }
        return true;
    }

private:
    const J2kStreamRecord& mRecord;
    void* mFile;
    uint64_t mLength;
};

// Where the contents of the first codestream box ("jp2c") start.
bool FindCodestreamBox(const Input& input, uint64_t& start, std::string& error)
{
    uint64_t at = 0;
    for (int box = 0; box < kMaxBoxesBeforeCodestream; ++box) {
        unsigned char header[16];
        if (!input.ReadAt(at, header, 8)) {
            error = "no codestream box";
            return false;
        }
        uint64_t size = BigEndian(header, 4);
        uint64_t headerSize = 8;
        if (size == 1) {
            if (!input.ReadAt(at + 8, header + 8, 8)) {
                error = "a box ends inside its header";
                return false;
            }
            size = BigEndian(header + 8, 8);
            headerSize = 16;
        } else if (size == 0) {
            size = input.Length() - at; // the last box runs to the end of the file
        }
        if (std::memcmp(header + 4, "jp2c", 4) == 0) {
            start = at + headerSize;
            return true;
        }
        if (size < headerSize || size > input.Length() - at) {
            error = "a box's length does not fit the file";
            return false;
        }
        at += size;
    }
    error = "no codestream box among the first " + std::to_string(kMaxBoxesBeforeCodestream) + " boxes";
    return false;
}

struct Component {
    uint64_t dx = 1;
    uint64_t dy = 1;
};

// How the packets of one component of a tile fall: its resolutions and the
// precinct exponents of each (PPx in the low nibble, PPy in the high).
struct ComponentStyle {
    unsigned resolutions = 1;
    unsigned char precincts[kMaxResolutions] = {kWholePrecincts};
};

struct TileStyle {
    uint64_t layers = 1;
    uint64_t progressionChanges = 0;
    std::vector<ComponentStyle> components;
};

// SPcod or SPcoc: the decomposition levels, four bytes the packets do not
// depend on, and the precinct sizes when the style says they follow.
bool ReadComponentStyle(const unsigned char* bytes, size_t size, bool partitioned, ComponentStyle& style)
{
    if (size < 5 || bytes[0] >= kMaxResolutions)
        return false;
    style.resolutions = bytes[0] + 1u;
    if (partitioned && size < 5 + style.resolutions)
        return false;
    for (unsigned r = 0; r < style.resolutions; ++r)
        style.precincts[r] = partitioned ? bytes[5 + r] : kWholePrecincts;
    return true;
}

// Applies one segment of a main or tile-part header; false when it is broken.
bool ApplySegment(uint64_t marker, const unsigned char* body, size_t size, TileStyle& style)
{
    const size_t count = style.components.size();
    if (marker == kCod) {
        ComponentStyle component;
        // Scod, the progression order, the layers and the colour transform come first.
        if (size < 5 || !ReadComponentStyle(body + 5, size - 5, (body[0] & 1) != 0, component))
            return false;
        style.layers = BigEndian(body + 2, 2);
        std::fill(style.components.begin(), style.components.end(), component);
    } else if (marker == kCoc) {
        const size_t index = count < 257 ? 1 : 2;
        if (size < index + 1)
            return false;
        const uint64_t component = BigEndian(body, index);
        if (component >= count)
            return false;
        return ReadComponentStyle(body + index + 1, size - index - 1, (body[index] & 1) != 0,
                                  style.components[component]);
    } else if (marker == kPoc) {
        style.progressionChanges += size / (count < 257 ? 7 : 9);
    }
    return true;
}

enum class Walk { kEnded, kCut, kBroken };

// Steps through a header's segments from `at` to the marker that ends it,
// applying those that say how the packets fall.
Walk WalkHeader(const Input& input, uint64_t& at, uint64_t end, TileStyle& style)
{
    // Enough for the longest coding style: five levels bytes and 33 precincts.
    unsigned char body[64];
    for (;;) {
        unsigned char head[4];
        if (!input.ReadAt(at, head, 2))
            return Walk::kCut;
        const uint64_t marker = BigEndian(head, 2);
        if (marker == end)
            return Walk::kEnded;
        if (std::find(std::begin(kSteppedOver), std::end(kSteppedOver), marker) == std::end(kSteppedOver))
            return Walk::kBroken;
        if (!input.ReadAt(at + 2, head + 2, 2))
            return Walk::kCut;
        const uint64_t size = BigEndian(head + 2, 2);
        if (size < 2)
            return Walk::kBroken;
        if (marker == kCod || marker == kCoc || marker == kPoc) {
            const size_t read = static_cast<size_t>(std::min<uint64_t>(size - 2, sizeof(body)));
            if (!input.ReadAt(at + 4, body, read))
                return Walk::kCut;
            if (!ApplySegment(marker, body, static_cast<size_t>(size - 2), style))
                return Walk::kBroken;
        }
        at += 2 + size;
    }
}

struct Siz {
    uint64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    uint64_t tileWidth = 0, tileHeight = 0, tileX0 = 0, tileY0 = 0;
    uint64_t across = 0, down = 0;
    std::vector<Component> components;
};

// The packets one tile's progressions visit, stopping early past `limit`.
uint64_t TilePackets(const Siz& siz, const TileStyle& style, uint64_t tile, uint64_t limit)
{
    const uint64_t column = tile % siz.across;
    const uint64_t row = tile / siz.across;
    const uint64_t tx0 = std::max(siz.tileX0 + column * siz.tileWidth, siz.x0);
    const uint64_t ty0 = std::max(siz.tileY0 + row * siz.tileHeight, siz.y0);
    const uint64_t tx1 = std::min(siz.tileX0 + (column + 1) * siz.tileWidth, siz.x1);
    const uint64_t ty1 = std::min(siz.tileY0 + (row + 1) * siz.tileHeight, siz.y1);
    const uint64_t visits = std::max<uint64_t>(style.layers, 1) * (1 + style.progressionChanges);
    uint64_t packets = 0;
    for (size_t c = 0; c < siz.components.size(); ++c) {
        const Component& component = siz.components[c];
        const ComponentStyle& coding = style.components[c];
        const uint64_t cx0 = CeilDivide(tx0, component.dx), cx1 = CeilDivide(tx1, component.dx);
        const uint64_t cy0 = CeilDivide(ty0, component.dy), cy1 = CeilDivide(ty1, component.dy);
        for (unsigned r = 0; r < coding.resolutions; ++r) {
            const unsigned level = coding.resolutions - 1 - r;
            const uint64_t rx0 = CeilShift(cx0, level), rx1 = CeilShift(cx1, level);
            const uint64_t ry0 = CeilShift(cy0, level), ry1 = CeilShift(cy1, level);
            if (rx1 <= rx0 || ry1 <= ry0)
                continue;
            const unsigned px = coding.precincts[r] & 0xFu;
            const unsigned py = coding.precincts[r] >> 4u;
            const uint64_t wide = CeilShift(rx1, px) - (rx0 >> px);
            const uint64_t high = CeilShift(ry1, py) - (ry0 >> py);
            packets += wide * high * visits;
            if (packets > limit)
                return packets;
        }
    }
    return packets;
}

std::string Sizes(const Siz& siz)
{
    return std::to_string(siz.x1 - siz.x0) + " x " + std::to_string(siz.y1 - siz.y0) + " pixels of "
           + std::to_string(siz.components.size()) + (siz.components.size() == 1 ? " component" : " components");
}

// Reads SIZ at the codestream's start; empty when it is sound.
std::string ReadSiz(const Input& input, uint64_t start, Siz& siz, uint64_t& next)
{
    // SOC, the SIZ marker, its length, Rsiz, eight 32-bit sizes and Csiz.
    unsigned char fixed[42];
    if (!input.ReadAt(start, fixed, sizeof(fixed)))
        return "the codestream ends before its image and tile sizes";
    if (BigEndian(fixed, 2) != kSoc || BigEndian(fixed + 2, 2) != kSiz)
        return "the codestream does not open with its image and tile sizes";
    const auto size = [&](int index) { return BigEndian(fixed + 8 + 4 * index, 4); };
    siz.x1 = size(0);
    siz.y1 = size(1);
    siz.x0 = size(2);
    siz.y0 = size(3);
    siz.tileWidth = size(4);
    siz.tileHeight = size(5);
    siz.tileX0 = size(6);
    siz.tileY0 = size(7);
    const uint64_t count = BigEndian(fixed + 40, 2);
    const uint64_t length = BigEndian(fixed + 4, 2);
    // The tile grid must start at or before the picture and its first tile reach into it.
    if (siz.x1 <= siz.x0 || siz.y1 <= siz.y0 || siz.tileWidth == 0 || siz.tileHeight == 0 || siz.tileX0 > siz.x0
        || siz.tileY0 > siz.y0 || siz.tileX0 + siz.tileWidth <= siz.x0 || siz.tileY0 + siz.tileHeight <= siz.y0
        || count == 0 || length != 38 + 3 * count)
        return "broken image or tile sizes";
    siz.across = CeilDivide(siz.x1 - siz.tileX0, siz.tileWidth);
    siz.down = CeilDivide(siz.y1 - siz.tileY0, siz.tileHeight);
    const uint64_t pixels = (siz.x1 - siz.x0) * (siz.y1 - siz.y0);
    if (pixels > kJ2kMaxPixels || pixels * count > kJ2kMaxSamples)
        return "image too large or empty";
    const uint64_t tiles = siz.across * siz.down;
    if (tiles > kJ2kMaxTiles
        || tiles * count > std::max(kJ2kFewTileComponents, pixels * count / kJ2kSamplesPerTileComponent)) {
        siz.components.resize(static_cast<size_t>(count));
        return Sizes(siz) + " in " + std::to_string(tiles)
               + " tiles: more tiles than the decoder takes on for a picture of that size";
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(3 * count));
    if (!input.ReadAt(start + sizeof(fixed), bytes.data(), bytes.size()))
        return "the codestream ends before its image and tile sizes";
    for (size_t c = 0; c < count; ++c) {
        const Component component{bytes[3 * c + 1], bytes[3 * c + 2]};
        if (component.dx == 0 || component.dy == 0)
            return "broken image or tile sizes";
        siz.components.push_back(component);
    }
    next = start + 4 + length;
    return {};
}

} // namespace

std::string J2kLayoutRefusal(const J2kStreamRecord& record, void* file, uint64_t length, bool jp2)
{
    const Input input(record, file, length);
    uint64_t at = 0;
    std::string error;
    if (jp2 && !FindCodestreamBox(input, at, error))
        return error;
    Siz siz;
    if (error = ReadSiz(input, at, siz, at); !error.empty())
        return error;

    TileStyle defaults;
    defaults.components.resize(siz.components.size());
    switch (WalkHeader(input, at, kSot, defaults)) {
    case Walk::kCut:
        return "the codestream ends before its first tile";
    case Walk::kBroken:
        return "a broken or unknown segment in the main header";
    case Walk::kEnded:
        break;
    }
    // Tile-parts follow one another by their lengths, as the decoder reads
    // them; it stops where the next is missing, and so does this walk.
    const uint64_t tiles = siz.across * siz.down;
    std::map<uint64_t, TileStyle> tileStyles;
    for (;;) {
        unsigned char sot[12];
        if (!input.ReadAt(at, sot, sizeof(sot)) || BigEndian(sot, 2) != kSot || BigEndian(sot + 2, 2) != 10)
            break;
        const uint64_t tile = BigEndian(sot + 4, 2);
        const uint64_t tilePartLength = BigEndian(sot + 6, 4);
        if (tile >= tiles)
            break;
        TileStyle& style = tileStyles.try_emplace(tile, defaults).first->second;
        uint64_t header = at + sizeof(sot);
        const Walk walk = WalkHeader(input, header, kSod, style);
        if (walk == Walk::kBroken)
            return "a broken or unknown segment in the header of a part of tile " + std::to_string(tile);
        if (walk == Walk::kCut || tilePartLength < sizeof(sot) + 2)
            break;
        at += tilePartLength;
    }

    const uint64_t samples = (siz.x1 - siz.x0) * (siz.y1 - siz.y0) * siz.components.size();
    const uint64_t allowed = std::max(kJ2kFewPackets, samples / kJ2kSamplesPerPacket);
    uint64_t packets = 0;
    for (uint64_t tile = 0; tile < tiles && packets <= allowed; ++tile) {
        const auto found = tileStyles.find(tile);
        packets += TilePackets(siz, found != tileStyles.end() ? found->second : defaults, tile, allowed);
    }
    if (packets > allowed) {
        return Sizes(siz) + " in more than " + std::to_string(allowed)
               + " packets: more layers, resolutions or precincts than the decoder takes on for a picture of that size";
    }
    return {};
}

} // namespace Platform
