#include "platform/j2k/J2kLayout.h"

#include "platform/j2k/J2kDecoderCost.h"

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
constexpr uint64_t kMct = 0xFF74;
constexpr uint64_t kMcc = 0xFF75;
constexpr uint64_t kMco = 0xFF77;
constexpr uint64_t kSot = 0xFF90;
constexpr uint64_t kSod = 0xFF93;
constexpr uint64_t kEoc = 0xFFD9;
// Header segments that the decoder, too, steps over by their length; it
// looks for the end of any other by scanning for the next marker it knows.
constexpr uint64_t kSteppedOver[] = {
    kCod, kCoc, kPoc, 0xFF50 /*CAP*/, 0xFF59 /*CPF*/, 0xFF5C /*QCD*/, 0xFF5D /*QCC*/, 0xFF5E /*RGN*/,
    0xFF55 /*TLM*/, 0xFF57 /*PLM*/, 0xFF58 /*PLT*/, 0xFF60 /*PPM*/, 0xFF61 /*PPT*/, 0xFF63 /*CRG*/,
    0xFF64 /*COM*/, kMct, kMcc, kMco, 0xFF78 /*CBD*/,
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

struct Box {
    uint64_t contents = 0; // where its contents start
    uint64_t end = 0;
    char type[4] = {};
};

// The box at `at`, which must end by `end`.
bool ReadBox(const Input& input, uint64_t at, uint64_t end, Box& box, std::string& error)
{
    unsigned char header[16];
    if (!input.ReadAt(at, header, 8) || at + 8 > end) {
        error = "a box ends inside its header";
        return false;
    }
    uint64_t size = BigEndian(header, 4);
    uint64_t headerSize = 8;
    if (size == 1) {
        if (!input.ReadAt(at + 8, header + 8, 8) || at + 16 > end) {
            error = "a box ends inside its header";
            return false;
        }
        size = BigEndian(header + 8, 8);
        headerSize = 16;
    } else if (size == 0) {
        size = end - at; // the last box runs to the end
    }
    std::memcpy(box.type, header + 4, 4);
    box.contents = at + headerSize;
    box.end = size < headerSize || size > end - at ? 0 : at + size;
    return true;
}

// A JP2 header box's palette: the decoder turns the index component into one
// component for each of the palette's channels when a component mapping
// goes with it.
uint64_t PaletteChannels(const Input& input, const Box& header)
{
    uint64_t channels = 0;
    bool mapped = false;
    uint64_t at = header.contents;
    for (int box = 0; box < kMaxBoxesBeforeCodestream && at < header.end; ++box) {
        Box inner;
        std::string ignored;
        if (!ReadBox(input, at, header.end, inner, ignored) || inner.end == 0)
            break;
        unsigned char palette[3];
        if (std::memcmp(inner.type, "pclr", 4) == 0 && input.ReadAt(inner.contents, palette, sizeof(palette)))
            channels = std::max<uint64_t>(channels, palette[2]);
        mapped = mapped || std::memcmp(inner.type, "cmap", 4) == 0;
        at = inner.end;
    }
    return mapped ? channels : 0;
}

// Where the contents of the first codestream box ("jp2c") start, and the
// palette of the header box before it.
bool FindCodestreamBox(const Input& input, uint64_t& start, J2kPicture& picture, std::string& error)
{
    uint64_t at = 0;
    for (int count = 0; count < kMaxBoxesBeforeCodestream; ++count) {
        Box box;
        if (at >= input.Length()) {
            error = "no codestream box";
            return false;
        }
        if (!ReadBox(input, at, input.Length(), box, error))
            return false;
        if (std::memcmp(box.type, "jp2c", 4) == 0) {
            start = box.contents;
            return true;
        }
        if (box.end == 0) {
            error = "a box's length does not fit the file";
            return false;
        }
        if (std::memcmp(box.type, "jp2h", 4) == 0)
            picture.paletteChannels = std::max(picture.paletteChannels, PaletteChannels(input, box));
        at = box.end;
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
    style.codeBlockWidth = std::min(bytes[1] + 2u, 10u);
    style.codeBlockHeight = std::min(bytes[2] + 2u, 10u);
    if (partitioned && size < 5 + style.resolutions)
        return false;
    for (unsigned r = 0; r < style.resolutions; ++r)
        style.precincts[r] = partitioned ? bytes[5 + r] : kJ2kWholePrecincts;
    return true;
}

// The order a coding style or progression change numbers; the decoder walks
// nothing in an order it does not know, counted here as the layer order.
J2kProgression Progression(unsigned char order)
{
    return order <= static_cast<unsigned char>(J2kProgression::kCprl) ? static_cast<J2kProgression>(order)
                                                                      : J2kProgression::kLrcp;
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
        change.progression = Progression(body[at + 4 + 2 * index]);
        // An end of 0 (in one byte, 256 components) is counted as all of them.
        if (change.componentEnd == 0)
            change.componentEnd = components;
        style.changes.push_back(change);
    }
    return true;
}

// The coding style a header changes: the main header's, or a tile's, which
// starts as a copy of the main header's when one of its tile-part headers
// first changes it.
class StyleOf {
public:
    // The main header's.
    explicit StyleOf(J2kPicture& picture) : mPicture(picture) {}
    StyleOf(J2kPicture& picture, uint64_t tile) : mPicture(picture), mTile(tile), mMain(false) {}

    bool Main() const { return mMain; }
    size_t Components() const { return mPicture.components.size(); }
    J2kPicture& Picture() { return mPicture; }
    J2kTileStyle& Get()
    {
        return mMain ? mPicture.defaults : mPicture.tileStyles.try_emplace(mTile, mPicture.defaults).first->second;
    }

private:
    J2kPicture& mPicture;
    uint64_t mTile = 0;
    bool mMain = true;
};

// Applies one segment of a main or tile-part header; false when it is
// broken. `read` bytes of its body of `size` are at hand. The main header's
// component transforms are copied into every tile; a tile-part's stay with
// their tile and its own bytes.
bool ApplySegment(uint64_t marker, const unsigned char* body, size_t read, uint64_t size, StyleOf& target)
{
    const size_t count = target.Components();
    if (marker == kCod) {
        J2kComponentStyle component;
        // Scod, the progression order, the layers and the colour transform come first.
        if (read < 5 || !ReadComponentStyle(body + 5, read - 5, (body[0] & 1) != 0, component))
            return false;
        J2kTileStyle& style = target.Get();
        style.progression = Progression(body[1]);
        style.layers = BigEndian(body + 2, 2);
        std::fill(style.components.begin(), style.components.end(), component);
    } else if (marker == kCoc) {
        const size_t index = count < 257 ? 1 : 2;
        if (read < index + 1)
            return false;
        const uint64_t component = BigEndian(body, index);
        if (component >= count)
            return false;
        return ReadComponentStyle(body + index + 1, read - index - 1, (body[index] & 1) != 0,
                                  target.Get().components[component]);
    } else if (marker == kPoc) {
        return ReadProgressionChanges(body, read, count, target.Get());
    } else if (target.Main() && (marker == kMct || marker == kMcc)) {
        target.Picture().transformSegments += 1;
        target.Picture().transformBytes += marker == kMct ? size : 0;
    } else if (target.Main() && marker == kMco) {
        target.Picture().transformMatrix = true;
    }
    return true;
}

enum class Walk { kEnded, kCut, kBroken };

// Steps through a header's segments from `at` to the marker that ends it,
// applying those that say how the packets and code-blocks fall.
Walk WalkHeader(const Input& input, uint64_t& at, uint64_t end, StyleOf target)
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
        size_t read = 0;
        if (marker == kCod || marker == kCoc || marker == kPoc) {
            read = static_cast<size_t>(std::min<uint64_t>(size - 2, sizeof(body)));
            if (!input.ReadAt(at + 4, body, read))
                return Walk::kCut;
        }
        if (!ApplySegment(marker, body, read, size - 2, target))
            return Walk::kBroken;
        at += 2 + size;
    }
}

