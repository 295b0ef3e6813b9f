// The pixels of the game's screen image as the widget manager left them,
// read through a lock of the display's draw surface, for tests that compare
// a frame drawn in part with the same frame drawn whole.
#pragma once

#include "graphics/display/DDInterface.h"
#include "platform/ddraw/DDrawConstants.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace ShellTest {

inline std::vector<uint32_t> DrawnScreen(Tandry::DDInterface& display)
{
    const int width = display.mWidth;
    const int height = display.mHeight;
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    Platform::DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    if (display.mDrawSurface->Lock(nullptr, &desc, Platform::DDLOCK_WAIT, nullptr) != Platform::DD_OK) {
        ADD_FAILURE() << "the display did not lock";
        return pixels;
    }
    for (int y = 0; y < height; ++y) {
        const auto* row = static_cast<const uint8_t*>(desc.lpSurface) + static_cast<ptrdiff_t>(y) * desc.lPitch;
        std::memcpy(&pixels[static_cast<size_t>(y) * width], row, static_cast<size_t>(width) * 4);
    }
    display.mDrawSurface->Unlock(nullptr);
    // The surface has no alpha: its top byte means nothing.
    for (uint32_t& pixel : pixels)
        pixel &= 0xFFFFFFu;
    return pixels;
}

} // namespace ShellTest
