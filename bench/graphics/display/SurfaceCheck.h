// The check a drawing row into a surface makes once, after its timed loop:
// the surface put back to the words it held before the loop, the row's
// drawing done once more, and the result compared word for word with the
// slow model of the surface tests, so that a path that returns early or
// draws other pixels cannot pass for a fast one.
#pragma once

#include "bench/graphics/display/SurfaceBench.h"
#include "graphics/display/DDImage.h"
#include "graphics/display/DrawnSurfaceReference.h"
#include "graphics/display/SurfaceReference.h"
#include "graphics/image/ClipStretchRects.h"
#include "platform/ddraw/DDrawConstants.h"

#include <cstdint>
#include <vector>

namespace SurfaceBench {

// The stored words of the image's surface, row after row, or its words put back.
inline bool SurfaceWords(Tandry::DDImage& image, std::vector<uint32_t>* read, const std::vector<uint32_t>* write)
{
    Platform::DDSURFACEDESC desc;
    desc.dwSize = sizeof(desc);
    if (image.GetSurface()->Lock(nullptr, &desc, Platform::DDLOCK_WAIT, nullptr) != Platform::DD_OK)
        return false;
    const bool narrow = desc.ddpfPixelFormat.dwRGBBitCount == 16;
    auto* row = static_cast<uint8_t*>(desc.lpSurface);
    size_t i = 0;
    for (uint32_t y = 0; y < desc.dwHeight; ++y, row += desc.lPitch) {
        for (uint32_t x = 0; x < desc.dwWidth; ++x, ++i) {
            if (read != nullptr)
                read->push_back(narrow ? reinterpret_cast<uint16_t*>(row)[x] : reinterpret_cast<uint32_t*>(row)[x]);
            else if (narrow)
                reinterpret_cast<uint16_t*>(row)[x] = static_cast<uint16_t>((*write)[i]);
            else
                reinterpret_cast<uint32_t*>(row)[x] = (*write)[i];
        }
    }
    image.GetSurface()->Unlock(nullptr);
    return true;
}

inline std::vector<uint32_t> ReadWords(Tandry::DDImage& image)
{
    std::vector<uint32_t> words;
    SurfaceWords(image, &words, nullptr);
    return words;
}

inline SurfaceReference::Layout LayoutOf(Tandry::DDInterface& display)
{
    return {display.mRGBBits, static_cast<uint32_t>(display.mRedMask), static_cast<uint32_t>(display.mGreenMask),
            static_cast<uint32_t>(display.mBlueMask)};
}

inline SurfaceReference::Source ModelSource(const Tandry::MemoryImage& image, const DrawBench::Picture& picture)
{
    SurfaceReference::Source s;
    s.width = picture.width;
    s.height = picture.height;
    s.argb = picture.px;
    s.hasTrans = image.mHasTrans;
    s.hasAlpha = image.mHasAlpha;
    s.isVolatile = image.mVolatile;
    return s;
}

// start: the surface's words before the timed loop; draw(dest) the row's
// drawing; model(surface) the model's.
template <class Draw, class Model>
void CheckAgainstModel(benchmark::State& state, SurfaceTarget& target, const std::vector<uint32_t>& start,
                       Draw&& draw, Model&& model)
{
    if (!SurfaceWords(*target.image, nullptr, &start)) {
        state.SkipWithError("the surface did not lock");
        return;
    }
    SurfaceReference::Surface expected{LayoutOf(target.Display()), target.image->mWidth, target.image->mHeight,
                                       start};
    model(expected);
    draw(*target.image);
    if (ReadWords(*target.image) != expected.words)
        state.SkipWithError("the drawing differs from the slow model of it");
}

} // namespace SurfaceBench
