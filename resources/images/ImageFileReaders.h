// The readers over a file the caller has already opened through the file
// layer: the loader opens the names it tries itself (through one PakLookup
// for all of them) and hands each file that opened to its reader. Each reader
// takes the handle, null for a file that did not open, and closes it.
#pragma once

#include "resources/images/ImageLib.h"
#include "resources/pak/PakFileHandle.h"

#include <memory>
#include <string>

namespace Tandry::ImageLib {

std::unique_ptr<Image> ReadTgaFile(PakFileHandle* file, const std::string& fileName);
std::unique_ptr<Image> ReadJpegFile(PakFileHandle* file, const std::string& fileName);
std::unique_ptr<Image> ReadPngFile(PakFileHandle* file, const std::string& fileName);
std::unique_ptr<Image> ReadGifFile(PakFileHandle* file, const std::string& fileName);
std::unique_ptr<Image> ReadJ2kFile(PakFileHandle* file, const std::string& fileName);

} // namespace Tandry::ImageLib
