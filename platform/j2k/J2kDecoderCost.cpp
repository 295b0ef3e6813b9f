#include "platform/j2k/J2kDecoderCost.h"

#include "platform/j2k/J2kSaturating.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <utility>

namespace Platform {
namespace {

// The decoder's coding parameters as OpenJPEG 2.5 lays them out on a 64-bit
// machine (sizeof of its opj_tcp_t, opj_tccp_t, opj_tile_index_t,
// opj_marker_info_t, opj_tp_index_t, opj_mct_data_t,
// opj_simple_mcc_decorrelation_data_t, opj_image_comp_t, opj_tcd_t,
// opj_tcd_tile_t, opj_tcd_tilecomp_t and opj_tcd_resolution_t). Every
// tile gets its parameters, an index with room for a hundred markers, and
// ten records of each kind of component transform.
constexpr uint64_t kTileParameterBytes = 5696;
constexpr uint64_t kComponentParameterBytes = 1080;
constexpr uint64_t kTileIndexBytes = 56;
constexpr uint64_t kMarkerIndexBytes = 100 * 24;
constexpr uint64_t kTilePartIndexBytes = 24;
constexpr uint64_t kTransformRecordBytes = 32;
constexpr uint64_t kTransformRecords = 10;
constexpr uint64_t kImageComponentBytes = 64;
constexpr uint64_t kTileCoderBytes = 104 + 8 + 856;
constexpr uint64_t kTileComponentBytes = 112;
constexpr uint64_t kResolutionBytes = 192;
constexpr uint64_t kSampleBytes = 4;
// The wavelet transform works on 16 columns of a resolution at a time.
constexpr uint64_t kTransformScratchPerSide = 16 * 4;
// Decoding one code-block: its samples and flags, at most 4096 of them.
constexpr uint64_t kCodeBlockScratch = 64 << 10;

// The decoder's work in the units of one sample's decoding (its wavelet and
// colour transforms and copy to the picture), measured on OpenJPEG 2.5: the
// set-up of a tile (its parameters, index, tile coder and packet iterator),
// of a resolution of a tile-component, of a code-block, of a precinct of a
// band (its trees); a packet read or skipped; and the turns of the packet iterator's loops that one sample's
// work pays for.
constexpr uint64_t kWorkPerTile = 2560;
constexpr uint64_t kWorkPerResolution = 64;
constexpr uint64_t kWorkPerCodeBlock = 64;
constexpr uint64_t kWorkPerPrecinct = 64;
constexpr uint64_t kWorkPerPacket = 8;
constexpr uint64_t kStepsPerWork = 16;
constexpr uint64_t kPageBytes = 4096;

uint64_t Area(const J2kArea& area)
{
    return (area.x1 - area.x0) * (area.y1 - area.y0);
}

uint64_t Megabytes(uint64_t bytes)
{
    return (bytes + (uint64_t{1} << 20) - 1) >> 20;
}

// What one resolution of a component keeps over all the tiles. The decoder
// grows each of its arrays to the most any tile asks of it, never shrinks
// them: each precinct's code-blocks and trees to the most any tile put at
// that precinct, which the costliest precinct of any tile bounds, and so
// does what all the tiles asked for together.
struct Kept {
    uint64_t total = 0;
    uint64_t arrays = 0;
    uint64_t precincts = 0;
    uint64_t largest = 0;
    uint64_t bands = 0;

    void Add(const J2kResolutionStructures& here, unsigned resolution)
    {
        total = J2kAdd(total, here.bytes);
        arrays = std::max(arrays, here.precinctArrayBytes);
        precincts = std::max(precincts, here.Precincts());
        largest = std::max(largest, here.largestPrecinctBytes);
        bands = resolution == 0 ? 1 : 3;
    }

    uint64_t Bytes() const
    {
        return std::min(total, J2kAdd(arrays, J2kMultiply(J2kMultiply(precincts, bands), largest)));
    }
};

enum Part { kSamples, kTiles, kCodeBlocks, kPackets, kParts };
const char* const kPartNames[kParts] = {"its samples", "setting up its tiles and resolutions",
                                        "setting up its precincts and code-blocks", "walking its packets"};

class Estimate {
public:
    Estimate(const J2kPicture& picture, uint64_t byteLimit, uint64_t workLimit)
        : mPicture(picture), mByteLimit(byteLimit), mWorkLimit(workLimit)
    {
    }

