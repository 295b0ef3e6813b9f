#include "platform/j2k/J2kTileWork.h"

#include "platform/j2k/J2kSaturating.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <tuple>
#include <utility>

namespace Platform {
namespace {

// The decoder's own structures, as OpenJPEG 2.5 lays them out on a 64-bit
// machine (sizeof of its opj_tcd_precinct_t, opj_tcd_cblk_dec_t,
// opj_tcd_seg_t, opj_tgt_tree_t and opj_tgt_node_t), and what the C library
// adds to every block it hands out. Another version lays them out
// otherwise; these are the installed one's.
constexpr uint64_t kPrecinctBytes = 56;
constexpr uint64_t kCodeBlockBytes = 80;
// Every code-block gets room for ten segments at once.
constexpr uint64_t kCodeBlockSegmentBytes = 10 * 24;
constexpr uint64_t kTagTreeBytes = 32;
constexpr uint64_t kTagTreeNodeBytes = 24;
constexpr uint64_t kTableEntryBytes = 2;
constexpr uint64_t kIteratorBytes = 256;
constexpr uint64_t kIteratorComponentBytes = 24;
constexpr uint64_t kIteratorResolutionBytes = 16;

uint64_t CeilShift(uint64_t value, unsigned shift)
{
    return (value + (uint64_t{1} << shift) - 1) >> shift;
}

J2kArea Reduced(const J2kArea& area, unsigned level)
{
    return {CeilShift(area.x0, level), CeilShift(area.y0, level), CeilShift(area.x1, level), CeilShift(area.y1, level)};
}

// An edge of a band of decomposition level `level` (1 or more), moved back
// half a cell first along an axis where the band is high-pass.
uint64_t BandEdge(uint64_t edge, unsigned level, bool highPass)
{
    const uint64_t offset = highPass ? uint64_t{1} << (level - 1) : 0;
    return (edge + (uint64_t{1} << level) - 1 - offset) >> level;
}

// The nodes of a tag tree over width x height code-blocks: each level
// halves the one below, rounding up, down to a single node.
uint64_t TagTreeNodes(uint64_t width, uint64_t height)
{
    uint64_t nodes = 0;
    for (;;) {
        const uint64_t level = J2kMultiply(width, height);
        nodes = J2kAdd(nodes, level);
        if (level <= 1)
            return nodes;
        width = (width + 1) / 2;
        height = (height + 1) / 2;
    }
}

// A precinct of width x height code-blocks: their array, each one's
// segments, and the two tag trees over them. An empty precinct gets none.
uint64_t PrecinctBytes(uint64_t width, uint64_t height)
{
    const uint64_t blocks = J2kMultiply(width, height);
    if (blocks == 0)
        return 0;
    const uint64_t tree = J2kAllocation(kTagTreeBytes)
                          + J2kAllocation(J2kMultiply(TagTreeNodes(width, height), kTagTreeNodeBytes));
    return J2kAdd(J2kAdd(J2kAllocation(J2kMultiply(blocks, kCodeBlockBytes)),
                         J2kMultiply(blocks, J2kAllocation(kCodeBlockSegmentBytes))),
                  2 * tree);
}

// Along one axis of a band: how many code-blocks wide each precinct column
// is, as runs of equal widths. The precincts tile the band at 2^exponent
// from `start`; a code-block is 2^codeBlock, which the exponent is not below.
class PrecinctColumns {
public:
    PrecinctColumns(uint64_t bandStart, uint64_t bandEnd, uint64_t start, unsigned exponent, unsigned codeBlock,
                    uint64_t count)
    {
        // Only the columns holding the band's edges, and those next to
        // them, differ from their neighbours: between them the columns lie
        // wholly inside the band or wholly outside, all of one width.
        std::array<uint64_t, 8> marks{};
        size_t used = 0;
        const auto column = [&](uint64_t edge) { return edge > start ? (edge - start) >> exponent : 0; };
        for (uint64_t at : {uint64_t{0}, column(bandStart), column(bandEnd > 0 ? bandEnd - 1 : 0)}) {
            for (uint64_t mark : {at, at + 1}) {
                if (mark < count && used < marks.size())
                    marks[used++] = mark;
            }
        }
        std::sort(marks.begin(), marks.begin() + static_cast<long>(used));
        used = static_cast<size_t>(std::unique(marks.begin(), marks.begin() + static_cast<long>(used)) - marks.begin());
        const auto width = [&](uint64_t i) {
            const uint64_t cellStart = start + (i << exponent);
            const uint64_t from = std::max(cellStart, bandStart);
            const uint64_t to = std::min(cellStart + (uint64_t{1} << exponent), bandEnd);
            const uint64_t first = from >> codeBlock;
            const uint64_t last = CeilShift(to, codeBlock);
            return last > first ? last - first : 0;
        };
        for (size_t m = 0; m < used; ++m) {
            Add(width(marks[m]), 1);
            const uint64_t next = m + 1 < used ? marks[m + 1] : count;
            if (next > marks[m] + 1)
                Add(width(marks[m] + 1), next - marks[m] - 1);
        }
    }

