/*
 * Converts between 32-bit ARGB pixels (alpha in the top byte, red at bit 16, green at 8, blue at
 * 0) and the rows of a 16- or 32-bit surface in the display's format. The constructor turns each
 * display channel's bit count and shift into shift and mask values. Each public method copies them
 * into a PackFields or UnpackFields value and runs a branch-free row loop over memory that
 * RowStart locates. Writing can turn non-opaque pixels into a colour key and, in one variant,
 * report whether an opaque pixel converts to the key; reading turns key words into zero pixels.
 */
#include "graphics/display/SurfaceConverter.h"

#include "graphics/image/VectorClones.h"

#include <algorithm>

namespace Tandry {

namespace {

// Shifting a 32-bit value by a negative amount or by 32 or more is undefined in C++, so such
// channels keep the Channel defaults.
bool ShiftInRange(int shift)
{
    return shift >= 0 && shift < 32;
}

// place is where the channel's byte lies in the ARGB source; shift, bits and surfaceMask describe
// it in a surface word.
SurfaceConverter::Channel MakeChannel(int place, int bits, int shift, uint32_t surfaceMask)
{
    SurfaceConverter::Channel c;
    // Brings the channel's top bits down to bit 0; for example, red with 5 bits at shift 11 and
    // mask 0xF800: down is 16 + 8 - 5 = 19, so 0xFFFF8040 >> 19 = 0x1FFF, << 11 = 0xFFF800, &
    // 0xF800 = 0xF800.
    const int down = place + 8 - bits;
    const int readUp = 8 - bits;
    if (ShiftInRange(down) && ShiftInRange(shift)) {
        c.down = static_cast<uint32_t>(down);
        c.up = static_cast<uint32_t>(shift);
        c.mask = surfaceMask;
    }
    // Reading brings the surface bits to the top of a byte, leaving the low bits zero, so a 5-bit
    // 31 reads back as 248; the 0xFF mask drops the higher channels, which a 32-bit word still
    // carries above the channel.
    if (ShiftInRange(readUp) && ShiftInRange(shift)) {
        c.readShift = static_cast<uint32_t>(shift);
        c.readUp = static_cast<uint32_t>(readUp);
        c.readMask = 0xFF;
    }
    return c;
}

// The shifts and masks of the three channels as plain values, passed by
// value so that the loops keep them in registers and vectorise.
struct PackFields {
    uint32_t rd, ru, rm, gd, gu, gm, bd, bu, bm;
    uint32_t operator()(uint32_t p) const
    {
        return (((p >> rd) << ru) & rm) | (((p >> gd) << gu) & gm) | (((p >> bd) << bu) & bm);
    }
};

struct UnpackFields {
    // The rs, gs and bs shifts bring each channel down from the surface word; the three bytes are
    // then placed at 16, 8 and 0 under an opaque alpha.
    uint32_t rs, ru, rm, gs, gu, gm, bs, bu, bm;
    uint32_t operator()(uint32_t w) const
    {
        return 0xFF000000u | (((w >> rs) << ru) & rm) << 16 | (((w >> gs) << gu) & gm) << 8 | (((w >> bs) << bu) & bm);
    }
};

PackFields Forward(const SurfaceConverter::Channel& r, const SurfaceConverter::Channel& g,
               const SurfaceConverter::Channel& b)
{
    return PackFields{r.down, r.up, r.mask, g.down, g.up, g.mask, b.down, b.up, b.mask};
}

// Without a key every pixel is converted; with one, pixels that are not
// opaque become the key. Written without branches so that rows vectorise.
template <class Word>
inline void WriteRow(PackFields convert, const uint32_t* __restrict src, Word* __restrict dst, int count, uint32_t key,
                     bool keyed)
{
    // Pixels whose alpha lies below this are hidden: none without a key.
    const uint32_t hideBelow = keyed ? 255u : 0u;
    // Alpha is p >> 24, 0..255; with no key nothing is below 0, so every pixel is converted, and
    // with a key only alpha 255 keeps its colour. The cast to Word drops the upper half of the
    // value for 16-bit rows.
    for (int i = 0; i < count; ++i) {
        const uint32_t p = src[i];
        dst[i] = static_cast<Word>((p >> 24) < hideBelow ? key : convert(p));
    }
}

template <class Word>
inline void ReadRow(UnpackFields convert, const Word* __restrict src, uint32_t* __restrict dst, int count, uint32_t key,
                    bool keyed)
{
    // Only when keyed does a word equal to the key read as 0, a fully transparent pixel; a 16-bit
    // word is widened before it is compared with the 32-bit key.
    for (int i = 0; i < count; ++i) {
        const uint32_t w = src[i];
        dst[i] = ((w == key) & keyed) ? 0u : convert(w);
    }
}

TANDRY_VECTOR_CLONES
void WriteRow16(PackFields convert, const uint32_t* __restrict src, uint16_t* __restrict dst, int count, uint32_t key,
                bool keyed)
{
    WriteRow(convert, src, dst, count, key, keyed);
}

TANDRY_VECTOR_CLONES
void WriteRow32(PackFields convert, const uint32_t* __restrict src, uint32_t* __restrict dst, int count, uint32_t key,
                bool keyed)
{
    WriteRow(convert, src, dst, count, key, keyed);
}

TANDRY_VECTOR_CLONES
bool AnyOpaqueMatch(PackFields convert, const uint32_t* __restrict src, size_t count, uint32_t value, uint32_t valueMask)
{
    // Matches are ORed into found rather than ending the loop early, so the loop has no branch;
    // only opaque pixels count.
    uint32_t found = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint32_t p = src[i];
        found |= static_cast<uint32_t>((p >> 24) == 255u) & static_cast<uint32_t>((convert(p) & valueMask) == value);
    }
    return found != 0;
}

// WriteRow with a key, and whether an opaque pixel's word cut to valueMask is the key.
template <class Word>
inline bool WriteRowKeyedMatch(PackFields convert, const uint32_t* __restrict src, Word* __restrict dst, int count,
                               uint32_t key, uint32_t valueMask)
{
    // The value written and the value tested are the same conversion: opaque pixels keep it, all
    // others become the key, and only an opaque pixel whose word cut to valueMask equals key sets
    // found.
    uint32_t found = 0;
    for (int i = 0; i < count; ++i) {
        const uint32_t p = src[i];
        const uint32_t stored = convert(p);
        const uint32_t opaque = static_cast<uint32_t>((p >> 24) == 255u);
        found |= opaque & static_cast<uint32_t>((stored & valueMask) == key);
        dst[i] = static_cast<Word>(opaque != 0 ? stored : key);
    }
    return found != 0;
}

TANDRY_VECTOR_CLONES
bool WriteRowKeyedMatch16(PackFields convert, const uint32_t* __restrict src, uint16_t* __restrict dst, int count,
                          uint32_t key, uint32_t valueMask)
{
    return WriteRowKeyedMatch(convert, src, dst, count, key, valueMask);
}

TANDRY_VECTOR_CLONES
bool WriteRowKeyedMatch32(PackFields convert, const uint32_t* __restrict src, uint32_t* __restrict dst, int count,
                          uint32_t key, uint32_t valueMask)
{
    return WriteRowKeyedMatch(convert, src, dst, count, key, valueMask);
}

TANDRY_VECTOR_CLONES
void ReadRow16(UnpackFields convert, const uint16_t* __restrict src, uint32_t* __restrict dst, int count, uint32_t key,
               bool keyed)
{
    ReadRow(convert, src, dst, count, key, keyed);
}

TANDRY_VECTOR_CLONES
void ReadRow32(UnpackFields convert, const uint32_t* __restrict src, uint32_t* __restrict dst, int count, uint32_t key,
               bool keyed)
{
    ReadRow(convert, src, dst, count, key, keyed);
}

// pitch is the surface's row length in bytes. The products are widened to ptrdiff_t so that large
// surfaces do not overflow int; for example, a 16-bit surface with pitch 1280, rect at (10, 5) and
// y = 2 starts 7 * 1280 + 10 * 2 = 8980 bytes in.
uint8_t* RowStart(const SurfaceMemory& surface, const Rect& rect, int y)
{
    const int bytes = surface.bitsPerPixel / 8;
    return surface.bits + static_cast<ptrdiff_t>(rect.y + y) * surface.pitch + static_cast<ptrdiff_t>(rect.x) * bytes;
}

} // namespace

