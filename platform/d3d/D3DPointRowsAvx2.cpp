#include "platform/d3d/D3DPointRowsAvx2.h"

#include "platform/d3d/D3DBlendLanes.h"

#include <algorithm>
#include <cmath>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace Platform::D3DDetail {

#if defined(__x86_64__)
bool HasAvx2()
{
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

namespace {

// The texel indices floor((start + k step) * size) of four lanes; `fails`
// gains the lanes whose product lies outside [0, limit) or within the margin
// (low, or 1 - high) of a texel's edge, or is not a number.
__attribute__((target("avx2"))) inline __m128i DirectIndexLanes(__m256d start, __m256d step, __m256d k, __m256d size,
                                                               __m256d low, __m256d high, __m128i limit,
                                                               __m128i& fails)
{
    const __m256d product = _mm256_mul_pd(_mm256_add_pd(start, _mm256_mul_pd(k, step)), size);
    const __m128i whole = _mm256_cvttpd_epi32(product);
    // Below 0 the part is negative, far beyond 32 bits it is huge: both fail.
    const __m256d part = _mm256_sub_pd(product, _mm256_cvtepi32_pd(whole));
    const __m256d clear = _mm256_and_pd(_mm256_cmp_pd(part, low, _CMP_GE_OQ), _mm256_cmp_pd(part, high, _CMP_LE_OQ));
    // The four 64-bit lane masks as 32-bit ones.
    const __m128 halves = _mm_shuffle_ps(_mm_castpd_ps(_mm256_castpd256_pd128(clear)),
                                         _mm_castpd_ps(_mm256_extractf128_pd(clear, 1)), 0x88);
    const __m128i outside = _mm_cmpgt_epi32(whole, _mm_sub_epi32(limit, _mm_set1_epi32(1)));
    fails = _mm_or_si128(fails, _mm_or_si128(_mm_andnot_si128(_mm_castps_si128(halves), _mm_set1_epi32(-1)), outside));
    return whole;
}

// The margin, in texels, within which a directly summed coordinate's
// product may round to the other side of a texel's edge than the chain's
// (the general loop's) over `steps` pixels: each of the chain's sums and the
// direct sum round by half a unit in the last place of at most the reach;
// 2^-48 leaves room for the products and for this bound's own rounding.
inline double DirectMargin(double start, double step, double steps, double size)
{
    return 0x1p-48 * (steps + 4.0) * (size * (std::fabs(start) + steps * std::fabs(step)) + 1.0);
}

} // namespace

__attribute__((target("avx2"))) void GatherPointAvx2(const TexelSource& texels, const double* us, const double* vs,
                                                     int64_t count, uint32_t white, uint32_t* colours)
{
    const double width = double(texels.width);
    const double height = double(texels.height);
    const auto* words = reinterpret_cast<const int*>(texels.pixels);
    const auto rowWords = static_cast<int32_t>(texels.pitch / 4);
    const __m256d widths = _mm256_set1_pd(width);
    const __m256d heights = _mm256_set1_pd(height);
    const __m128i rows = _mm_set1_epi32(rowWords);
    const __m128i whites = _mm_set1_epi32(static_cast<int>(white));
    int64_t j = 0;
    for (; j + 4 <= count; j += 4) {
        const __m128i x = _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_loadu_pd(us + j), widths));
        const __m128i y = _mm256_cvttpd_epi32(_mm256_mul_pd(_mm256_loadu_pd(vs + j), heights));
        const __m128i texel = _mm_i32gather_epi32(words, _mm_add_epi32(_mm_mullo_epi32(y, rows), x), 4);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(colours + j), _mm_or_si128(texel, whites));
    }
    for (; j < count; ++j) {
        const auto x = static_cast<int32_t>(us[j] * width);
        const auto y = static_cast<int32_t>(vs[j] * height);
        colours[j] = static_cast<uint32_t>(words[int64_t{y} * rowWords + x]) | white;
    }
}

