/*
 * Shared pieces behind the image readers: a per-thread alpha colour and its reset, the size check
 * run before any pixel allocation, the Image type's pixel array with one spare word, and the debug
 * report of a problem.
 */
#include "resources/images/ImageLib.h"

#include "resources/images/ImageDecoders.h"
#include "util/Format.h"

#include <bit>
#include <new>
#include <utility>

namespace Tandry {

// The readers hand B, G, R, A bytes straight over as 0xAARRGGBB words.
static_assert(std::endian::native == std::endian::little, "pixel words assume a little-endian machine");

thread_local uint32_t gAlphaColor = kDefaultAlphaColor;

void ResetAlphaColor()
{
    gAlphaColor = kDefaultAlphaColor;
}

namespace ImageLib {

bool SizeAllowed(int64_t width, int64_t height)
{
    // The four side checks run first, so the product only runs on sides of at most kMaxSide: 4096
    // * 4096 = 16777216, which fits int64_t with room to spare.
    return width >= 1 && height >= 1 && width <= kMaxSide && height <= kMaxSide && width * height <= kMaxPixels;
}

std::unique_ptr<Image> Image::Create(int width, int height, bool zeroed)
{
    if (!SizeAllowed(width, height))
        return nullptr;
    // The spare word after the pixels: see TakeBits.
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height) + 1;
    // The () sets every word to zero; without it the words hold whatever the memory held. With
    // nothrow a failed allocation gives null instead of throwing.
    uint32_t* bits = zeroed ? new (std::nothrow) uint32_t[count]() : new (std::nothrow) uint32_t[count];
    if (bits == nullptr)
        return nullptr;
    return std::unique_ptr<Image>(new Image(width, height, bits));
}

Image::Image(int imageWidth, int imageHeight, uint32_t* imageBits)
    : width(imageWidth), height(imageHeight), bits(imageBits)
{
}

Image::~Image()
{
    delete[] bits;
}

std::unique_ptr<uint32_t[]> Image::TakeBits()
{
    // bits becomes null, so the destructor's delete[] of null frees nothing, and the caller's
    // unique_ptr alone owns the array.
    return std::unique_ptr<uint32_t[]>(std::exchange(bits, nullptr));
}

void ReportImageProblem(const std::string& label, const std::string& text)
{
    DebugPrintf(L"%S: %S\n", label.c_str(), text.c_str());
}

} // namespace ImageLib
} // namespace Tandry
