#include "platform/j2k/J2kTileWork.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

using namespace Platform;

J2kTileStyle Style(unsigned levels, unsigned codeBlock, unsigned char precincts, uint64_t layers,
                   J2kProgression progression = J2kProgression::kLrcp)
{
    J2kComponentStyle component;
    component.resolutions = levels + 1;
    component.codeBlockWidth = component.codeBlockHeight = codeBlock;
    std::fill_n(component.precincts, kJ2kMaxResolutions, precincts);
    J2kTileStyle tile;
    tile.layers = layers;
    tile.progression = progression;
    tile.components = {component};
    return tile;
}

// The precincts of each resolution, as the iterator takes them.
std::vector<uint64_t> Precincts(const J2kArea& tile, const J2kSubsampling& step, const J2kTileStyle& style)
{
    std::vector<uint64_t> precincts(kJ2kMaxResolutions);
    const J2kComponentStyle& coding = style.components[0];
    for (unsigned r = 0; r < coding.resolutions; ++r)
        precincts[r] = J2kPrecinctGrid(J2kComponentArea(tile, step), r, coding).Precincts();
    return precincts;
}

// Worked by hand from the sizes of resolutions, bands and code-blocks in
// terms of the tile's edges: each resolution a level down halves the edges
// (rounding up), a high-pass band's edges are first moved back half a cell.
TEST(J2kTileWork, CountsThePacketsTheDecoderWalksAndTheCodeBlocksItSetsUp)
{
    J2kTileStyle changes = Style(5, 6, 0x55, 2);
    // Resolutions 0 to 2 in one layer, then 2 and up in both (5 layers asked, 2 declared).
    changes.changes = {{0, 0, 1, 3, 1}, {2, 0, 5, 33, 1}};
    struct Case {
        const char* what;
        J2kArea tile;
        J2kSubsampling subsampling;
        J2kTileStyle style;
        uint64_t packets;
        uint64_t codeBlocks;
    };
    const Case cases[] = {
        // A packet a resolution; code-blocks 4 + 3 x (4 + 16 + 64 + 256 + 1024).
        {"4096 x 4096, 5 levels, 64 x 64 code-blocks", {0, 0, 4096, 4096}, {1, 1}, Style(5, 6, 0xFF, 1), 6, 4096},
        // Precincts 16 + 64 + 256 + 1024 + 4096 + 16384 = 21840 a layer; code-blocks
        // 32 x 32 in the lowest resolution (16), 16 x 16 in each band above.
        {"the same in 32 x 32 precincts and 2 layers", {0, 0, 4096, 4096}, {1, 1}, Style(5, 6, 0x55, 2), 43680,
         16 + 3 * (64 + 256 + 1024 + 4096 + 16384)},
        // 1 x (16 + 64 + 256) + 2 x (256 + 1024 + 4096 + 16384)
        {"the same walked through two progression changes", {0, 0, 4096, 4096}, {1, 1}, changes, 43856,
         16 + 3 * (64 + 256 + 1024 + 4096 + 16384)},
        {"a component subsampled by 2", {0, 0, 4096, 4096}, {2, 2}, Style(5, 6, 0xFF, 1), 6, 1024},
        // One row at x 100 to 165, one level, 4 x 4 code-blocks: low x 50 to 83
        // (9 code-blocks), high x 50 to 82 (9); one row has no high rows.
        {"a row of a tile starting at an even edge", {100, 0, 165, 1}, {1, 1}, Style(1, 2, 0xFF, 1), 2, 18},
        // At y 3 to 4 the one row is high: the lowest resolution is empty and
        // has no packet; high rows 1 to 2 under low x 51 to 83 (9 code-blocks)
        // and high x 50 to 82 (9). The band of high columns and low rows is
        // empty, at row 2, inside the code-block of rows 0 to 4: the decoder
        // sets up that one row of code-blocks all the same (9).
        {"a row of a tile starting at odd edges", {101, 3, 165, 4}, {1, 1}, Style(1, 2, 0xFF, 1), 1, 27},
    };
    for (const Case& c : cases) {
        const J2kArea component = J2kComponentArea(c.tile, c.subsampling);
        uint64_t codeBlocks = 0;
        for (unsigned r = 0; r < c.style.components[0].resolutions; ++r)
            codeBlocks += J2kSetUpResolution(component, r, c.style.components[0]).codeBlocks;
        const J2kTileWalk walk =
            J2kWalkTile(c.tile, {c.subsampling}, c.style, Precincts(c.tile, c.subsampling, c.style));
        EXPECT_EQ(walk.packets, c.packets) << c.what;
        EXPECT_EQ(codeBlocks, c.codeBlocks) << c.what;
    }
}

