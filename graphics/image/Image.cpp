/*
 * Gives the base image its serial counter, its copy, its cel sizes and drawing operations that do
 * nothing. The two operations with a body, DrawRect and FillScanLines, are built only from
 * FillRect calls, so an image class that overrides FillRect gets both.
 */
#include "graphics/image/Image.h"

#include "graphics/types/Color.h"
#include "graphics/types/Rect.h"

#include <atomic>

namespace Tandry {

uint64_t Image::NextSerial()
{
    // Pictures are made on the loading threads too.
    static std::atomic<uint64_t> next{1};
    // Counting starts at 1, so no image is given serial 0; relaxed order is enough because only
    // the distinct values matter.
    return next.fetch_add(1, std::memory_order_relaxed);
}

Image::Image(const Image& other)
    : mWidth(other.mWidth), mHeight(other.mHeight), mNumRows(other.mNumRows), mNumCols(other.mNumCols)
{
    if (other.mAnimInfo)
        mAnimInfo = std::make_unique<AnimInfo>(*other.mAnimInfo);
}

// A grid count of 0 comes from a bad "rows" or "cols" attribute; dividing by
// it would end the program.
int Image::CelWidth() const
{
    // Integer division drops the remainder: a width of 301 in 4 columns gives cels 75 wide.
    return mNumCols >= 1 ? mWidth / mNumCols : mWidth;
}

int Image::CelHeight() const
{
    return mNumRows >= 1 ? mHeight / mNumRows : mHeight;
}

bool Image::PolyFill3D(const Point*, int, const Rect*, const Color&, int, int, int, bool)
{
    return false;
}

void Image::FillRect(const Rect&, const Color&, int) {}

void Image::DrawRect(const Rect& rect, const Color& color, int drawMode)
{
    // The top and bottom edges are width + 1 wide and the sides cover only the rows between them,
    // so each corner is filled once; for a 10 x 5 rect at (0, 0) that is (0,0,11,1), (0,5,11,1),
    // (0,1,1,4) and (10,1,1,4).
    FillRect(Rect(rect.x, rect.y, rect.width + 1, 1), color, drawMode);
    FillRect(Rect(rect.x, rect.y + rect.height, rect.width + 1, 1), color, drawMode);
    FillRect(Rect(rect.x, rect.y + 1, 1, rect.height - 1), color, drawMode);
    FillRect(Rect(rect.x + rect.width, rect.y + 1, 1, rect.height - 1), color, drawMode);
}

void Image::ClearRect(const Rect&) {}

void Image::DrawLine(double, double, double, double, const Color&, int) {}

void Image::DrawLineAA(double, double, double, double, const Color&, int) {}

void Image::FillScanLines(const Span* spans, int count, const Color& color, int drawMode)
{
    // A count of 0 or less draws nothing.
    for (int i = 0; i < count; ++i)
        FillRect(Rect(spans[i].x, spans[i].y, spans[i].width, 1), color, drawMode);
}

void Image::FillScanLinesWithCoverage(const Span*, int, const Color&, int, const uint8_t*, int, int, int, int) {}

void Image::Blt(Image*, int, int, const Rect&, const Color&, int) {}

void Image::BltF(Image*, float, float, const Rect&, const Rect&, const Color&, int) {}

void Image::BltRotated(Image*, float, float, const Rect&, const Rect&, const Color&, int, double, float, float) {}

void Image::StretchBlt(Image*, const Rect&, const Rect&, const Rect&, const Color&, int, bool) {}

void Image::BltMatrix(Image*, float, float, const Matrix3x3&, const Rect&, const Color&, int, const Rect&, bool) {}

void Image::BltTrianglesTex(Image*, const TriVertex (*)[3], int, const Rect&, const Color&, int, float, float, bool)
{
}

void Image::BltMirror(Image*, int, int, const Rect&, const Color&, int) {}

void Image::StretchBltMirror(Image*, const Rect&, const Rect&, const Rect&, const Color&, int, bool) {}

} // namespace Tandry
