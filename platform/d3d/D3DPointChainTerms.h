// What the point rows of one triangle share: the texture's numbers and the
// coordinate steps as the AVX2 chains take them. Worked out once per
// triangle, they spare every group of four rows the conversions and products
// that would otherwise open it.
#pragma once

#include "platform/d3d/D3DTexelSource.h"

#include <cmath>
#include <cstdint>

namespace Platform::D3DDetail {

struct D3DPointChainTerms {
    const uint32_t* words = nullptr; // texel (x, y) is words[y rowWords + x]
    double width = 0.0;
    double height = 0.0;
    double du = 0.0;
    double dv = 0.0;
    // How far `pixels` steps move a product at most: pixels |du| width, pixels |dv| height.
    double reachU = 0.0;
    double reachV = 0.0;
    int32_t rowWords = 0;
    int32_t lastWord = 0; // the texture's last word: an offset past it is a lane that fails

    // For textures of 32-bit words whose every offset fits 31 bits, as the point rows take them.
    D3DPointChainTerms(const TexelSource& texels, double stepU, double stepV, int32_t pixels)
        : words(reinterpret_cast<const uint32_t*>(texels.pixels)), width(double(texels.width)),
          height(double(texels.height)), du(stepU), dv(stepV), reachU(double(pixels) * std::fabs(stepU * width)),
          reachV(double(pixels) * std::fabs(stepV * height)), rowWords(static_cast<int32_t>(texels.pitch / 4)),
          lastWord(static_cast<int32_t>((int64_t(texels.height) - 1) * (texels.pitch / 4) + int64_t(texels.width) -
                                        1))
    {
    }
};

} // namespace Platform::D3DDetail
