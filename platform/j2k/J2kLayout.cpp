#include "platform/j2k/J2kLayout.h"

#include "platform/j2k/J2kTileWork.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <vector>

namespace Platform {
namespace {

// A JP2 file holds a handful of boxes before its codestream.
constexpr int kMaxBoxesBeforeCodestream = 1024;
// The decoder refuses a tile with more progression changes than this.
constexpr size_t kMaxProgressionChanges = 31;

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
    kCod, kCoc, kPoc, 0xFF50 /*CAP*/, 0xFF59 /*CPF*/, 0xFF5C /*QCD*/, 0xFF5D /*QCC*/, 0xFF5E /*RGN*/,
    0xFF55 /*TLM*/, 0xFF57 /*PLM*/, 0xFF58 /*PLT*/, 0xFF60 /*PPM*/, 0xFF61 /*PPT*/, 0xFF63 /*CRG*/,
    0xFF64 /*COM*/, 0xFF74 /*MCT*/, 0xFF75 /*MCC*/, 0xFF77 /*MCO*/, 0xFF78 /*CBD*/,
};

uint64_t BigEndian(const unsigned char* bytes, size_t count)
{
    uint64_t value = 0;
    for (size_t i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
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

// SPcod or SPcoc: the decomposition levels, the code-block size, two bytes
// the work does not depend on, and the precinct sizes when the style says
// they follow.
bool ReadComponentStyle(const unsigned char* bytes, size_t size, bool partitioned, J2kComponentStyle& style)
{
    if (size < 5 || bytes[0] >= kJ2kMaxResolutions)
        return false;
    style.resolutions = bytes[0] + 1u;
    // The decoder refuses exponents past 10; capped, they keep the counts' shifts defined.
    style.codeBlockWidth = std::min(bytes[1] + 2u, 32u);
    style.codeBlockHeight = std::min(bytes[2] + 2u, 32u);
    if (partitioned && size < 5 + style.resolutions)
        return false;
    for (unsigned r = 0; r < style.resolutions; ++r)
        style.precincts[r] = partitioned ? bytes[5 + r] : kJ2kWholePrecincts;
    return true;
}

// The entries of a POC segment, each added to the tile's changes.
bool ReadProgressionChanges(const unsigned char* body, size_t size, size_t components, J2kTileStyle& style)
{
    const size_t index = components < 257 ? 1 : 2;
    const size_t entry = 5 + 2 * index;
    for (size_t at = 0; at + entry <= size; at += entry) {
        if (style.changes.size() >= kMaxProgressionChanges)
            return false;
        J2kProgressionChange change;
        change.firstResolution = body[at];
        change.firstComponent = BigEndian(body + at + 1, index);
        change.layerEnd = BigEndian(body + at + 1 + index, 2);
        change.resolutionEnd = body[at + 3 + index];
        change.componentEnd = BigEndian(body + at + 4 + index, index);
        // An end of 0 (in one byte, 256 components) is counted as all of them.
        if (change.componentEnd == 0)
            change.componentEnd = components;
        style.changes.push_back(change);
    }
    return true;
}

// Applies one segment of a main or tile-part header; false when it is broken.
bool ApplySegment(uint64_t marker, const unsigned char* body, size_t size, J2kTileStyle& style)
{
    const size_t count = style.components.size();
    if (marker == kCod) {
        J2kComponentStyle component;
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
        return ReadProgressionChanges(body, size, count, style);
    }
    return true;
}

enum class Walk { kEnded, kCut, kBroken };

// Steps through a header's segments from `at` to the marker that ends it,
// applying those that say how the packets and code-blocks fall.
Walk WalkHeader(const Input& input, uint64_t& at, uint64_t end, J2kTileStyle& style)
{
    // Enough for the longest coding style (five bytes of levels and code-blocks,
    // 33 precincts) and for one change more than the decoder takes (nine bytes each).
    unsigned char body[9 * (kMaxProgressionChanges + 1)];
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
            if (!ApplySegment(marker, body, read, style))
                return Walk::kBroken;
        }
        at += 2 + size;
    }
}

struct Siz {
    J2kArea picture;
    uint64_t tileWidth = 0, tileHeight = 0, tileX0 = 0, tileY0 = 0;
    uint64_t across = 0, down = 0;
    uint64_t count = 0; // components
    std::vector<J2kSubsampling> components;

    uint64_t Pixels() const { return (picture.x1 - picture.x0) * (picture.y1 - picture.y0); }
    uint64_t Tiles() const { return across * down; }

    // Where a tile lies, cut to the picture.
    J2kArea Tile(uint64_t tile) const
    {
        const uint64_t column = tile % across;
        const uint64_t row = tile / across;
        return {std::max(tileX0 + column * tileWidth, picture.x0), std::max(tileY0 + row * tileHeight, picture.y0),
                std::min(tileX0 + (column + 1) * tileWidth, picture.x1),
                std::min(tileY0 + (row + 1) * tileHeight, picture.y1)};
    }

    // The samples of every component, as the decoder keeps them.
    uint64_t Samples() const
    {
        uint64_t samples = 0;
        for (const J2kSubsampling& step : components) {
            const J2kArea area = J2kComponentArea(picture, step);
            samples += (area.x1 - area.x0) * (area.y1 - area.y0);
        }
        return samples;
    }