// Reads SIZ at the codestream's start; empty when it is sound and its
// picture is within the codec's bounds.
std::string ReadSiz(const Input& input, uint64_t start, J2kPicture& picture, uint64_t& next)
{
    // SOC, the SIZ marker, its length, Rsiz, eight 32-bit sizes and Csiz.
    unsigned char fixed[42];
    if (!input.ReadAt(start, fixed, sizeof(fixed)))
        return "the codestream ends before its image and tile sizes";
    if (BigEndian(fixed, 2) != kSoc || BigEndian(fixed + 2, 2) != kSiz)
        return "the codestream does not open with its image and tile sizes";
    const auto size = [&](int index) { return BigEndian(fixed + 8 + 4 * index, 4); };
    J2kArea& area = picture.area;
    area = {size(2), size(3), size(0), size(1)};
    picture.tileWidth = size(4);
    picture.tileHeight = size(5);
    picture.tileX0 = size(6);
    picture.tileY0 = size(7);
    const uint64_t count = BigEndian(fixed + 40, 2);
    const uint64_t length = BigEndian(fixed + 4, 2);
    // The tile grid must start at or before the picture and its first tile reach into it.
    if (area.x1 <= area.x0 || area.y1 <= area.y0 || picture.tileWidth == 0 || picture.tileHeight == 0
        || picture.tileX0 > area.x0 || picture.tileY0 > area.y0 || picture.tileX0 + picture.tileWidth <= area.x0
        || picture.tileY0 + picture.tileHeight <= area.y0 || count == 0 || length != 38 + 3 * count)
        return "broken image or tile sizes";
    if (picture.Width() * picture.Height() > kJ2kMaxPixels)
        return "image too large or empty";
    std::vector<unsigned char> bytes(static_cast<size_t>(3 * count));
    if (!input.ReadAt(start + sizeof(fixed), bytes.data(), bytes.size()))
        return "the codestream ends before its image and tile sizes";
    for (size_t c = 0; c < count; ++c) {
        const J2kSubsampling step{bytes[3 * c + 1], bytes[3 * c + 2]};
        if (step.dx == 0 || step.dy == 0)
            return "broken image or tile sizes";
        picture.components.push_back(step);
    }
    next = start + 4 + length;
    return {};
}

} // namespace