__attribute__((target("avx2"))) int64_t DirectPointAvx2(const TexelSource& texels, double u, double v, double du,
                                                        double dv, int64_t first, int64_t count, uint32_t white,
                                                        uint32_t* colours)
{
    const double width = double(texels.width);
    const double height = double(texels.height);
    const double steps = double(first + count);
    const double marginU = DirectMargin(u, du, steps, width);
    const double marginV = DirectMargin(v, dv, steps, height);
    if (!(marginU < 0.25) || !(marginV < 0.25))
        return 0;
    const auto* words = reinterpret_cast<const uint32_t*>(texels.pixels);
    const __m256d startU = _mm256_set1_pd(u);
    const __m256d startV = _mm256_set1_pd(v);
    const __m256d stepU = _mm256_set1_pd(du);
    const __m256d stepV = _mm256_set1_pd(dv);
    const __m256d widths = _mm256_set1_pd(width);
    const __m256d heights = _mm256_set1_pd(height);
    const __m256d lowU = _mm256_set1_pd(marginU);
    const __m256d highU = _mm256_set1_pd(1.0 - marginU);
    const __m256d lowV = _mm256_set1_pd(marginV);
    const __m256d highV = _mm256_set1_pd(1.0 - marginV);
    const __m128i columns = _mm_set1_epi32(static_cast<int32_t>(texels.width));
    const __m128i rows = _mm_set1_epi32(static_cast<int32_t>(texels.height));
    const __m128i rowWords = _mm_set1_epi32(static_cast<int32_t>(texels.pitch / 4));
    const __m128i lanes = _mm_setr_epi32(0, 1, 2, 3);
    __m256d k = _mm256_add_pd(_mm256_set1_pd(double(first)), _mm256_setr_pd(0.0, 1.0, 2.0, 3.0));
    int64_t j = 0;
    for (; j < count; j += 4) {
        __m128i fails = _mm_setzero_si128();
        const __m128i x = DirectIndexLanes(startU, stepU, k, widths, lowU, highU, columns, fails);
        const __m128i y = DirectIndexLanes(startV, stepV, k, heights, lowV, highV, rows, fails);
        k = _mm256_add_pd(k, _mm256_set1_pd(4.0));
        const __m128i active = _mm_cmpgt_epi32(_mm_set1_epi32(static_cast<int32_t>(count - j)), lanes);
        if (_mm_movemask_epi8(_mm_and_si128(fails, active)) != 0)
            break;
        // Four plain loads: a gather of four words costs more on some processors.
        alignas(16) int32_t at[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(at),
                        _mm_and_si128(_mm_add_epi32(_mm_mullo_epi32(y, rowWords), x), active));
        for (int lane = 0; lane < 4; ++lane)
            colours[j + lane] = words[at[lane]] | white;
    }
    return std::min(j, count);
}

