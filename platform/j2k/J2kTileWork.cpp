#include "platform/j2k/J2kTileWork.h"

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <utility>

namespace Platform {
namespace {

uint64_t CeilShift(uint64_t value, unsigned shift)
{
    return (value + (uint64_t{1} << shift) - 1) >> shift;
}

J2kArea Reduced(const J2kArea& area, unsigned level)
{
    return {CeilShift(area.x0, level), CeilShift(area.y0, level), CeilShift(area.x1, level), CeilShift(area.y1, level)};
}

// The cells of a grid of 2^xShift x 2^yShift, anchored at 0, that an area touches.
uint64_t Cells(const J2kArea& area, unsigned xShift, unsigned yShift)
{
    if (area.x1 <= area.x0 || area.y1 <= area.y0)
        return 0;
    return (CeilShift(area.x1, xShift) - (area.x0 >> xShift)) * (CeilShift(area.y1, yShift) - (area.y0 >> yShift));
}

// An edge of a band of decomposition level `level` (1 or more), moved back
// half a cell first along an axis where the band is high-pass.
uint64_t BandEdge(uint64_t edge, unsigned level, bool highPass)
{
    const uint64_t offset = highPass ? uint64_t{1} << (level - 1) : 0;
    return (edge + (uint64_t{1} << level) - 1 - offset) >> level;
}

// The code-blocks of one resolution: the code-block size is capped by the
// precincts', which at resolutions above the lowest fall half in each band.
uint64_t CodeBlocks(const J2kArea& component, unsigned resolution, const J2kComponentStyle& coding)
{
    const unsigned level = coding.resolutions - 1 - resolution;
    const unsigned px = coding.precincts[resolution] & 0xFu;
    const unsigned py = coding.precincts[resolution] >> 4u;
    if (resolution == 0)
        return Cells(Reduced(component, level), std::min(coding.codeBlockWidth, px),
                     std::min(coding.codeBlockHeight, py));
    const unsigned xShift = std::min(coding.codeBlockWidth, px > 0 ? px - 1 : 0);
    const unsigned yShift = std::min(coding.codeBlockHeight, py > 0 ? py - 1 : 0);
    uint64_t blocks = 0;
    for (const auto& [highX, highY] : {std::pair{true, false}, std::pair{false, true}, std::pair{true, true}}) {
        const J2kArea band{BandEdge(component.x0, level + 1, highX), BandEdge(component.y0, level + 1, highY),
                           BandEdge(component.x1, level + 1, highX), BandEdge(component.y1, level + 1, highY)};
        blocks += Cells(band, xShift, yShift);
    }
    return blocks;
}

} // namespace

void AddJ2kTileWork(const J2kArea& tile, const std::vector<J2kSubsampling>& components, const J2kTileStyle& style,
                    const J2kWork& limits, J2kWork& work)
{
    const size_t count = components.size();
    const uint64_t layers = std::max<uint64_t>(style.layers, 1);
    // For the progression changes: the precincts of each component's
    // resolutions below r, at [c * kStride + r].
    constexpr size_t kStride = kJ2kMaxResolutions + 1;
    std::vector<uint64_t> below(style.changes.empty() ? 0 : count * kStride, 0);
    for (size_t c = 0; c < count; ++c) {
        const J2kComponentStyle& coding = style.components[c];
        const J2kArea area = J2kComponentArea(tile, components[c]);
        uint64_t precincts = 0;
        for (unsigned r = 0; r < coding.resolutions; ++r) {
            const uint64_t here = Cells(Reduced(area, coding.resolutions - 1 - r), coding.precincts[r] & 0xFu,
                                        coding.precincts[r] >> 4u);
            precincts += here;
            if (!below.empty())
                below[c * kStride + r + 1] = precincts;
            work.codeBlocks += CodeBlocks(area, r, coding);
        }
        if (style.changes.empty())
            work.packets += layers * precincts;
        if (work.packets > limits.packets || work.codeBlocks > limits.codeBlocks)
            return;
    }
    for (const J2kProgressionChange& change : style.changes) {
        const uint64_t changeLayers = std::min(change.layerEnd, layers);
        const uint64_t componentEnd = std::min<uint64_t>(change.componentEnd, count);
        for (uint64_t c = change.firstComponent; changeLayers > 0 && c < componentEnd; ++c) {
            const uint64_t end = std::min<uint64_t>(change.resolutionEnd, style.components[c].resolutions);
            if (change.firstResolution >= end)
                continue;
            work.packets += changeLayers * (below[c * kStride + end] - below[c * kStride + change.firstResolution]);
            if (work.packets > limits.packets)
                return;
        }
    }
}

} // namespace Platform
