/*
 * Builds the image dump's HTML page in mText. The constructor writes the heading and opens the
 * table, AddRow appends one row per image, and Finish appends the totals row, closes the page and
 * moves the text out. The page only comes out well formed when the calls come in that order, and
 * Finish is called once, since it moves mText away.
 */
#include "app/ImageDumpPage.h"

#include "graphics/display/TextureData.h"
#include "graphics/image/MemoryImage.h"
#include "util/Format.h"
#include "util/StringUtils.h"

#include <cstdio>

namespace Tandry {

namespace {

// The content of a cell with nothing to show, so every row keeps the same number of columns.
constexpr const char* kEmptyCell = "&nbsp;";

// Grouped by FormatGroupedInt's wide text, then narrowed, because the page is built as narrow
// text.
std::string Grouped(int64_t value)
{
    return WideToNarrow(FormatGroupedInt(value));
}

std::string Numbered(const char* format, int number)
{
    // 32 bytes hold both formats for any int; "thumb%04d.jpg" with the most negative int needs 21.
    // Number 7 gives "img0007.png"; numbers above 9999 take more digits.
    char name[32];
    std::snprintf(name, sizeof(name), format, number);
    return name;
}

} // namespace

ImageDumpPage::ImageDumpPage(const std::string& asctimeText, int64_t totalBytes)
{
    Line("<HTML><BODY BGCOLOR=EEEEFF><CENTER><FONT SIZE=+2><B>");
    // asctime's text brings its own line break.
    mText += asctimeText;
    Line("</B></FONT><BR>");
    // These two run on into the first row.
    mText += "Total Image Allocation: " + Grouped(totalBytes) + " bytes<BR>";
    mText += "<TABLE BORDER=1 CELLSPACING=0 CELLPADDING=4>";
}

void ImageDumpPage::AddRow(int number, const MemoryImage& image, const ImageDumpSizes& sizes)
{
    Line("<TR>");
    Line("<TD><A HREF=" + ImageFileName(number) + "><IMG SRC=" + ThumbnailFileName(number) +
         " WIDTH=64 HEIGHT=64></A></TD>");
    // For a 100 x 50 image whose sizes add up to 20000 bytes this cell reads "100 x 50<BR>20,000
    // bytes".
    Line("<TD ALIGN=RIGHT>" + std::to_string(image.mWidth) + " x " + std::to_string(image.mHeight) + "<BR>" +
         Grouped(sizes.Total()) + " bytes</TD>");
    SizeCell("mBits", sizes.bits);
    SizeCell("Palletized", sizes.palettized);
    SizeCell("DDSurface", sizes.surface);
    // Not a SizeCell: it shows the texture format's name, and it is filled whenever texture data
    // exists, even with a size of 0.
    if (image.mTextureData != nullptr)
        Cell(std::string("Texture<BR>") + TextureFormatName(image.mTextureData->mFormat) + "<BR>" +
             Grouped(sizes.texture));
    else
        Cell(kEmptyCell);
    FlagCell("Volatile", image.mVolatile);
    FlagCell("Forced", image.mForced);
    FlagCell("HasAlpha", image.mHasAlpha);
    FlagCell("HasTrans", image.mHasTrans);
    SizeCell("NativeAlpha", sizes.native);
    SizeCell("RLAlpha", sizes.rlAlpha);
    SizeCell("RLAdditive", sizes.rlAdditive);
    Cell(image.mFileName.empty() ? std::string(kEmptyCell) : image.mFileName);
    Line("</TR>");
}

std::string ImageDumpPage::Finish(const ImageDumpSizes& sums)
{
    Line("<TR>");
    Line("<TD>Totals</TD>");
    // Columns must line up with AddRow: under the thumbnail "Totals", then total, bits,
    // palettized, surface and texture, four empty cells under the flag columns, then native,
    // rlAlpha and rlAdditive, and one empty cell under the file name.
    for (int64_t sum : {sums.Total(), sums.bits, sums.palettized, sums.surface, sums.texture})
        Cell(Grouped(sum));
    for (int i = 0; i < 4; ++i)
        Cell(kEmptyCell);
    for (int64_t sum : {sums.native, sums.rlAlpha, sums.rlAdditive})
        Cell(Grouped(sum));
    Cell(kEmptyCell);
    Line("</TR>");
    Line("</TABLE></CENTER></BODY></HTML>");
    return std::move(mText);
}

std::string ImageDumpPage::ImageFileName(int number)
{
    return Numbered("img%04d.png", number);
}

std::string ImageDumpPage::ThumbnailFileName(int number)
{
    return Numbered("thumb%04d.jpg", number);
}

void ImageDumpPage::Line(const std::string& text)
{
    mText += text;
    mText += '\n';
}

void ImageDumpPage::Cell(const std::string& content)
{
    Line("<TD>" + content + "</TD>");
}

void ImageDumpPage::SizeCell(const char* label, int64_t size)
{
    // For example, bits of 0 give an empty cell, and bits of 800 give "mBits<BR>800".
    Cell(size != 0 ? label + std::string("<BR>") + Grouped(size) : std::string(kEmptyCell));
}

void ImageDumpPage::FlagCell(const char* label, bool set)
{
    Cell(set ? label : kEmptyCell);
}

} // namespace Tandry