    J2kDecoderCost Run(bool everything)
    {
        AddHeaders();
        if (everything && !Over())
            AddPicture();
        if (everything && !Over())
            AddStructures();
        if (everything && !Over())
            AddWalks();
        const size_t busiest = static_cast<size_t>(std::max_element(mWork.begin(), mWork.end()) - mWork.begin());
        mCost.busiest = kPartNames[busiest];
        return mCost;
    }

private:
    bool Over() const { return mCost.Bytes() > mByteLimit || mCost.work > mWorkLimit; }

    void AddWork(Part part, uint64_t work)
    {
        mWork[part] = J2kAdd(mWork[part], work);
        mCost.work = J2kAdd(mCost.work, work);
    }

    void AddHeaders()
    {
        const J2kPicture& p = mPicture;
        const uint64_t count = p.components.size();
        const uint64_t tiles = p.Tiles();
        const uint64_t records = kTransformRecords + p.transformSegments;
        // Each tile's copy of the main header's transforms, and the main header's own.
        const uint64_t transforms =
            J2kAdd(J2kAdd(2 * J2kAllocation(J2kMultiply(records, kTransformRecordBytes)),
                          J2kAdd(p.transformBytes, J2kMultiply(p.transformSegments, J2kAllocation(0)))),
                   p.transformMatrix ? J2kAllocation(J2kMultiply(J2kMultiply(count, count), 4)) : 0);
        const uint64_t components = J2kAllocation(J2kMultiply(count, kComponentParameterBytes));
        const uint64_t perTile = J2kAdd(J2kAdd(kTileParameterBytes + kTileIndexBytes, J2kAllocation(kMarkerIndexBytes)),
                                        J2kAdd(components, transforms));
        mCost.headerBytes = J2kAdd(J2kMultiply(J2kAdd(tiles, 1), perTile),
                                   J2kAdd(J2kMultiply(p.tilePartEntries, kTilePartIndexBytes),
                                          J2kMultiply(tiles, J2kAllocation(0))));
        // The picture's components, described three times over, and the tile coder.
        mCost.headerBytes = J2kAdd(mCost.headerBytes, 3 * J2kAllocation(J2kMultiply(count, kImageComponentBytes)));
        mCost.headerBytes = J2kAdd(mCost.headerBytes,
                                   kTileCoderBytes + J2kAllocation(J2kMultiply(count, kTileComponentBytes)));
        AddWork(kTiles, J2kMultiply(tiles, kWorkPerTile));
    }

    void AddPicture()
    {
        const J2kPicture& p = mPicture;
        uint64_t largest = 0;
        uint64_t picture = 0;
        for (const J2kSubsampling& step : p.components) {
            const uint64_t samples = Area(J2kComponentArea(p.area, step));
            largest = std::max(largest, samples);
            picture = J2kAdd(picture, J2kAllocation(J2kMultiply(samples, kSampleBytes)));
        }
        // A picture of one tile that fills it exactly is decoded in place;
        // otherwise each tile is copied into the picture.
        const bool inPlace = p.Tiles() == 1 && p.tileX0 == 0 && p.tileY0 == 0 && p.area.x0 == 0 && p.area.y0 == 0
                             && p.area.x1 == p.tileWidth && p.area.y1 == p.tileHeight;
        if (!inPlace) {
            mCost.sampleBytes = J2kAdd(mCost.sampleBytes, picture);
            AddWork(kSamples, picture / kSampleBytes);
        }
        mCost.sampleBytes = J2kAdd(mCost.sampleBytes,
                                   J2kMultiply(p.paletteChannels, J2kAllocation(J2kMultiply(largest, kSampleBytes))));
        mCost.sampleBytes = J2kAdd(mCost.sampleBytes, J2kAllocation(kCodeBlockScratch));
        // The decoder keeps each tile-part, and packed packet headers twice over.
        mCost.dataBytes = J2kMultiply(p.fileLength, 2);
    }