namespace {

// The chains' constants in lanes.
struct ChainLanes {
    const uint32_t* words;
    __m256d widths;
    __m256d heights;
    __m256d stepU;
    __m256d stepV;
    __m128i rowWords;
    __m128i lastWord;
};

__attribute__((target("avx2"))) inline ChainLanes LanesOf(const D3DPointChainTerms& terms)
{
    return {terms.words,
            _mm256_set1_pd(terms.width),
            _mm256_set1_pd(terms.height),
            _mm256_set1_pd(terms.du),
            _mm256_set1_pd(terms.dv),
            _mm_set1_epi32(terms.rowWords),
            _mm_set1_epi32(terms.lastWord)};
}

// Column i of the four lanes: the texels at the chains' products, each
// offset held to the texture's last word.
template <int32_t kWidth>
__attribute__((target("avx2"))) inline void ChainColumn(const ChainLanes& lanes, __m256d chainU, __m256d chainV,
                                                      uint32_t (*colours)[kWidth], int32_t i)
{
    const __m128i offsets = _mm_min_epu32(
        _mm_add_epi32(_mm_mullo_epi32(_mm256_cvttpd_epi32(_mm256_mul_pd(chainV, lanes.heights)), lanes.rowWords),
                      _mm256_cvttpd_epi32(_mm256_mul_pd(chainU, lanes.widths))),
        lanes.lastWord);
    // Two 64-bit moves out cost less than four 32-bit extractions.
    const auto low = static_cast<uint64_t>(_mm_cvtsi128_si64(offsets));
    const auto high = static_cast<uint64_t>(_mm_extract_epi64(offsets, 1));
    colours[0][i] = lanes.words[uint32_t(low)];
    colours[1][i] = lanes.words[low >> 32];
    colours[2][i] = lanes.words[uint32_t(high)];
    colours[3][i] = lanes.words[high >> 32];
}

// The lanes whose rows of `counts` pixels from (u, v) keep 0 <= product <
// size at both ends, and so, the chain moving one way, at every pixel
// between; not a number fails.
__attribute__((target("avx2"))) inline int InsideRows(const D3DPointChainTerms& terms, __m256d u, __m256d v,
                                                     __m128i counts)
{
    const __m256d zero = _mm256_setzero_pd();
    const __m256d lastIndex = _mm256_cvtepi32_pd(_mm_sub_epi32(counts, _mm_set1_epi32(1)));
    const __m256d sign = _mm256_set1_pd(-0.0);
    const auto inside = [&](__m256d start, double step, double size, double stepReach)
                            __attribute__((target("avx2"))) {
        const __m256d sizes = _mm256_set1_pd(size);
        const __m256d first = _mm256_mul_pd(start, sizes);
        // The last product summed directly. The chain's lies nearer than
        // 2^-53 (n + 3) (|start| + n |step|) size, each of its n sums
        // rounding by half a unit in the last place of at most that reach,
        // and n <= 64 here: a direct product further inside than this
        // margin (over twice that) leaves the chain's inside too. The 2^-1000
        // covers sums too small for relative bounds.
        const __m256d last =
            _mm256_mul_pd(_mm256_add_pd(start, _mm256_mul_pd(lastIndex, _mm256_set1_pd(step))), sizes);
        const __m256d reach = _mm256_add_pd(_mm256_andnot_pd(sign, first), _mm256_set1_pd(stepReach));
        const __m256d margin = _mm256_add_pd(_mm256_mul_pd(reach, _mm256_set1_pd(0x1p-45)), _mm256_set1_pd(0x1p-1000));
        return _mm256_and_pd(
            _mm256_and_pd(_mm256_cmp_pd(first, zero, _CMP_GE_OQ), _mm256_cmp_pd(first, sizes, _CMP_LT_OQ)),
            _mm256_and_pd(_mm256_cmp_pd(last, margin, _CMP_GE_OQ),
                          _mm256_cmp_pd(last, _mm256_sub_pd(sizes, margin), _CMP_LT_OQ)));
    };
    return _mm256_movemask_pd(_mm256_and_pd(inside(u, terms.du, terms.width, terms.reachU),
                                            inside(v, terms.dv, terms.height, terms.reachV)));
}

__attribute__((target("avx2"))) inline int ChainRows(const D3DPointChainTerms& terms, const double* u,
                                                    const double* v, const int32_t* counts, int32_t longest,
                                                    uint32_t (*colours)[kPointRowPixels])
{
    const ChainLanes lanes = LanesOf(terms);
    const __m128i rows = _mm_loadu_si128(reinterpret_cast<const __m128i*>(counts));
    __m256d chainU = _mm256_loadu_pd(u);
    __m256d chainV = _mm256_loadu_pd(v);
    const int good = InsideRows(terms, chainU, chainV, rows);
    // Two columns a turn; a column past the longest row reads texels inside and is dropped.
    for (int32_t i = 0; i < longest; i += 2) {
        ChainColumn<kPointRowPixels>(lanes, chainU, chainV, colours, i);
        chainU = _mm256_add_pd(chainU, lanes.stepU);
        chainV = _mm256_add_pd(chainV, lanes.stepV);
        ChainColumn<kPointRowPixels>(lanes, chainU, chainV, colours, i + 1);
        chainU = _mm256_add_pd(chainU, lanes.stepU);
        chainV = _mm256_add_pd(chainV, lanes.stepV);
    }
    return good;
}

} // namespace

