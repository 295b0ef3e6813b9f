/*
 * Estimates the bytes of each form of an image from its pixel count and from which of its pointers
 * are set; it reads no allocation records. operator+= adds field by field, so the dump can total
 * every image's sizes.
 */
#include "app/ImageDumpSizes.h"

#include "graphics/display/DDImage.h"
#include "graphics/display/TextureData.h"
#include "graphics/image/MemoryImage.h"

namespace Tandry {

namespace {

constexpr int64_t kPaletteBytes = 1024;

} // namespace

ImageDumpSizes ImageDumpSizes::Measure(const MemoryImage& image)
{
    // Widened before multiplying so that large sides do not overflow int: 40000 x 60000 gives
    // 2400000000 pixels.
    const int64_t pixels = static_cast<int64_t>(image.mWidth) * image.mHeight;
    const bool palettized = image.mColorIndices != nullptr;
    // Only a DDImage can have a surface; any other MemoryImage counts 0 surface bytes.
    const auto* surfaceImage = dynamic_cast<const DDImage*>(&image);
    ImageDumpSizes sizes;
    sizes.bits = image.mBits ? pixels * 4 : 0;
    // Palettized data counts one byte per pixel plus kPaletteBytes: 100 x 100 gives 11024.
    sizes.palettized = palettized ? pixels + kPaletteBytes : 0;
    sizes.surface = surfaceImage != nullptr && surfaceImage->mSurface != nullptr ? pixels * 4 : 0;
    sizes.texture = image.mTextureData != nullptr ? image.mTextureData->mTexMemSize : 0;
    // Native alpha counts only kPaletteBytes for a palettized image, otherwise 4 bytes per pixel
    // (40000 for 100 x 100); it stays 0 when absent.
    if (image.mNativeAlpha)
        sizes.native = palettized ? kPaletteBytes : pixels * 4;
    sizes.rlAlpha = image.mRLAlpha ? pixels : 0;
    sizes.rlAdditive = image.mRLAdditive ? pixels : 0;
    return sizes;
}

ImageDumpSizes& ImageDumpSizes::operator+=(const ImageDumpSizes& other)
{
    bits += other.bits;
    palettized += other.palettized;
    surface += other.surface;
    texture += other.texture;
    native += other.native;
    rlAlpha += other.rlAlpha;
    rlAdditive += other.rlAdditive;
    return *this;
}

} // namespace Tandry
