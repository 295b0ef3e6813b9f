// The image dump's HTML page, built in memory so that it is written in one
// piece: a heading with the date, the total, then one table row per image
// (thumbnail link, size and one cell per form) and a totals row.
#pragma once

#include "app/ImageDumpSizes.h"

#include <string>

namespace Tandry {

class MemoryImage;

class ImageDumpPage {
public:
    // asctimeText is the local date and time as asctime gives it;
    // totalBytes the sum of every image's total.
    ImageDumpPage(const std::string& asctimeText, int64_t totalBytes);

    // The row of the image listed as number, which names its files; sizes
    // are the image's own.
    void AddRow(int number, const MemoryImage& image, const ImageDumpSizes& sizes);
    // Ends the page with the totals row; sums holds every image's sizes added up.
    std::string Finish(const ImageDumpSizes& sums);

    // "img%04d.png" and "thumb%04d.jpg".
    static std::string ImageFileName(int number);
    static std::string ThumbnailFileName(int number);

private:
    void Line(const std::string& text);
    void Cell(const std::string& content);
    // label + "<BR>" + the grouped size, or the empty cell when size is 0.
    void SizeCell(const char* label, int64_t size);
    void FlagCell(const char* label, bool set);

    std::string mText;
};

} // namespace Tandry
