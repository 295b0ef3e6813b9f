// Codestreams written by hand for the codec's tests: the image and tile
// sizes, a coding style, per-component styles and progression changes, any
// other main header segments, and a tile-part for every tile whose packets
// are all empty, with the coding style of the tiles that have their own.
// What the headers declare is the point; the decoder is never meant to get
// far into them.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace J2kTest {

// A marker segment: the marker, its length and its body.
inline std::vector<uint8_t> Segment(uint8_t marker, std::vector<uint8_t> body)
{
    const size_t length = body.size() + 2;
    body.insert(body.begin(), {0xFF, marker, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)});
    return body;
}

inline void PutBigEndian(std::vector<uint8_t>& out, uint64_t value, int count)
{
    for (int i = count - 1; i >= 0; --i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

class Codestream {
public:
    struct Subsampling {
        uint8_t dx = 1;
        uint8_t dy = 1;
    };
    // How components are coded: decomposition levels, code-block size
    // exponents (4 x 4 is 2), and the precinct byte of each resolution (PPx
    // in the low nibble), none for the whole-resolution precincts.
    struct Coding {
        uint8_t levels = 5;
        uint8_t codeBlockWidth = 6;
        uint8_t codeBlockHeight = 6;
        std::vector<uint8_t> precincts;
    };
    struct Change {
        uint8_t firstResolution = 0;
        uint16_t firstComponent = 0;
        uint16_t layerEnd = 1;
        uint8_t resolutionEnd = 33;
        uint16_t componentEnd = 0;
        uint8_t progression = 0;
    };

    Codestream(uint32_t width, uint32_t height, std::vector<Subsampling> components)
        : mWidth(width), mHeight(height), mTileWidth(width), mTileHeight(height), mComponents(std::move(components))
    {
    }

    Codestream& Tiles(uint32_t width, uint32_t height)
    {
        mTileWidth = width;
        mTileHeight = height;
        return *this;
    }
    Codestream& Layers(uint16_t layers, uint8_t progression = 0)
    {
        mLayers = layers;
        mProgression = progression;
        return *this;
    }
    Codestream& Coded(Coding coding)
    {
        mCoding = std::move(coding);
        return *this;
    }
    Codestream& ComponentCoded(uint16_t component, Coding coding)
    {
        mComponentCodings.emplace_back(component, std::move(coding));
        return *this;
    }
    Codestream& Changes(std::vector<Change> changes)
    {
        mChanges = std::move(changes);
        return *this;
    }
    Codestream& TileCoded(uint16_t tile, Coding coding)
    {
        mTileCodings.emplace_back(tile, std::move(coding));
        return *this;
    }
    // A segment put at the end of the main header.
    Codestream& With(std::vector<uint8_t> segment)
    {
        mExtra.insert(mExtra.end(), segment.begin(), segment.end());
        return *this;
    }

    // The codestream, each tile's one tile-part holding `packetBytes` bytes
    // of empty packets.
    std::vector<uint8_t> Bytes(uint32_t packetBytes = 1024) const
    {
        std::vector<uint8_t> out = {0xFF, 0x4F};
        const bool wide = mComponents.size() > 256;
        std::vector<uint8_t> siz = {0, 0};
        for (uint32_t size : {mWidth, mHeight, 0u, 0u, mTileWidth, mTileHeight, 0u, 0u})
            PutBigEndian(siz, size, 4);
        PutBigEndian(siz, mComponents.size(), 2);
        for (const Subsampling& step : mComponents)
            siz.insert(siz.end(), {7, step.dx, step.dy});
        Append(out, Segment(0x51, siz));
        Append(out, CodingStyle(mCoding));
        uint8_t levels = mCoding.levels;
        for (const auto& [component, coding] : mComponentCodings) {
            std::vector<uint8_t> coc;
            PutBigEndian(coc, component, wide ? 2 : 1);
            coc.push_back(coding.precincts.empty() ? 0 : 1);
            AppendCoding(coc, coding);
            Append(out, Segment(0x53, coc));
            levels = std::max(levels, coding.levels);
        }
        // Reversible, no quantization: one exponent for each band.
        std::vector<uint8_t> qcd(1 + 3 * static_cast<size_t>(levels) + 1, 0x40);
        Append(out, Segment(0x5C, qcd));
        if (!mChanges.empty()) {
            std::vector<uint8_t> poc;
            for (const Change& change : mChanges) {
                poc.push_back(change.firstResolution);
                PutBigEndian(poc, change.firstComponent, wide ? 2 : 1);
                PutBigEndian(poc, change.layerEnd, 2);
                poc.push_back(change.resolutionEnd);
                PutBigEndian(poc, change.componentEnd, wide ? 2 : 1);
                poc.push_back(change.progression);
            }
            Append(out, Segment(0x5F, poc));
        }
        out.insert(out.end(), mExtra.begin(), mExtra.end());
        const uint32_t tiles = ((mWidth + mTileWidth - 1) / mTileWidth) * ((mHeight + mTileHeight - 1) / mTileHeight);
        for (uint32_t tile = 0; tile < tiles; ++tile) {
            std::vector<uint8_t> header;
            for (const auto& [restyled, coding] : mTileCodings) {
                if (restyled != tile)
                    continue;
                Append(header, CodingStyle(coding));
            }
            const uint32_t tilePart = static_cast<uint32_t>(12 + header.size() + 2 + packetBytes);
            std::vector<uint8_t> sot;
            PutBigEndian(sot, tile, 2);
            PutBigEndian(sot, tilePart, 4);
            sot.insert(sot.end(), {0, 1});
            Append(out, Segment(0x90, sot));
            Append(out, header);
            out.insert(out.end(), {0xFF, 0x93});
            out.resize(out.size() + packetBytes, 0);
        }
        out.insert(out.end(), {0xFF, 0xD9});
        return out;
    }

private:
    std::vector<uint8_t> CodingStyle(const Coding& coding) const
    {
        std::vector<uint8_t> cod = {static_cast<uint8_t>(coding.precincts.empty() ? 0 : 1), mProgression};
        PutBigEndian(cod, mLayers, 2);
        cod.push_back(mComponents.size() >= 3 ? 1 : 0);
        AppendCoding(cod, coding);
        return Segment(0x52, cod);
    }
    static void Append(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes)
    {
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
    static void AppendCoding(std::vector<uint8_t>& out, const Coding& coding)
    {
        out.insert(out.end(), {coding.levels, static_cast<uint8_t>(coding.codeBlockWidth - 2),
                               static_cast<uint8_t>(coding.codeBlockHeight - 2), 0, 1});
        out.insert(out.end(), coding.precincts.begin(), coding.precincts.end());
    }

    uint32_t mWidth;
    uint32_t mHeight;
    uint32_t mTileWidth;
    uint32_t mTileHeight;
    std::vector<Subsampling> mComponents;
    uint16_t mLayers = 1;
    uint8_t mProgression = 0;
    Coding mCoding;
    std::vector<std::pair<uint16_t, Coding>> mComponentCodings;
    std::vector<std::pair<uint16_t, Coding>> mTileCodings;
    std::vector<Change> mChanges;
    std::vector<uint8_t> mExtra;
};

} // namespace J2kTest