    // Component by component, since each keeps its structures at their
    // largest over the tiles.
    void AddStructures()
    {
        const J2kPicture& p = mPicture;
        const uint64_t tiles = p.Tiles();
        uint64_t scratch = 0;
        for (size_t c = 0; c < p.components.size(); ++c) {
            std::array<Kept, kJ2kMaxResolutions> kept{};
            uint64_t resolutions = 0;
            uint64_t tileSamples = 0;
            for (uint64_t t = 0; t < tiles; ++t) {
                const J2kComponentStyle& coding = p.Style(t).components[c];
                const J2kArea area = J2kComponentArea(p.Tile(t), p.components[c]);
                const uint64_t samples = Area(area);
                tileSamples = std::max(tileSamples, samples);
                scratch = std::max(scratch, std::max(area.x1 - area.x0, area.y1 - area.y0));
                resolutions = std::max<uint64_t>(resolutions, coding.resolutions);
                AddWork(kSamples, samples);
                AddWork(kTiles, J2kMultiply(coding.resolutions, kWorkPerResolution));
                for (unsigned r = 0; r < coding.resolutions; ++r) {
                    const J2kResolutionStructures here = J2kSetUpResolution(area, r, coding);
                    kept[r].Add(here, r);
                    const uint64_t bands = r == 0 ? 1 : 3;
                    AddWork(kCodeBlocks, J2kAdd(J2kMultiply(here.codeBlocks, kWorkPerCodeBlock),
                                                J2kMultiply(J2kMultiply(here.Precincts(), bands), kWorkPerPrecinct)));
                }
                if (mCost.work > mWorkLimit)
                    return;
            }
            uint64_t bytes = J2kAllocation(J2kMultiply(resolutions, kResolutionBytes));
            for (const Kept& resolution : kept)
                bytes = J2kAdd(bytes, resolution.Bytes());
            mCost.structureBytes = J2kAdd(mCost.structureBytes, bytes);
            mCost.sampleBytes = J2kAdd(mCost.sampleBytes, J2kAllocation(J2kMultiply(tileSamples, kSampleBytes)));
            if (Over())
                return;
        }
        mCost.sampleBytes = J2kAdd(mCost.sampleBytes, J2kAllocation(J2kMultiply(scratch, kTransformScratchPerSide)));
    }

    // Tile by tile, since the packet iterator spans all the components.
    void AddWalks()
    {
        const J2kPicture& p = mPicture;
        const size_t count = p.components.size();
        std::vector<uint64_t> precincts(count * kJ2kMaxResolutions);
        for (uint64_t t = 0, tiles = p.Tiles(); t < tiles; ++t) {
            const J2kTileStyle& style = p.Style(t);
            const J2kArea tile = p.Tile(t);
            for (size_t c = 0; c < count; ++c) {
                const J2kComponentStyle& coding = style.components[c];
                const J2kArea area = J2kComponentArea(tile, p.components[c]);
                for (unsigned r = 0; r < coding.resolutions; ++r)
                    precincts[c * kJ2kMaxResolutions + r] = J2kPrecinctGrid(area, r, coding).Precincts();
            }
            const J2kTileWalk walk = J2kWalkTile(tile, p.components, style, precincts);
            mCost.iteratorBytes = std::max(mCost.iteratorBytes, walk.iteratorBytes);
            // Each packet walked may touch a page of the table the first time:
            // at most all of them, each as much work as filling it with samples.
            const uint64_t pages = std::min(walk.iteratorBytes / kPageBytes, walk.packets);
            AddWork(kPackets, J2kAdd(J2kAdd(J2kMultiply(walk.packets, kWorkPerPacket), walk.steps / kStepsPerWork),
                                     J2kMultiply(pages, kPageBytes / kSampleBytes)));
            if (Over())
                return;
        }
    }