    struct Run {
        uint64_t width = 0;
        uint64_t columns = 0;
    };

    const Run* begin() const { return mRuns.data(); }
    const Run* end() const { return mRuns.data() + mUsed; }
    uint64_t Blocks() const
    {
        uint64_t blocks = 0;
        for (const Run& run : *this)
            blocks = J2kAdd(blocks, J2kMultiply(run.width, run.columns));
        return blocks;
    }

private:
    void Add(uint64_t width, uint64_t columns)
    {
        for (size_t i = 0; i < mUsed; ++i) {
            if (mRuns[i].width == width) {
                mRuns[i].columns += columns;
                return;
            }
        }
        mRuns[mUsed++] = {width, columns};
    }

    std::array<Run, 16> mRuns{};
    size_t mUsed = 0;
};

struct Band {
    J2kArea area;
    uint64_t startX = 0; // where the precincts start, in the band's samples
    uint64_t startY = 0;
    unsigned exponentX = 0; // their size
    unsigned exponentY = 0;
};

uint64_t Positions(uint64_t from, uint64_t to, uint64_t step)
{
    // The iterator starts at the tile's edge, then steps to each multiple of `step` inside it.
    return to > from ? 1 + (to - 1) / step - from / step : 0;
}

// The finest step, on the reference grid, between precinct corners of one
// component's resolutions, as the position orders step; 0 when none fits in
// 32 bits.
J2kSubsampling PrecinctStep(const J2kSubsampling& sub, const J2kComponentStyle& coding)
{
    J2kSubsampling step{0, 0};
    for (unsigned r = 0; r < coding.resolutions; ++r) {
        const unsigned level = coding.resolutions - 1 - r;
        const unsigned px = coding.precincts[r] & 0xFu;
        const unsigned py = coding.precincts[r] >> 4u;
        for (const auto& [shift, size, out] : {std::tuple{px, sub.dx, &step.dx}, std::tuple{py, sub.dy, &step.dy}}) {
            if (shift + level >= 32 || size > (uint64_t{0xFFFFFFFF} >> (shift + level)))
                continue;
            const uint64_t here = size << (shift + level);
            *out = *out == 0 ? here : std::min(*out, here);
        }
    }
    return step;
}

} // namespace

J2kResolutionStructures J2kPrecinctGrid(const J2kArea& component, unsigned resolution,
                                        const J2kComponentStyle& coding)
{
    J2kResolutionStructures out;
    const unsigned level = coding.resolutions - 1 - resolution;
    const J2kArea area = Reduced(component, level);
    const unsigned px = coding.precincts[resolution] & 0xFu;
    const unsigned py = coding.precincts[resolution] >> 4u;
    out.precinctsWide = area.x0 == area.x1 ? 0 : CeilShift(area.x1, px) - (area.x0 >> px);
    out.precinctsHigh = area.y0 == area.y1 ? 0 : CeilShift(area.y1, py) - (area.y0 >> py);
    return out;
}

J2kResolutionStructures J2kSetUpResolution(const J2kArea& component, unsigned resolution,
                                           const J2kComponentStyle& coding)
{
    J2kResolutionStructures out = J2kPrecinctGrid(component, resolution, coding);
    const unsigned level = coding.resolutions - 1 - resolution;
    const J2kArea area = Reduced(component, level);
    const unsigned px = coding.precincts[resolution] & 0xFu;
    const unsigned py = coding.precincts[resolution] >> 4u;
    const uint64_t startX = (area.x0 >> px) << px;
    const uint64_t startY = (area.y0 >> py) << py;
    const uint64_t precincts = out.Precincts();
    if (precincts == 0)
        return out;

    // The lowest resolution is one band; above it, three bands of half the
    // size each, whose precincts are half the resolution's.
    std::array<Band, 3> bands;
    size_t count = 0;
    if (resolution == 0) {
        bands[count++] = {area, startX, startY, px, py};
    } else {
        for (const auto& [highX, highY] : {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
            const J2kArea band{BandEdge(component.x0, level + 1, highX), BandEdge(component.y0, level + 1, highY),
                               BandEdge(component.x1, level + 1, highX), BandEdge(component.y1, level + 1, highY)};
            // The decoder refuses exponents of 0 above the lowest resolution.
            bands[count++] = {band, CeilShift(startX, 1), CeilShift(startY, 1), px > 0 ? px - 1 : 0,
                              py > 0 ? py - 1 : 0};
        }
    }
    const uint64_t arrayBytes = J2kAllocation(J2kMultiply(precincts, kPrecinctBytes));
    for (size_t b = 0; b < count; ++b) {
        const Band& band = bands[b];
        const unsigned blockX = std::min(coding.codeBlockWidth, band.exponentX);
        const unsigned blockY = std::min(coding.codeBlockHeight, band.exponentY);
        const PrecinctColumns columns(band.area.x0, band.area.x1, band.startX, band.exponentX, blockX,
                                      out.precinctsWide);
        const PrecinctColumns rows(band.area.y0, band.area.y1, band.startY, band.exponentY, blockY,
                                   out.precinctsHigh);
        out.codeBlocks = J2kAdd(out.codeBlocks, J2kMultiply(columns.Blocks(), rows.Blocks()));
        uint64_t largest = 0;
        out.bytes = J2kAdd(out.bytes, arrayBytes);
        for (const auto& column : columns) {
            for (const auto& row : rows) {
                const uint64_t each = PrecinctBytes(column.width, row.width);
                out.bytes = J2kAdd(out.bytes, J2kMultiply(each, J2kMultiply(column.columns, row.columns)));
                largest = std::max(largest, each);
            }
        }
        out.precinctArrayBytes = J2kAdd(out.precinctArrayBytes, arrayBytes);
        out.largestPrecinctBytes = J2kAdd(out.largestPrecinctBytes, largest);
    }
    return out;
}

J2kTileWalk J2kWalkTile(const J2kArea& tile, const std::vector<J2kSubsampling>& components, const J2kTileStyle& style,
                        const std::vector<uint64_t>& precincts)
{
    J2kTileWalk walk;
    const uint64_t count = components.size();
    uint64_t mostResolutions = 0;
    uint64_t mostPrecincts = 0;
    uint64_t resolutions = 0;
    for (uint64_t c = 0; c < count; ++c) {
        const unsigned here = style.components[c].resolutions;
        mostResolutions = std::max<uint64_t>(mostResolutions, here);
        resolutions += here;
        for (unsigned r = 0; r < here; ++r)
            mostPrecincts = std::max(mostPrecincts, precincts[c * kJ2kMaxResolutions + r]);
    }
    // Without progression changes the iterator walks everything in the
    // coding style's order; with them, only their ranges.
    std::vector<J2kProgressionChange> ranges = style.changes;
    if (ranges.empty())
        ranges.push_back({0, 0, style.layers, mostResolutions, count, style.progression});
    const auto step = [&](uint64_t c) {
        return PrecinctStep(components[c], style.components[c]);
    };
    J2kSubsampling finest{0, 0};
    for (uint64_t c = 0; c < count; ++c) {
        const J2kSubsampling here = step(c);
        for (const auto& [value, out] : {std::pair{here.dx, &finest.dx}, std::pair{here.dy, &finest.dy}}) {
            if (value != 0)
                *out = *out == 0 ? value : std::min(*out, value);
        }
    }
    for (const J2kProgressionChange& range : ranges) {
        const uint64_t layers = std::min(range.layerEnd, style.layers);
        const uint64_t componentEnd = std::min(range.componentEnd, count);
        const uint64_t firstComponent = std::min(range.firstComponent, componentEnd);
        const uint64_t spanR = range.resolutionEnd > range.firstResolution ? range.resolutionEnd - range.firstResolution
                                                                           : 0;
        const uint64_t spanC = componentEnd - firstComponent;
        uint64_t inRange = 0; // the precincts of the range, and the resolutions each component takes part in
        uint64_t resolutionsInRange = 0;
        for (uint64_t c = firstComponent; c < componentEnd; ++c) {
            const uint64_t end = std::min<uint64_t>(range.resolutionEnd, style.components[c].resolutions);
            for (uint64_t r = range.firstResolution; r < end; ++r)
                inRange = J2kAdd(inRange, precincts[c * kJ2kMaxResolutions + r]);
            resolutionsInRange += end > range.firstResolution ? end - range.firstResolution : 0;
        }
        walk.packets = J2kAdd(walk.packets, J2kMultiply(layers, inRange));
        uint64_t steps = 0;
        switch (range.progression) {
        case J2kProgression::kRpcl:
        case J2kProgression::kPcrl: {
            if (finest.dx == 0 || finest.dy == 0)
                break;
            const uint64_t positions = J2kMultiply(Positions(tile.x0, tile.x1, finest.dx),
                                                   Positions(tile.y0, tile.y1, finest.dy));
            steps = J2kMultiply(positions, range.progression == J2kProgression::kRpcl
                                               ? J2kMultiply(spanR, spanC)
                                               : J2kAdd(spanC, resolutionsInRange));
            break;
        }
        case J2kProgression::kCprl:
            for (uint64_t c = firstComponent; c < componentEnd; ++c) {
                const J2kSubsampling own = step(c);
                if (own.dx == 0 || own.dy == 0)
                    continue;
                const uint64_t end = std::min<uint64_t>(range.resolutionEnd, style.components[c].resolutions);
                const uint64_t positions =
                    J2kMultiply(Positions(tile.x0, tile.x1, own.dx), Positions(tile.y0, tile.y1, own.dy));
                steps = J2kAdd(steps, J2kMultiply(positions, 1 + (end > range.firstResolution
                                                                      ? end - range.firstResolution
                                                                      : 0)));
            }
            break;
        default:
            // The layer orders: a turn for each layer, resolution and component.
            steps = J2kMultiply(layers, J2kMultiply(spanR, spanC));
            break;
        }
        walk.steps = J2kAdd(walk.steps, steps);
    }
    const uint64_t table = J2kMultiply(J2kMultiply(style.layers + 1, mostResolutions),
                                       J2kMultiply(J2kMultiply(count, mostPrecincts), kTableEntryBytes));
    const uint64_t iterators = ranges.size();
    const uint64_t perIterator =
        J2kAdd(J2kAllocation(J2kMultiply(count, kIteratorComponentBytes)),
               J2kMultiply(count, J2kAllocation(0)) + J2kMultiply(resolutions, kIteratorResolutionBytes));
    // The table, the iterators, and the scratch their set-up takes: four
    // words for each resolution a component may have, and a pointer each.
    walk.iteratorBytes = J2kAdd(J2kAdd(J2kAllocation(table), J2kAllocation(J2kMultiply(iterators, kIteratorBytes))),
                                J2kAdd(J2kMultiply(iterators, perIterator),
                                       J2kAllocation(J2kMultiply(count, 16 * kJ2kMaxResolutions))
                                           + J2kAllocation(J2kMultiply(count, 8))));
    return walk;
}

} // namespace Platform
