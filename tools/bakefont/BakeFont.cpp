/*
 * Builds a bitmap font from a face or font file. The command line is parsed into Options, and
 * every code in the requested ranges is asked of the text service for its glyph. The glyphs are
 * packed left to right on shelves across as many fixed-size pages as they need, and each page is
 * written as a PNG of white pixels carrying the coverage in alpha. Last comes a text description
 * with one line each for info, common, page, char and kerning. If any page or the description
 * cannot be written, the pages already written are removed.
 */
#include "tools/bakefont/BakeFont.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <set>
#include <sstream>

#include "platform/fonts/TextService.h"
#include "platform/fs/FileOps.h"
#include "platform/fs/SafeWrite.h"
#include "resources/images/ImageWriters.h"

namespace Tandry {

namespace {

constexpr const char* kUsage =
    "usage: bakefont [--bold] [--italic] [--range FIRST-LAST]... [--page WxH]\n"
    "                [--padding UP,RIGHT,DOWN,LEFT] [--spacing H,V] <face or font file> <pixel size> <output name>\n"
    "  FIRST and LAST are hexadecimal character codes (default 20-7E and A0-FF);\n"
    "  the page is 256x256 by default; writes <output name>.fnt and <output name>_<n>.png\n";

// Upper bound of each --page side, which also bounds the page buffer's size.
constexpr int kMaxPageSide = 4096;

struct Options {
    std::string face;
    int pixelSize = 0;
    bool bold = false;
    bool italic = false;
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    int pageWidth = 256;
    int pageHeight = 256;
    // Up, right, down, left.
    int padding[4] = {0, 0, 0, 0};
    // Horizontal, then vertical gap between packed rectangles.
    int spacing[2] = {1, 1};
    std::string output;
};

// Digits only (decimal, or hexadecimal with hex), within lo..hi.
std::optional<long> ParseNumber(const std::string& text, bool hex, long lo, long hi)
{
    // Eight digits at most, with no sign, space or prefix: "-1" and "0x20" are refused.
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    long value = 0;
    for (const char c : text) {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return std::nullopt;
        // Example: "7E" in hex gives 7 × 16 + 14 = 126.
        value = value * (hex ? 16 : 10) + digit;
    }
    if (value < lo || value > hi)
        return std::nullopt;
    return value;
}

// Numbers separated by sep, exactly count of them.
bool ParseList(const std::string& text, char sep, int count, long lo, long hi, bool hex, long* out)
{
    std::string rest = text;
    for (int i = 0; i < count; ++i) {
        // Every number but the last ends at the next separator, and the last takes the rest. For
        // "1,2,3" with count 2 the second piece is "2,3", which fails because ',' is not a digit.
        const size_t cut = i + 1 < count ? rest.find(sep) : std::string::npos;
        if (i + 1 < count && cut == std::string::npos)
            return false;
        const std::optional<long> value = ParseNumber(rest.substr(0, cut), hex, lo, hi);
        if (!value)
            return false;
        out[i] = *value;
        rest = cut == std::string::npos ? std::string() : rest.substr(cut + 1);
    }
    return true;
}

bool ParseArgs(const std::vector<std::string>& args, Options& o)
{
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option with no value after it falls through to the "--" branch and is refused.
        const bool hasValue = i + 1 < args.size();
        long values[4];
        if (a == "--bold") {
            o.bold = true;
        } else if (a == "--italic") {
            o.italic = true;
        } else if (a == "--range" && hasValue) {
            std::string range = args[++i];
            // Ranges stay within 0 to 0x10FFFF, and a reversed range such as 7E-20 is refused.
            if (!ParseList(range, '-', 2, 0, 0x10FFFF, true, values) || values[0] > values[1])
                return false;
            o.ranges.emplace_back(static_cast<uint32_t>(values[0]), static_cast<uint32_t>(values[1]));
        } else if (a == "--page" && hasValue) {
            if (!ParseList(args[++i], 'x', 2, 1, kMaxPageSide, false, values))
                return false;
            o.pageWidth = static_cast<int>(values[0]);
            o.pageHeight = static_cast<int>(values[1]);
        } else if (a == "--padding" && hasValue) {
            if (!ParseList(args[++i], ',', 4, 0, 64, false, values))
                return false;
            std::copy(values, values + 4, o.padding);
        } else if (a == "--spacing" && hasValue) {
            if (!ParseList(args[++i], ',', 2, 0, 64, false, values))
                return false;
            std::copy(values, values + 2, o.spacing);
        } else if (a.rfind("--", 0) == 0) {
            return false;
        } else {
            positional.push_back(a);
        }
    }
    // Exactly face, size and output, in that order; an empty face or output name is refused.
    if (positional.size() != 3 || positional[0].empty() || positional[2].empty())
        return false;
    o.face = positional[0];
    // The size must lie within the text service's own limits.
    const std::optional<long> size = ParseNumber(positional[1], false, Platform::TextService::kMinPixelSize,
                                                 Platform::TextService::kMaxPixelSize);
    if (!size)
        return false;
    o.pixelSize = static_cast<int>(*size);
    o.output = positional[2];
    // Defaults apply only when no --range was given; any given ranges replace them.
    if (o.ranges.empty())
        o.ranges = {{0x20, 0x7E}, {0xA0, 0xFF}};
    return true;
}

// width and height include the padding; x and y are the padded rectangle's top left on its page.
struct PlacedGlyph {
    uint32_t code = 0;
    Platform::GlyphBitmap bitmap;
    int page = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

std::string BaseName(const std::string& path)
{
    // Both slash kinds count, so the .fnt names pages relative to its own folder.
    const size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string PageName(const std::string& output, int page)
{
    return output + "_" + std::to_string(page) + ".png";
}

// Removes the files written so far.
void RemoveAll(const std::vector<std::string>& files)
{
    for (const std::string& file : files)
        Platform::RemoveFile(file);
}

} // namespace

int RunBakeFont(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    Options o;
    if (!ParseArgs(args, o)) {
        err << kUsage;
        return 2;
    }

    Platform::TextService& service = Platform::GetTextService();
    const Platform::FontHandle font = service.Open(o.face, o.pixelSize, o.bold, o.italic, false);
    const Platform::FontMetrics metrics = service.Metrics(font);

    // The set removes codes repeated by overlapping ranges and yields them in ascending order, so
    // glyphs are placed by code.
    std::set<uint32_t> codes;
    for (const auto& [first, last] : o.ranges) {
        for (uint32_t c = first; c <= last; ++c)
            codes.insert(c);
    }

    // Shelves left to right, top to bottom; a new page when one is full.
    std::vector<PlacedGlyph> glyphs;
    int page = 0;
    int penX = 0;
    int penY = 0;
    int shelfHeight = 0;
    for (const uint32_t code : codes) {
        PlacedGlyph g;
        g.code = code;
        // Control codes below 0x20 and codes the face has no glyph for are left out.
        if (code < 0x20 || !service.Glyph(font, code, g.bitmap))
            continue;
        g.width = g.bitmap.width + o.padding[1] + o.padding[3];
        g.height = g.bitmap.height + o.padding[0] + o.padding[2];
        // A padded glyph larger than a page could never be placed, so the run stops.
        if (g.width > o.pageWidth || g.height > o.pageHeight) {
            err << "bakefont: the glyph of U+" << std::hex << code << std::dec << " does not fit a " << o.pageWidth
                << "x" << o.pageHeight << " page\n";
            return 1;
        }
        // Example: with a 256-wide page, a glyph 20 wide at penX 240 would reach 260, so a new
        // shelf starts below the tallest glyph of this one plus the vertical spacing.
        if (penX + g.width > o.pageWidth) {
            penX = 0;
            penY += shelfHeight + o.spacing[1];
            shelfHeight = 0;
        }
        // When even the new shelf's glyph would pass the bottom, placement restarts at the top of
        // the next page.
        if (penY + g.height > o.pageHeight) {
            ++page;
            penX = 0;
            penY = 0;
            shelfHeight = 0;
        }
        g.page = page;
        g.x = penX;
        g.y = penY;
        penX += g.width + o.spacing[0];
        shelfHeight = std::max(shelfHeight, g.height);
        glyphs.push_back(std::move(g));
    }
    // Every code was skipped, so there is nothing to write.
    if (glyphs.empty()) {
        err << "bakefont: no character of the ranges has a glyph in \"" << o.face << "\"\n";
        return 1;
    }
    // page is the index of the last page used, so the count is one more.
    const int pageCount = page + 1;

    // Pages: white, the coverage as alpha, so that drawing tints them.
    std::vector<std::string> written;
    const size_t pagePixels = static_cast<size_t>(o.pageWidth) * static_cast<size_t>(o.pageHeight);
    for (int p = 0; p < pageCount; ++p) {
        // Pixels no glyph covers stay white with zero alpha.
        std::vector<uint32_t> pixels(pagePixels, 0x00FFFFFFu);
        for (const PlacedGlyph& g : glyphs) {
            if (g.page != p)
                continue;
            for (int y = 0; y < g.bitmap.height; ++y) {
                for (int x = 0; x < g.bitmap.width; ++x) {
                    const uint32_t coverage = g.bitmap.pixels[static_cast<size_t>(y * g.bitmap.width + x)];
                    // The glyph's pixels sit inside its rectangle after the top and left padding.
                    const size_t at = static_cast<size_t>(g.y + o.padding[0] + y) * static_cast<size_t>(o.pageWidth) +
                                      static_cast<size_t>(g.x + o.padding[3] + x);
                    // The coverage goes into the top byte as alpha over white.
                    pixels[at] = coverage << 24 | 0x00FFFFFFu;
                }
            }
        }
        const std::string name = PageName(o.output, p);
        // If a page fails, the earlier pages are removed so that no partial set is left.
        if (!SavePngToFile(name, ImageLib::ImageView{o.pageWidth, o.pageHeight, pixels.data()})) {
            err << "bakefont: cannot write " << name << "\n";
            RemoveAll(written);
            return 1;
        }
        written.push_back(name);
    }

    std::vector<uint32_t> codeList;
    for (const PlacedGlyph& g : glyphs)
        codeList.push_back(g.code);
    // Kerning is asked only for codes that received a glyph.
    const std::vector<Platform::KerningPair> kerning = service.Kerning(font, codeList);

    std::ostringstream fnt;
    // Each line of the description ends in CR LF.
    const auto line = [&fnt](const std::string& text) { fnt << text << "\r\n"; };
    // A quote would end the quoted face early.
    std::string family = service.FamilyName(font);
    std::replace(family.begin(), family.end(), '"', '\'');
    std::ostringstream info;
    // The game takes the size as the height of a line and the part of it
    // below the base as the descent; the face's em size would leave no room
    // under the baseline, and boxes sized from it would cut off g, j, p, q and y.
    info << "info face=\"" << family << "\" size=" << metrics.height << " bold=" << (o.bold ? 1 : 0)
         << " italic=" << (o.italic ? 1 : 0) << " charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 padding="
         << o.padding[0] << "," << o.padding[1] << "," << o.padding[2] << "," << o.padding[3] << " spacing="
         << o.spacing[0] << "," << o.spacing[1];
    line(info.str());
    // The line height and the baseline come from the face's metrics, not from the requested pixel
    // size.
    line("common lineHeight=" + std::to_string(metrics.height) + " base=" + std::to_string(metrics.ascent) +
         " scaleW=" + std::to_string(o.pageWidth) + " scaleH=" + std::to_string(o.pageHeight) +
         " pages=" + std::to_string(pageCount) + " packed=0");
    for (int p = 0; p < pageCount; ++p)
        line("page id=" + std::to_string(p) + " file=\"" + BaseName(PageName(o.output, p)) + "\"");
    line("chars count=" + std::to_string(glyphs.size()));
    for (const PlacedGlyph& g : glyphs) {
        // The rectangle holds the padding; the offsets place the glyph's own pixels.
        line("char id=" + std::to_string(g.code) + " x=" + std::to_string(g.x) + " y=" + std::to_string(g.y) +
             " width=" + std::to_string(g.width) + " height=" + std::to_string(g.height) +
             " xoffset=" + std::to_string(g.bitmap.left - o.padding[3]) +
             " yoffset=" + std::to_string(metrics.ascent - g.bitmap.top - o.padding[0]) +
             " xadvance=" + std::to_string(g.bitmap.advance) + " page=" + std::to_string(g.page) + " chnl=15");
    }
    line("kernings count=" + std::to_string(kerning.size()));
    for (const Platform::KerningPair& k : kerning)
        line("kerning first=" + std::to_string(k.first) + " second=" + std::to_string(k.second) +
             " amount=" + std::to_string(k.amount));

    const std::string description = fnt.str();
    const std::string fntName = o.output + ".fnt";
    // The description is written only after every page succeeded; if it fails, the pages are
    // removed too.
    if (!Platform::SafeWrite::WriteBytes(fntName, description.data(), description.size())) {
        err << "bakefont: cannot write " << fntName << "\n";
        RemoveAll(written);
        return 1;
    }
    // Reports the glyph and page count on success, with exit status 0.
    out << "bakefont: " << glyphs.size() << " glyphs on " << pageCount << " page(s) in " << fntName << "\n";
    return 0;
}

} // namespace Tandry