// A block of the C library takes 16 bytes beside its own. A precinct of
// w x h code-blocks is their array of 80 bytes each, ten segments of 24
// bytes for each code-block, and two tag trees of 32 bytes and 24 a node.
TEST(J2kTileWork, CountsTheBytesOfPrecinctsCodeBlocksAndTagTrees)
{
    struct Case {
        const char* what;
        J2kArea component;
        unsigned resolution;
        J2kTileStyle style;
        uint64_t bytes;
    };
    const uint64_t array = 56 + 16;
    const uint64_t blocks4 = (4 * 80 + 16) + 4 * (240 + 16);
    // Trees over 2 x 2 code-blocks: 4 leaves and a root.
    const uint64_t trees2x2 = 2 * ((32 + 16) + (5 * 24 + 16));
    const Case cases[] = {
        // One band of 8 x 8 in one precinct of 2 x 2 code-blocks.
        {"the lowest resolution", {0, 0, 8, 8}, 0, Style(0, 2, 0xFF, 1), array + blocks4 + trees2x2},
        // Three bands of 8 x 8 (the resolution is 16 x 16), each its own
        // array of one precinct.
        {"a resolution of three bands", {0, 0, 16, 16}, 1, Style(1, 2, 0xFF, 1), 3 * (array + blocks4 + trees2x2)},
        // The same in 8 x 8 precincts: 2 x 2 of them, each of 4 x 4 samples in
        // each band, one code-block: trees of one node.
        {"the same in four precincts", {0, 0, 16, 16}, 1, Style(1, 2, 0x33, 1),
         3 * ((4 * 56 + 16) + 4 * ((80 + 16) + (240 + 16) + 2 * ((32 + 16) + (24 + 16))))},
        {"an empty resolution", {5, 5, 5, 9}, 0, Style(0, 2, 0xFF, 1), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(J2kSetUpResolution(c.component, c.resolution, c.style.components[0]).bytes, c.bytes) << c.what;
}

// The position orders step over the tile at the finest precinct step of any
// component and resolution, and turn through the components (and
// resolutions) at every step, packets or none.
TEST(J2kTileWork, CountsTheIteratorsStepsInEachOrder)
{
    struct Case {
        const char* what;
        J2kArea tile;
        J2kProgression progression;
        uint64_t steps;
    };
    // One resolution in precincts of 2 x 2: a step of 2, so 4 x 4 positions
    // on an 8 x 8 tile, one of them at its edge when it starts off the grid.
    const Case cases[] = {
        {"layer order", {0, 0, 8, 8}, J2kProgression::kLrcp, 1},
        {"resolution and layer order", {0, 0, 8, 8}, J2kProgression::kRlcp, 1},
        {"resolution and position order", {0, 0, 8, 8}, J2kProgression::kRpcl, 16},
        {"position order, a turn for the component and one for its resolution", {0, 0, 8, 8},
         J2kProgression::kPcrl, 32},
        {"component order", {0, 0, 8, 8}, J2kProgression::kCprl, 32},
        {"a tile starting off the grid", {1, 1, 8, 8}, J2kProgression::kRpcl, 16},
        {"a tile of odd size", {0, 0, 9, 9}, J2kProgression::kRpcl, 25},
    };
    for (const Case& c : cases) {
        const J2kTileStyle style = Style(0, 2, 0x11, 3, c.progression);
        const J2kTileWalk walk = J2kWalkTile(c.tile, {{1, 1}}, style, Precincts(c.tile, {1, 1}, style));
        const uint64_t precincts = Precincts(c.tile, {1, 1}, style)[0];
        EXPECT_EQ(walk.steps, c.progression <= J2kProgression::kRlcp ? 3 * c.steps : c.steps) << c.what;
        EXPECT_EQ(walk.packets, 3 * precincts) << c.what;
    }
}

// The table of packets read has an entry for every layer and one more, the
// most resolutions and precincts of any component, and every component.
TEST(J2kTileWork, CountsThePacketTableAtItsLargest)
{
    J2kTileStyle style = Style(2, 6, 0x55, 7);
    J2kComponentStyle small = style.components[0];
    small.resolutions = 1;
    style.components.push_back(small);
    const J2kArea tile{0, 0, 256, 256};
    std::vector<uint64_t> precincts(2 * kJ2kMaxResolutions);
    for (size_t c = 0; c < 2; ++c)
        for (unsigned r = 0; r < style.components[c].resolutions; ++r)
            precincts[c * kJ2kMaxResolutions + r] = J2kPrecinctGrid(tile, r, style.components[c]).Precincts();
    // The full resolution of the first component: 8 x 8 precincts of 32.
    ASSERT_EQ(precincts[2], 64u);
    const uint64_t table = 8 * 3 * 2 * 64 * 2;
    const uint64_t walk = J2kWalkTile(tile, {{1, 1}, {1, 1}}, style, precincts).iteratorBytes;
    EXPECT_GE(walk, table);
    EXPECT_LT(walk, table + 4096) << "the iterators and their scratch are a few hundred bytes";
}

} // namespace