    const J2kPicture& mPicture;
    uint64_t mByteLimit;
    uint64_t mWorkLimit;
    J2kDecoderCost mCost;
    std::array<uint64_t, kParts> mWork{};
};

} // namespace

J2kArea J2kPicture::Tile(uint64_t tile) const
{
    const uint64_t across = Across();
    const uint64_t column = tile % across;
    const uint64_t row = tile / across;
    return {std::max(tileX0 + column * tileWidth, area.x0), std::max(tileY0 + row * tileHeight, area.y0),
            std::min(tileX0 + (column + 1) * tileWidth, area.x1), std::min(tileY0 + (row + 1) * tileHeight, area.y1)};
}

const J2kTileStyle& J2kPicture::Style(uint64_t tile) const
{
    const auto found = tileStyles.find(tile);
    return found != tileStyles.end() ? found->second : defaults;
}

std::string J2kPicture::Sizes() const
{
    const size_t count = components.size();
    return std::to_string(Width()) + " x " + std::to_string(Height()) + " pixels of " + std::to_string(count)
           + (count == 1 ? " component" : " components");
}

uint64_t J2kDecoderCost::Bytes() const
{
    return J2kAdd(J2kAdd(J2kAdd(headerBytes, structureBytes), J2kAdd(iteratorBytes, sampleBytes)), dataBytes);
}

std::string J2kDecoderCost::Largest() const
{
    const std::pair<uint64_t, const char*> parts[] = {
        {headerBytes, "the coding parameters of its tiles"},
        {structureBytes, "its precincts and code-blocks"},
        {iteratorBytes, "its table of packets"},
        {sampleBytes, "its samples"},
        {dataBytes, "the file's own bytes"},
    };
    return std::max_element(std::begin(parts), std::end(parts))->second;
}

J2kDecoderCost EstimateJ2kDecoderCost(const J2kPicture& picture, uint64_t byteLimit, uint64_t workLimit)
{
    return Estimate(picture, byteLimit, workLimit).Run(true);
}

J2kDecoderCost OrdinaryJ2kDecoderCost(uint64_t width, uint64_t height)
{
    J2kPicture plain;
    plain.area = {0, 0, width, height};
    plain.tileWidth = width;
    plain.tileHeight = height;
    plain.components.resize(4);
    J2kComponentStyle coding;
    coding.resolutions = 6;
    std::fill(std::begin(coding.precincts), std::end(coding.precincts), kJ2kWholePrecincts);
    plain.defaults.components.assign(4, coding);
    return EstimateJ2kDecoderCost(plain, kJ2kCountCeiling, kJ2kCountCeiling);
}

namespace {

struct Budget {
    J2kDecoderCost ordinary;
    uint64_t headerBytes = 0;
    uint64_t headerWork = 0;
    uint64_t bytes = 0;
    uint64_t work = 0;

    explicit Budget(const J2kPicture& picture)
        : ordinary(OrdinaryJ2kDecoderCost(picture.Width(), picture.Height())),
          headerBytes(std::max(kJ2kHeaderByteFloor, ordinary.Bytes())),
          headerWork(std::max(kJ2kHeaderWorkFloor, ordinary.work)),
          bytes(std::max(kJ2kByteFloor, J2kMultiply(ordinary.Bytes(), kJ2kByteTimes))),
          work(std::max(kJ2kWorkFloor, J2kMultiply(ordinary.work, kJ2kWorkTimes)))
    {
    }

    static std::string What(const J2kPicture& picture)
    {
        const uint64_t tiles = picture.Tiles();
        return picture.Sizes() + (tiles > 1 ? " in " + std::to_string(tiles) + " tiles" : "");
    }

    std::string HeaderRefusal(const J2kPicture& picture, const J2kDecoderCost& cost) const
    {
        if (cost.headerBytes <= headerBytes && cost.work <= headerWork)
            return {};
        // Every tile gets its own copy of the main header's component transforms.
        if (J2kMultiply(picture.transformBytes, picture.Tiles()) > cost.headerBytes / 2) {
            return What(picture) + ": more copies of its component transforms, one for every tile, than the decoder "
                                   "takes on for a picture of that size";
        }
        return What(picture) + ": more tiles than the decoder takes on for a picture of that size";
    }

    std::string Refusal(const J2kPicture& picture, const J2kDecoderCost& cost) const
    {
        if (cost.Bytes() > bytes) {
            return What(picture) + ": the decoder would allocate more than " + std::to_string(Megabytes(bytes))
                   + " MB, most of it for " + cost.Largest() + ", where a picture of that size needs "
                   + std::to_string(Megabytes(ordinary.Bytes())) + " MB";
        }
        if (cost.work > work) {
            return What(picture) + ": the decoder would work more than " + std::to_string(kJ2kWorkTimes)
                   + " times as long as on an ordinary picture of that size, most of it " + cost.busiest;
        }
        return {};
    }
};

} // namespace

std::string J2kTileGridRefusal(const J2kPicture& picture)
{
    const Budget budget(picture);
    return budget.HeaderRefusal(picture, Estimate(picture, budget.headerBytes, budget.headerWork).Run(false));
}

std::string J2kBudgetRefusal(const J2kPicture& picture)
{
    const Budget budget(picture);
    if (std::string refusal = budget.HeaderRefusal(picture, Estimate(picture, budget.headerBytes, budget.headerWork)
                                                                .Run(false));
        !refusal.empty())
        return refusal;
    return budget.Refusal(picture, EstimateJ2kDecoderCost(picture, budget.bytes, budget.work));
}

} // namespace Platform