// The source places 16, 8 and 0 are fixed by the ARGB layout; only the surface side comes from the
// display and the masks.
SurfaceConverter::SurfaceConverter(const NativeDisplay& display, uint32_t redMask, uint32_t greenMask,
                                   uint32_t blueMask)
    : mRed(MakeChannel(16, display.mRedBits, display.mRedShift, redMask)),
      mGreen(MakeChannel(8, display.mGreenBits, display.mGreenShift, greenMask)),
      mBlue(MakeChannel(0, display.mBlueBits, display.mBlueShift, blueMask))
{
}

void SurfaceConverter::WriteRect(const uint32_t* pixels, size_t stride, const SurfaceMemory& surface,
                                 const Rect& rect) const
{
    Write(pixels, stride, surface, rect, 0, false);
}

void SurfaceConverter::WriteRectKeyed(const uint32_t* pixels, size_t stride, const SurfaceMemory& surface,
                                      const Rect& rect, uint32_t key) const
{
    Write(pixels, stride, surface, rect, key, true);
}

void SurfaceConverter::Write(const uint32_t* pixels, size_t stride, const SurfaceMemory& surface, const Rect& rect,
                             uint32_t key, bool keyed) const
{
    // Empty or negative rectangles write nothing; rows of a depth other than 16 or 32 bits are
    // also left untouched below.
    if (rect.width <= 0 || rect.height <= 0)
        return;
    const PackFields convert = Forward(mRed, mGreen, mBlue);
    for (int y = 0; y < rect.height; ++y) {
        const uint32_t* src = pixels + static_cast<size_t>(y) * stride;
        uint8_t* row = RowStart(surface, rect, y);
        if (surface.bitsPerPixel == 16)
            WriteRow16(convert, src, reinterpret_cast<uint16_t*>(row), rect.width, key, keyed);
        else if (surface.bitsPerPixel == 32)
            WriteRow32(convert, src, reinterpret_cast<uint32_t*>(row), rect.width, key, keyed);
    }
}

