#include "resources/images/ImageLib.h"

#include "platform/j2k/J2kCodec.h"
#include "resources/images/ImageDecoders.h"
#include "resources/images/ImageFileInput.h"
#include "resources/images/ImageFileReaders.h"
#include "resources/pak/PakFile.h"

#include <cstdint>

// The five readers: each opens its file through the file layer, so an image
// is found in the packs first and then on disk in any letter case, and hands
// the bytes to its decoder. A file that is not there is no error worth a
// message (the loader probes names that often do not exist); one that is
// there but cannot be read says why on the debug output.

namespace Tandry::ImageLib {
namespace {

// For decoders that take the whole file at once.
std::unique_ptr<Image> ReadWhole(PakFileHandle* handle, const std::string& fileName,
                                 std::unique_ptr<Image> (*decode)(const uint8_t*, size_t, const std::string&))
{
    ImageFileInput file(handle, fileName);
    if (!file)
        return nullptr;
    const uint8_t* bytes = file.All();
    if (bytes == nullptr)
        return nullptr;
    return decode(bytes, static_cast<size_t>(file.Length()), fileName);
}

// For decoders that read in pieces.
std::unique_ptr<Image> ReadPieces(PakFileHandle* handle, const std::string& fileName,
                                  std::unique_ptr<Image> (*decode)(const ByteSource&, uint64_t, const std::string&))
{
    ImageFileInput file(handle, fileName);
    if (!file)
        return nullptr;
    return decode(file.Source(), file.Length(), fileName);
}

// The JPEG 2000 codec's stream record over the file layer.
size_t CodecRead(void* buffer, size_t size, void* file)
{
    return PakCodecRead(buffer, size, static_cast<PakFileHandle*>(file));
}

int CodecSeek(void* file, uint64_t offset)
{
    return PakCodecSeek(static_cast<PakFileHandle*>(file), static_cast<int64_t>(offset));
}

void CodecUnused(void*) {}

} // namespace

std::unique_ptr<Image> ReadTgaFile(PakFileHandle* handle, const std::string& fileName)
{
    return ReadPieces(handle, fileName, &DecodeTga);
}

std::unique_ptr<Image> ReadPngFile(PakFileHandle* handle, const std::string& fileName)
{
    return ReadPieces(handle, fileName, &DecodePng);
}

std::unique_ptr<Image> ReadJpegFile(PakFileHandle* handle, const std::string& fileName)
{
    return ReadWhole(handle, fileName, &DecodeJpeg);
}

std::unique_ptr<Image> ReadGifFile(PakFileHandle* handle, const std::string& fileName)
{
    return ReadWhole(handle, fileName, &DecodeGif);
}

std::unique_ptr<Image> ReadJ2kFile(PakFileHandle* handle, const std::string& fileName)
{
    // Without a codec JPEG 2000 files do not load, as on a machine without the library.
    if (Platform::gJ2kCodecModule.load() == nullptr) {
        PakCloseIfOpen(handle);
        return nullptr;
    }
    // The codec reads and seeks the file itself.
    ImageFileInput file(handle, fileName, false);
    if (!file)
        return nullptr;
    const Platform::J2kStreamRecord record{&CodecRead, &CodecSeek, &CodecUnused};
    Platform::J2kImage* codec = Platform::J2kOpenCustom(record, file.Handle(), file.Length());
    if (codec == nullptr) {
        ReportImageProblem(fileName, "JPEG 2000: " + Platform::J2kGetLastError());
        return nullptr;
    }
    Platform::J2kInfo info;
    int width = 0;
    int height = 0;
    std::unique_ptr<Image> image;
    if (Platform::J2kGetInfo(codec, info) && Platform::J2kGetResolutionDimensions(codec, 0, width, height))
        image = Image::Create(width, height, false);
    bool decoded = image != nullptr && Platform::J2kDecode(codec, image->bits, width, height, "bpp=4,rl=0");
    Platform::J2kClose(codec);
    if (!decoded) {
        ReportImageProblem(fileName, "JPEG 2000: " + (image == nullptr ? std::string("image too large")
                                                                        : Platform::J2kGetLastError()));
        return nullptr;
    }
    const size_t count = static_cast<size_t>(width) * height;
    for (size_t i = 0; i < count; ++i)
        image->bits[i] |= 0xFF000000u;
    return image;
}

std::unique_ptr<Image> ReadTga(const std::string& fileName)
{
    return ReadTgaFile(PakOpen(fileName), fileName);
}

std::unique_ptr<Image> ReadPng(const std::string& fileName)
{
    return ReadPngFile(PakOpen(fileName), fileName);
}

std::unique_ptr<Image> ReadJpeg(const std::string& fileName)
{
    return ReadJpegFile(PakOpen(fileName), fileName);
}

std::unique_ptr<Image> ReadGif(const std::string& fileName)
{
    return ReadGifFile(PakOpen(fileName), fileName);
}

std::unique_ptr<Image> ReadJ2k(const std::string& fileName)
{
    // Without a codec the file is not even opened.
    if (Platform::gJ2kCodecModule.load() == nullptr)
        return nullptr;
    return ReadJ2kFile(PakOpen(fileName), fileName);
}

} // namespace Tandry::ImageLib