std::string ReadJ2kLayout(const J2kStreamRecord& record, void* file, uint64_t length, bool jp2, J2kPicture& picture)
{
    const Input input(record, file, length);
    picture = {};
    picture.fileLength = length;
    uint64_t at = 0;
    std::string error;
    if (jp2 && !FindCodestreamBox(input, at, picture, error))
        return error;
    if (error = ReadSiz(input, at, picture, at); !error.empty())
        return error;

    picture.defaults.components.resize(picture.components.size());
    // OpenJPEG sets up every tile's parameters while it reads the headers.
    if (error = J2kTileGridRefusal(picture); !error.empty())
        return error;
    switch (WalkHeader(input, at, kSot, StyleOf(picture))) {
    case Walk::kCut:
        return "the codestream ends before its first tile";
    case Walk::kBroken:
        return "a broken or unknown segment in the main header";
    case Walk::kEnded:
        break;
    }
    // Tile-parts follow one another by their lengths, as the decoder reads
    // them; it stops where the next is missing, and so does this walk. It
    // keeps an index of each tile's parts, for as many as the first says
    // there are, or ten, or as many as come.
    const uint64_t tiles = picture.Tiles();
    std::map<uint64_t, uint64_t> indexEntries;
    for (;;) {
        unsigned char sot[12];
        if (!input.ReadAt(at, sot, sizeof(sot)) || BigEndian(sot, 2) != kSot || BigEndian(sot + 2, 2) != 10)
            break;
        const uint64_t tile = BigEndian(sot + 4, 2);
        const uint64_t tilePartLength = BigEndian(sot + 6, 4);
        if (tile >= tiles)
            break;
        uint64_t& entries = indexEntries[tile];
        entries = std::max({entries, uint64_t{sot[11] != 0 ? sot[11] : 10u}, uint64_t{sot[10]} + 1});
        uint64_t header = at + sizeof(sot);
        const Walk walk = WalkHeader(input, header, kSod, StyleOf(picture, tile));
        if (walk == Walk::kBroken)
            return "a broken or unknown segment in the header of a part of tile " + std::to_string(tile);
        if (walk == Walk::kCut || tilePartLength < sizeof(sot) + 2)
            break;
        at += tilePartLength;
    }
    for (const auto& [tile, entries] : indexEntries)
        picture.tilePartEntries += entries;
    return {};
}

std::string J2kLayoutRefusal(const J2kStreamRecord& record, void* file, uint64_t length, bool jp2)
{
    J2kPicture picture;
    const std::string error = ReadJ2kLayout(record, file, length, jp2, picture);
    return error.empty() ? J2kBudgetRefusal(picture) : error;
}

} // namespace Platform
