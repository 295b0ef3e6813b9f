/*
 * Describes where each channel of a surface format lies and converts single channels between their
 * stored width and 8 bits. FromFormat keys a small per-thread cache on the bit count, the three
 * colour masks and the alpha mask (zeroed without DDPF_ALPHAPIXELS), and calls Build only on a
 * miss. Build measures each mask through ChannelOf and flags the two formats the span kernel
 * writes directly. Encode narrows each 8-bit channel through Write.
 */
#include "platform/d3d/D3DPixelLayout.h"

#include "platform/ddraw/DDrawConstants.h"

#include <bit>
#include <vector>

namespace Platform {
namespace {

D3DChannel ChannelOf(uint32_t mask)
{
    D3DChannel channel;
    // A zero mask leaves shift, bits and table at 0, which HasAlpha and Write treat as an absent
    // channel and Read turns into 0.
    if (mask == 0)
        return channel;
    channel.mask = mask;
    channel.shift = static_cast<uint32_t>(std::countr_zero(mask));
    // The width counts from the lowest to the highest set bit: mask 0x7E0 has shift 5 and 21
    // leading zeros, so bits = 32 - 21 - 5 = 6.
    channel.bits = 32u - static_cast<uint32_t>(std::countl_zero(mask)) - channel.shift;
    // Only the 2^bits entries a field can hold are filled; wider fields widen on every read
    // instead.
    if (channel.bits <= 8)
        for (uint32_t value = 0; value < (1u << channel.bits); ++value)
            channel.widened[value] = static_cast<uint8_t>(WidenChannel(value, channel.bits));
    return channel;
}

uint32_t Write(const D3DChannel& channel, uint32_t value)
{
    if (channel.mask == 0)
        return 0;
    // An absent channel writes nothing, so Encode leaves its bits 0.
    return (NarrowChannel(value, channel.bits) << channel.shift) & channel.mask;
}

} // namespace

uint32_t WidenChannel(uint32_t value, uint32_t bits)
{
    if (bits == 0)
        return 0;
    // Wider fields keep their top 8 bits, so a 10-bit 1023 gives 255.
    if (bits >= 8)
        return (value >> (bits - 8)) & 0xFF;
    uint32_t wide = value << (8 - bits);
    // Each pass doubles the filled span by copying the top bits down: a 5-bit 0x1F shifts to 0xF8,
    // then ORs in 0xF8 >> 5 = 0x07 to give 0xFF.
    for (uint32_t filled = bits; filled < 8; filled *= 2)
        wide |= wide >> filled;
    return wide & 0xFF;
}

uint32_t NarrowChannel(uint32_t value, uint32_t bits)
{
    // For example, 0xFF narrowed to 5 bits gives 0x1F.
    if (bits <= 8)
        return value >> (8 - bits);
    uint64_t wide = 0;
    uint32_t filled = 0;
    // Above 8 bits the byte repeats until it covers the field and the surplus low bits drop: 0xAB
    // to 10 bits builds 0xABAB and shifts it right by 6, giving 0x2AE.
    while (filled < bits) {
        wide = (wide << 8) | value;
        filled += 8;
    }
    return static_cast<uint32_t>(wide >> (filled - bits));
}

D3DPixelLayout D3DPixelLayout::FromFormat(const DDPIXELFORMAT& format)
{
    // Every draw asks for its target's and textures' layouts, of a handful of
    // formats: the widening tables are built once per format and thread.
    struct Known {
        std::array<uint32_t, 5> key;
        D3DPixelLayout layout;
    };
    thread_local std::vector<Known> known;
    const uint32_t alphaMask = (format.dwFlags & DDPF_ALPHAPIXELS) ? format.dwRGBAlphaBitMask : 0u;
    const std::array<uint32_t, 5> key = {format.dwRGBBitCount, format.dwRBitMask, format.dwGBitMask,
                                         format.dwBBitMask, alphaMask};
    for (const Known& entry : known)
        if (entry.key == key)
            return entry.layout;
    constexpr size_t kKnownFormats = 16;
    // At 16 formats the oldest entry goes before the new one is added, so the cache never holds
    // more than 16.
    if (known.size() == kKnownFormats)
        known.erase(known.begin());
    known.push_back(Known{key, Build(format)});
    return known.back().layout;
}

D3DPixelLayout D3DPixelLayout::Build(const DDPIXELFORMAT& format)
{
    D3DPixelLayout layout;
    layout.mBytes = format.dwRGBBitCount / 8;
    layout.mRed = ChannelOf(format.dwRBitMask);
    layout.mGreen = ChannelOf(format.dwGBitMask);
    layout.mBlue = ChannelOf(format.dwBBitMask);
    if (format.dwFlags & DDPF_ALPHAPIXELS)
        layout.mAlpha = ChannelOf(format.dwRGBAlphaBitMask);
    // mArgb8888 accepts no alpha or alpha exactly in the top byte, while mRgb565 requires no alpha
    // at all.
    layout.mArgb8888 = layout.mBytes == 4 && format.dwRBitMask == 0xFF0000 && format.dwGBitMask == 0xFF00 &&
                       format.dwBBitMask == 0xFF && (layout.mAlpha.mask == 0 || layout.mAlpha.mask == 0xFF000000u);
    layout.mRgb565 = layout.mBytes == 2 && format.dwRBitMask == 0xF800 && format.dwGBitMask == 0x7E0 &&
                     format.dwBBitMask == 0x1F && layout.mAlpha.mask == 0;
    return layout;
}

uint32_t D3DPixelLayout::Encode(uint32_t argb, bool withAlpha) const
{
    uint32_t raw = Write(mRed, (argb >> 16) & 0xFF) | Write(mGreen, (argb >> 8) & 0xFF) | Write(mBlue, argb & 0xFF);
    if (withAlpha)
        raw |= Write(mAlpha, argb >> 24);
    return raw;
}

} // namespace Platform
