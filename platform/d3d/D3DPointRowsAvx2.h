// Point-sampled texels of 32-bit textures several pixels at a time with
// AVX2: gathered at written-out coordinates, summed directly where that keeps
// the general loop's texels, or four spans' chains of sums side by side,
// those last ones blended over a 32-bit target in the same call (with
// AVX-512, two spans a lane). Compiled for AVX2 or AVX-512 per function;
// D3DSpanKernel calls them where HasAvx2 and HasAvx512 say.
#pragma once

#include "platform/d3d/D3DPointChainTerms.h"
#include "platform/d3d/D3DTexelSource.h"

#include <cstdint>

namespace Platform::D3DDetail {

// Whether the processor runs AVX2, asked once.
bool HasAvx2();

// Whether it also runs AVX-512 F and VL, asked once.
bool HasAvx512();

// Pixels a row of PointRows holds at most; longer spans go alone.
constexpr int32_t kPointRowPixels = 64;

// Pixels a lane of ChainedOverPairsAvx512 holds at most: two rows.
constexpr int32_t kPairedPixels = 2 * kPointRowPixels;

#if defined(__x86_64__)
// Point texels of 32-bit words at the coordinates (us[j], vs[j]), all known
// to lie inside a texture of at most 2^31 words, four at a time: each product
// is then not negative and below the size, so its truncation is its floor.
// Each colour is the texel | `white`.
__attribute__((target("avx2"))) void GatherPointAvx2(const TexelSource& texels, const double* us, const double* vs,
                                                     int64_t count, uint32_t white, uint32_t* colours);

// The colours (texel | `white`) of pixels first .. first + count - 1 of a
// span of point texels (textures of 32-bit words) whose chain of sums starts
// at (u, v), each coordinate taken directly as u + k du, four at a time.
// Wherever the product lies further than DirectMargin from a texel's edge,
// that texel is the chain's. Stops before the first four pixels where one
// comes nearer an edge, lies outside the texture, or is not a number, and
// returns how many colours it wrote: the chain goes on from there.
__attribute__((target("avx2"))) int64_t DirectPointAvx2(const TexelSource& texels, double u, double v, double du,
                                                        double dv, int64_t first, int64_t count, uint32_t white,
                                                        uint32_t* colours);

// Point texels (textures of 32-bit words) of four spans side by side, one
// lane each: every lane steps its own chain of sums with the very additions
// of the general loop, so a lane's coordinates are the general loop's bits.
// colours[r] gets row r's texels; reads are kept inside the texture
// whatever the coordinates. Returns the lanes whose first product and last
// one (bounded through a direct sum) lie inside the texture, and so, the
// chain moving one way, every product between: only those rows' colours are
// the texels.
__attribute__((target("avx2"))) int ChainedRowsAvx2(const D3DPointChainTerms& terms, const double* u, const double* v,
                                                    const int32_t* counts, int32_t longest,
                                                    uint32_t (*colours)[kPointRowPixels]);

// ChainedRowsAvx2, then each row it finds inside, its texels | `white`,
// blended SRCALPHA/INVSRCALPHA over its pixels of a 32-bit target, in one
// go; returns those rows. The others' pixels are left as they were.
__attribute__((target("avx2"))) int ChainedOverRowsAvx2(const D3DPointChainTerms& terms, const double* u,
                                                        const double* v, const int32_t* counts, int32_t longest,
                                                        uint32_t white, uint8_t* const* pixels,
                                                        uint32_t (*colours)[kPointRowPixels]);

// ChainedOverRowsAvx2 for eight rows in four lanes, where HasAvx512 says:
// lane r takes row r, then row r + 4 from the column where row r ends, so
// that a short row and a long one fill a lane together instead of each lane
// running to the longest row. Rows 4 to 7 may be empty (count 0), and a lane
// whose first row is empty takes its second at once. colours[r] gets row
// r's texels and then row r + 4's. Returns the rows (bit r for row r) found
// inside and so blended.
__attribute__((target("avx2,avx512f,avx512vl"))) int ChainedOverPairsAvx512(const D3DPointChainTerms& terms,
                                                                           const double* u, const double* v,
                                                                           const int32_t* counts, uint32_t white,
                                                                           uint8_t* const* pixels,
                                                                           uint32_t (*colours)[kPairedPixels]);
#endif

} // namespace Platform::D3DDetail