bool SurfaceConverter::WriteRectKeyedFindingClash(const uint32_t* pixels, size_t stride, const SurfaceMemory& surface,
                                                  const Rect& rect, uint32_t key, uint32_t valueMask) const
{
    if (rect.width <= 0 || rect.height <= 0)
        return false;
    const PackFields convert = Forward(mRed, mGreen, mBlue);
    bool found = false;
    for (int y = 0; y < rect.height; ++y) {
        const uint32_t* src = pixels + static_cast<size_t>(y) * stride;
        uint8_t* row = RowStart(surface, rect, y);
        // The row call comes before || found, so every row is still written once a match is seen;
        // the other order would skip writing the rows after the first match.
        if (surface.bitsPerPixel == 16)
            found = WriteRowKeyedMatch16(convert, src, reinterpret_cast<uint16_t*>(row), rect.width, key, valueMask) ||
                    found;
        else if (surface.bitsPerPixel == 32)
            found = WriteRowKeyedMatch32(convert, src, reinterpret_cast<uint32_t*>(row), rect.width, key, valueMask) ||
                    found;
    }
    return found;
}

// Rows of a surface have int widths; an array may be longer.
constexpr size_t kLongestRow = size_t{1} << 30;

void SurfaceConverter::ToSurface(const uint32_t* pixels, uint32_t* words, size_t count) const
{
    for (size_t done = 0; done < count; done += kLongestRow)
        WriteRow32(Forward(mRed, mGreen, mBlue), pixels + done, words + done,
                   static_cast<int>(std::min(kLongestRow, count - done)), 0, false);
}

void SurfaceConverter::ToSurface(const uint32_t* pixels, uint16_t* words, size_t count) const
{
    for (size_t done = 0; done < count; done += kLongestRow)
        WriteRow16(Forward(mRed, mGreen, mBlue), pixels + done, words + done,
                   static_cast<int>(std::min(kLongestRow, count - done)), 0, false);
}

bool SurfaceConverter::AnyOpaqueConvertsTo(const uint32_t* pixels, size_t count, uint32_t value,
                                           uint32_t valueMask) const
{
    return AnyOpaqueMatch(Forward(mRed, mGreen, mBlue), pixels, count, value, valueMask);
}

void SurfaceConverter::ReadRect(const SurfaceMemory& surface, const Rect& rect, uint32_t* pixels, size_t stride,
                                const uint32_t* key) const
{
    if (rect.width <= 0 || rect.height <= 0)
        return;
    const UnpackFields convert{mRed.readShift,  mRed.readUp,  mRed.readMask,  mGreen.readShift, mGreen.readUp,
                         mGreen.readMask, mBlue.readShift, mBlue.readUp, mBlue.readMask};
    // A null key means no keying; keyValue is then never compared.
    const bool keyed = key != nullptr;
    const uint32_t keyValue = keyed ? *key : 0;
    for (int y = 0; y < rect.height; ++y) {
        uint32_t* dst = pixels + static_cast<size_t>(y) * stride;
        const uint8_t* row = RowStart(surface, rect, y);
        if (surface.bitsPerPixel == 16)
            ReadRow16(convert, reinterpret_cast<const uint16_t*>(row), dst, rect.width, keyValue, keyed);
        else if (surface.bitsPerPixel == 32)
            ReadRow32(convert, reinterpret_cast<const uint32_t*>(row), dst, rect.width, keyValue, keyed);
    }
}

} // namespace Tandry