__attribute__((target("avx2"))) int ChainedRowsAvx2(const D3DPointChainTerms& terms, const double* u, const double* v,
                                                    const int32_t* counts, int32_t longest,
                                                    uint32_t (*colours)[kPointRowPixels])
{
    return ChainRows(terms, u, v, counts, longest, colours);
}

__attribute__((target("avx2"))) int ChainedOverRowsAvx2(const D3DPointChainTerms& terms, const double* u,
                                                        const double* v, const int32_t* counts, int32_t longest,
                                                        uint32_t white, uint8_t* const* pixels,
                                                        uint32_t (*colours)[kPointRowPixels])
{
    const int good = ChainRows(terms, u, v, counts, longest, colours);
    OverConstantsAvx2 constants = OverConstantsAvx2::Make();
    constants.Hold();
    for (int r = 0; r < 4; ++r)
        if ((good & (1 << r)) != 0)
            OverRunAvx2<false>(reinterpret_cast<const uint8_t*>(colours[r]), white, pixels[r], counts[r], constants);
    return good;
}

bool HasAvx512()
{
    static const bool has = HasAvx2() && __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl");
    return has;
}

__attribute__((target("avx2,avx512f,avx512vl"))) int ChainedOverPairsAvx512(const D3DPointChainTerms& terms,
                                                                           const double* u, const double* v,
                                                                           const int32_t* counts, uint32_t white,
                                                                           uint8_t* const* pixels,
                                                                           uint32_t (*colours)[kPairedPixels])
{
    const ChainLanes lanes = LanesOf(terms);
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(counts));
    const __m128i second = _mm_loadu_si128(reinterpret_cast<const __m128i*>(counts + 4));
    const __m256d secondU = _mm256_loadu_pd(u + 4);
    const __m256d secondV = _mm256_loadu_pd(v + 4);
    // A lane without a first row starts on its second.
    const __mmask8 empty = _mm_cmpeq_epi32_mask(first, _mm_setzero_si128());
    __m256d chainU = _mm256_mask_mov_pd(_mm256_loadu_pd(u), empty, secondU);
    __m256d chainV = _mm256_mask_mov_pd(_mm256_loadu_pd(v), empty, secondV);
    const int good = InsideRows(terms, _mm256_loadu_pd(u), _mm256_loadu_pd(v), first) |
                     (InsideRows(terms, secondU, secondV, second) << 4);
    alignas(16) int32_t totals[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(totals), _mm_add_epi32(first, second));
    const int32_t longest = std::max(std::max(totals[0], totals[1]), std::max(totals[2], totals[3]));
    // Each lane's chain steps on with the general loop's additions, except
    // at the column where its first row ends: there it takes its second
    // row's start, exactly as that row's own chain begins.
    __m128i next = _mm_set1_epi32(1);
    const __m128i one = _mm_set1_epi32(1);
    const auto step = [&]() __attribute__((target("avx2,avx512f,avx512vl"))) {
        const __mmask8 going = _mm_cmpneq_epi32_mask(next, first);
        next = _mm_add_epi32(next, one);
        chainU = _mm256_mask_add_pd(secondU, going, chainU, lanes.stepU);
        chainV = _mm256_mask_add_pd(secondV, going, chainV, lanes.stepV);
    };
    // Two columns a turn; a column past the longest pair reads texels inside and is dropped.
    for (int32_t i = 0; i < longest; i += 2) {
        ChainColumn<kPairedPixels>(lanes, chainU, chainV, colours, i);
        step();
        ChainColumn<kPairedPixels>(lanes, chainU, chainV, colours, i + 1);
        step();
    }
    OverConstantsAvx2 constants = OverConstantsAvx2::Make();
    constants.Hold();
    for (int r = 0; r < 8; ++r)
        if ((good & (1 << r)) != 0) {
            const uint32_t* row = colours[r % 4] + (r < 4 ? 0 : counts[r % 4]);
            OverRunAvx2<false>(reinterpret_cast<const uint8_t*>(row), white, pixels[r], counts[r], constants);
        }
    return good;
}
#else
bool HasAvx2() { return false; }
bool HasAvx512() { return false; }
#endif

} // namespace Platform::D3DDetail