    std::string Sizes() const
    {
        return std::to_string(picture.x1 - picture.x0) + " x " + std::to_string(picture.y1 - picture.y0)
               + " pixels of " + std::to_string(count) + (count == 1 ? " component" : " components");
    }
};

// Reads SIZ at the codestream's start; empty when it is sound and its
// picture, tile grid and components are within the decoder's bounds. The
// tile grid is judged before the components' bytes are read.
std::string ReadSiz(const Input& input, uint64_t start, Siz& siz, uint64_t& next)
{
    // SOC, the SIZ marker, its length, Rsiz, eight 32-bit sizes and Csiz.
    unsigned char fixed[42];
    if (!input.ReadAt(start, fixed, sizeof(fixed)))
        return "the codestream ends before its image and tile sizes";
    if (BigEndian(fixed, 2) != kSoc || BigEndian(fixed + 2, 2) != kSiz)
        return "the codestream does not open with its image and tile sizes";
    const auto size = [&](int index) { return BigEndian(fixed + 8 + 4 * index, 4); };
    J2kArea& picture = siz.picture;
    picture = {size(2), size(3), size(0), size(1)};
    siz.tileWidth = size(4);
    siz.tileHeight = size(5);
    siz.tileX0 = size(6);
    siz.tileY0 = size(7);
    siz.count = BigEndian(fixed + 40, 2);
    const uint64_t length = BigEndian(fixed + 4, 2);
    // The tile grid must start at or before the picture and its first tile reach into it.
    if (picture.x1 <= picture.x0 || picture.y1 <= picture.y0 || siz.tileWidth == 0 || siz.tileHeight == 0
        || siz.tileX0 > picture.x0 || siz.tileY0 > picture.y0 || siz.tileX0 + siz.tileWidth <= picture.x0
        || siz.tileY0 + siz.tileHeight <= picture.y0 || siz.count == 0 || length != 38 + 3 * siz.count)
        return "broken image or tile sizes";
    siz.across = J2kCeilDivide(picture.x1 - siz.tileX0, siz.tileWidth);
    siz.down = J2kCeilDivide(picture.y1 - siz.tileY0, siz.tileHeight);
    const uint64_t pixels = siz.Pixels();
    if (pixels > kJ2kMaxPixels)
        return "image too large or empty";
    const uint64_t kept = std::min(siz.count, kJ2kKeptComponents);
    const uint64_t tileComponents =
        std::max(kJ2kFewTileComponents, J2kCeilDivide(pixels * kept, kJ2kSamplesPerTileComponent));
    if (siz.across > tileComponents || siz.down > tileComponents || siz.Tiles() * siz.count > tileComponents) {
        return siz.Sizes() + " in " + std::to_string(siz.Tiles())
               + " tiles: more tiles than the decoder takes on for a picture of that size";
    }
    std::vector<unsigned char> bytes(static_cast<size_t>(3 * siz.count));
    if (!input.ReadAt(start + sizeof(fixed), bytes.data(), bytes.size()))
        return "the codestream ends before its image and tile sizes";
    for (size_t c = 0; c < siz.count; ++c) {
        const J2kSubsampling step{bytes[3 * c + 1], bytes[3 * c + 2]};
        if (step.dx == 0 || step.dy == 0)
            return "broken image or tile sizes";
        siz.components.push_back(step);
    }
    if (siz.Samples() > std::max(kJ2kFewSamples, pixels * kJ2kKeptComponents))
        return siz.Sizes() + ": more components than the decoder takes on for a picture of that size";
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

    J2kTileStyle defaults;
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
    const uint64_t tiles = siz.Tiles();
    std::map<uint64_t, J2kTileStyle> tileStyles;
    for (;;) {
        unsigned char sot[12];
        if (!input.ReadAt(at, sot, sizeof(sot)) || BigEndian(sot, 2) != kSot || BigEndian(sot + 2, 2) != 10)
            break;
        const uint64_t tile = BigEndian(sot + 4, 2);
        const uint64_t tilePartLength = BigEndian(sot + 6, 4);
        if (tile >= tiles)
            break;
        J2kTileStyle& style = tileStyles.try_emplace(tile, defaults).first->second;
        uint64_t header = at + sizeof(sot);
        const Walk walk = WalkHeader(input, header, kSod, style);
        if (walk == Walk::kBroken)
            return "a broken or unknown segment in the header of a part of tile " + std::to_string(tile);
        if (walk == Walk::kCut || tilePartLength < sizeof(sot) + 2)
            break;
        at += tilePartLength;
    }

    const uint64_t samples = siz.Samples();
    const J2kWork limits{std::max(kJ2kFewPackets, samples / kJ2kSamplesPerPacket),
                         std::max(kJ2kFewCodeBlocks, samples / kJ2kSamplesPerCodeBlock)};
    J2kWork work;
    for (uint64_t tile = 0; tile < tiles && work.packets <= limits.packets && work.codeBlocks <= limits.codeBlocks;
         ++tile) {
        const auto found = tileStyles.find(tile);
        AddJ2kTileWork(siz.Tile(tile), siz.components, found != tileStyles.end() ? found->second : defaults, limits,
                       work);
    }
    if (work.packets > limits.packets) {
        return siz.Sizes() + " in more than " + std::to_string(limits.packets)
               + " packets: more layers, resolutions or precincts than the decoder takes on for a picture of that size";
    }
    if (work.codeBlocks > limits.codeBlocks) {
        return siz.Sizes() + " in more than " + std::to_string(limits.codeBlocks)
               + " code-blocks: smaller code-blocks or precincts than the decoder takes on for a picture of that size";
    }
    return {};
}

} // namespace Platform
