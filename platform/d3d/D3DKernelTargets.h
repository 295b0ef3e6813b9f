// The render target formats the span kernel writes directly (32-bit, R5G6B5)
// and any other through its pixel layout. Used by D3DSpanKernel's run loops.
#pragma once

#include "platform/d3d/D3DSpanKernel.h"

#include <cstdint>
#include <cstring>

namespace Platform::D3DDetail {
// Internal linkage: only the span kernel includes this, and its loops rely
// on the inlining the compiler gives to functions local to one file.
namespace {

// Render targets: read by bit replication, written by top bits, other bits 0.
struct TargetArgb8888 {
    static uint32_t Bytes(const D3DRenderTarget&) { return 4; }
    static uint32_t Read(const D3DRenderTarget&, const uint8_t* pixel)
    {
        uint32_t raw;
        std::memcpy(&raw, pixel, sizeof raw);
        return raw | 0xFF000000u;
    }
    static void Write(const D3DRenderTarget&, uint8_t* pixel, uint32_t colour)
    {
        const uint32_t raw = colour & 0xFFFFFFu;
        std::memcpy(pixel, &raw, sizeof raw);
    }
};

struct TargetRgb565 {
    static uint32_t Bytes(const D3DRenderTarget&) { return 2; }
    static uint32_t Read(const D3DRenderTarget&, const uint8_t* pixel)
    {
        uint16_t raw;
        std::memcpy(&raw, pixel, sizeof raw);
        const uint32_t red = raw >> 11;
        const uint32_t green = (raw >> 5) & 0x3F;
        const uint32_t blue = raw & 0x1F;
        return 0xFF000000u | (((red << 3) | (red >> 2)) << 16) | (((green << 2) | (green >> 4)) << 8) |
               ((blue << 3) | (blue >> 2));
    }
    static void Write(const D3DRenderTarget&, uint8_t* pixel, uint32_t colour)
    {
        const auto raw = static_cast<uint16_t>(((colour >> 8) & 0xF800) | ((colour >> 5) & 0x7E0) | ((colour >> 3) & 0x1F));
        std::memcpy(pixel, &raw, sizeof raw);
    }
};

struct TargetAny {
    static uint32_t Bytes(const D3DRenderTarget& target) { return target.layout.Bytes(); }
    static uint32_t Read(const D3DRenderTarget& target, const uint8_t* pixel)
    {
        return target.layout.Decode(target.layout.Load(pixel));
    }
    static void Write(const D3DRenderTarget& target, uint8_t* pixel, uint32_t colour)
    {
        target.layout.Store(pixel, target.layout.Encode(colour));
    }
};

} // namespace
} // namespace Platform::D3DDetail
