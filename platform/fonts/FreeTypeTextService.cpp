#include "platform/fonts/FreeTypeTextService.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <system_error>
#include <unordered_map>

#include "platform/debug/DebugOutput.h"

namespace Platform {

namespace {

// One hinting mode for every glyph: light hinting keeps the shapes and the
// advances close to the outlines.
constexpr FT_Int32 kLoadFlags = FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT;

int RoundDiv(int64_t value, int64_t divisor)
{
    // Nearest, halves away from zero.
    const int64_t half = divisor / 2;
    return static_cast<int>(value >= 0 ? (value + half) / divisor : -((-value + half) / divisor));
}

int Round26Dot6(FT_Pos value)
{
    return RoundDiv(static_cast<int64_t>(value), 64);
}

// A distance of the face in font units, in pixels at the request's size.
int ToPixels(int64_t units, int64_t px, int64_t em)
{
    return RoundDiv(units * px, em);
}

// Pixels above and below the baseline.
struct LineExtent {
    int ascent = 0;
    int descent = 0;

    // A damaged face may put its ascender below the baseline or its
    // descender above it; a line is never less than nothing tall.
    FontMetrics Line() const
    {
        const int top = std::max(0, ascent);
        return {top, top + std::max(0, descent)};
    }
};

// The line a face claims at px: its OS/2 Windows ascent and descent, or its
// hhea ones without them.
LineExtent ClaimedLine(FT_Face face, int64_t px, int64_t em)
{
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 != nullptr && os2->version != 0xFFFF)
        return {ToPixels(os2->usWinAscent, px, em), ToPixels(os2->usWinDescent, px, em)};
    return {ToPixels(face->ascender, px, em), ToPixels(-int64_t{face->descender}, px, em)};
}

// Whether the loaded glyph's outline lies within reach pixels of the pen,
// each way (before it is rendered: the picture's size is what costs).
bool WithinReach(FT_GlyphSlot slot, int reach)
{
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE)
        return true;
    FT_BBox box{};
    FT_Outline_Get_CBox(&slot->outline, &box);
    const FT_Pos limit = static_cast<FT_Pos>(reach) * 64;
    return box.xMin >= -limit && box.xMax <= limit && box.yMin >= -limit && box.yMax <= limit;
}

bool LooksLikeFontFile(const std::string& face)
{
    if (face.find('/') == std::string::npos)
        return false;
    std::error_code error;
    return std::filesystem::is_regular_file(face, error);
}

} // namespace

struct FreeTypeTextService::Library {
    FT_Library ft = nullptr;

    Library()
    {
        if (FT_Init_FreeType(&ft) != 0)
            ft = nullptr;
    }
    ~Library()
    {
        if (config != nullptr)
            FcConfigDestroy(config);
        if (ft != nullptr)
            FT_Done_FreeType(ft);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // Loaded when a family is first looked up: reading the configuration and
    // scanning the installed fonts takes far longer than opening a font file,
    // which needs neither. Null when fontconfig cannot load.
    FcConfig* Config()
    {
        if (!configTried) {
            configTried = true;
            config = FcInitLoadConfigAndFonts();
        }
        return config;
    }

private:
    FcConfig* config = nullptr;
    bool configTried = false;
};

struct FreeTypeTextService::Font {
    FontRequest request;
    FT_Face face = nullptr;
    bool emboldened = false;
    bool slanted = false;
    FontMetrics metrics;
    Underline underline;
    std::unordered_map<uint32_t, std::unique_ptr<GlyphBitmap>> glyphs;
    // The cached glyphs of the first 128 characters, looked up without hashing.
    std::array<const GlyphBitmap*, 128> ascii{};
    // Characters the face has no glyph for.
    std::unordered_map<uint32_t, bool> missing;
    // Whether a glyph past the reach was reported.
    bool reachWarned = false;

    Font() = default;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    ~Font()
    {
        if (face != nullptr)
            FT_Done_Face(face);
    }
};

FreeTypeTextService::FreeTypeTextService() : mLibrary(std::make_unique<Library>()) {}

FreeTypeTextService::~FreeTypeTextService()
{
    mFonts.clear();
}

size_t FreeTypeTextService::ResolveFont(const FontRequest& request)
{
    for (size_t i = 0; i < mFonts.size(); ++i) {
        const FontRequest& r = mFonts[i]->request;
        if (r.face == request.face && r.pixelSize == request.pixelSize && r.bold == request.bold &&
            r.italic == request.italic && r.underline == request.underline)
            return i;
    }

    auto font = std::make_unique<Font>();
    font->request = request;
    std::string file;
    int faceIndex = 0;
    bool faceBold = false;
    bool faceItalic = false;
    bool fromConfig = false;
    if (LooksLikeFontFile(request.face)) {
        file = request.face;
    } else if (FcConfig* config = mLibrary->Config(); config != nullptr) {
        // The name is only ever a literal family, never parsed as a pattern.
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(request.face.c_str()));
        FcPatternAddInteger(pattern, FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(config, pattern, &result);
        if (match != nullptr) {
            FcChar8* path = nullptr;
            if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path != nullptr)
                file = reinterpret_cast<const char*>(path);
            FcPatternGetInteger(match, FC_INDEX, 0, &faceIndex);
            int weight = FC_WEIGHT_REGULAR;
            int slant = FC_SLANT_ROMAN;
            FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
            FcPatternGetInteger(match, FC_SLANT, 0, &slant);
            faceBold = weight >= FC_WEIGHT_DEMIBOLD;
            faceItalic = slant != FC_SLANT_ROMAN;
            fromConfig = true;
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }

    if (!file.empty() && mLibrary->ft != nullptr &&
        FT_New_Face(mLibrary->ft, file.c_str(), faceIndex, &font->face) != 0)
        font->face = nullptr;
    if (font->face != nullptr && !FT_IS_SCALABLE(font->face)) {
        FT_Done_Face(font->face);
        font->face = nullptr;
    }
    if (font->face == nullptr) {
        OutputDebugText("No font file could be opened for \"" + request.face + "\"\n");
    } else {
        FT_Face face = font->face;
        if (!fromConfig) {
            faceBold = (face->style_flags & FT_STYLE_FLAG_BOLD) != 0;
            faceItalic = (face->style_flags & FT_STYLE_FLAG_ITALIC) != 0;
        }
        font->emboldened = request.bold && !faceBold;
        font->slanted = request.italic && !faceItalic;
        if (!Scale(*font)) {
            FT_Done_Face(font->face);
            font->face = nullptr;
        }
    }
    if (font->face == nullptr)
        font->metrics = {request.pixelSize, request.pixelSize};
    mFonts.push_back(std::move(font));
    return mFonts.size() - 1;
}

bool FreeTypeTextService::Scale(Font& font)
{
    FT_Face face = font.face;
    const FontRequest& request = font.request;
    // Asked by character height: the em square is the pixel size.
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(request.pixelSize));

    const int64_t em = face->units_per_EM > 0 ? face->units_per_EM : 2048;
    const int64_t px = request.pixelSize;
    const int reach = MaxReach(request.pixelSize);
    const LineExtent claimed = ClaimedLine(face, px, em);
    font.metrics = claimed.Line();
    if (font.metrics.height > reach) {
        // A line many times the size asked for makes every text drawn with
        // it cost as much: the glyphs' own bounds stand in for it, and a
        // face whose glyphs are as absurd is not used.
        const LineExtent box{ToPixels(face->bbox.yMax, px, em), ToPixels(-int64_t{face->bbox.yMin}, px, em)};
        font.metrics = box.Line();
        if (font.metrics.height > reach) {
            OutputDebugText("The font \"" + request.face + "\" claims a line " + std::to_string(claimed.ascent) +
                            " pixels up and " + std::to_string(claimed.descent) + " down at size " +
                            std::to_string(request.pixelSize) + "; it is not used\n");
            return false;
        }
    }
    font.underline.position = std::clamp(ToPixels(-int64_t{face->underline_position}, px, em), 1, reach);
    font.underline.thickness = std::clamp(ToPixels(face->underline_thickness, px, em), 1, reach);
    return true;
}

FontMetrics FreeTypeTextService::FontMetricsOf(size_t font)
{
    return mFonts[font]->metrics;
}

TextService::Underline FreeTypeTextService::UnderlineOf(size_t font)
{
    return mFonts[font]->underline;
}

const GlyphBitmap* FreeTypeTextService::GlyphOf(size_t index, uint32_t codePoint)
{
    Font& font = *mFonts[index];
    if (font.face == nullptr)
        return nullptr;
    if (codePoint < font.ascii.size() && font.ascii[codePoint] != nullptr)
        return font.ascii[codePoint];
    const auto found = font.glyphs.find(codePoint);
    if (found != font.glyphs.end())
        return found->second.get();
    if (font.missing.count(codePoint) != 0)
        return nullptr;

    FT_Face face = font.face;
    const FT_UInt glyphIndex = FT_Get_Char_Index(face, codePoint);
    if (glyphIndex == 0 || FT_Load_Glyph(face, glyphIndex, kLoadFlags) != 0) {
        font.missing.emplace(codePoint, true);
        ++mCachedGlyphs;
        return nullptr;
    }
    FT_GlyphSlot slot = face->glyph;
    if (font.emboldened)
        FT_GlyphSlot_Embolden(slot);
    if (font.slanted)
        FT_GlyphSlot_Oblique(slot);
    auto glyph = std::make_unique<GlyphBitmap>();
    const int reach = MaxReach(font.request.pixelSize);
    glyph->advance = std::clamp(Round26Dot6(slot->advance.x), -reach, reach);
    if (!WithinReach(slot, reach)) {
        // Rendering it alone could take as long as many lines of text.
        if (!font.reachWarned)
            OutputDebugText("The font \"" + font.request.face + "\" has glyphs reaching past " +
                            std::to_string(reach) + " pixels at size " + std::to_string(font.request.pixelSize) +
                            "; they are not drawn\n");
        font.reachWarned = true;
    } else if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 && slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
        const FT_Bitmap& bitmap = slot->bitmap;
        glyph->left = slot->bitmap_left;
        glyph->top = slot->bitmap_top;
        glyph->width = static_cast<int>(bitmap.width);
        glyph->height = static_cast<int>(bitmap.rows);
        glyph->pixels.resize(static_cast<size_t>(glyph->width) * static_cast<size_t>(glyph->height));
        for (int y = 0; y < glyph->height; ++y) {
            const unsigned char* row = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
            std::copy(row, row + glyph->width,
                      glyph->pixels.begin() + static_cast<ptrdiff_t>(y) * glyph->width);
        }
    }
    ++mCachedGlyphs;
    const GlyphBitmap* cached = font.glyphs.emplace(codePoint, std::move(glyph)).first->second.get();
    if (codePoint < font.ascii.size())
        font.ascii[codePoint] = cached;
    return cached;
}

int FreeTypeTextService::KerningOf(size_t index, uint32_t first, uint32_t second)
{
    FT_Face face = mFonts[index]->face;
    if (face == nullptr || !FT_HAS_KERNING(face))
        return 0;
    const FT_UInt left = FT_Get_Char_Index(face, first);
    const FT_UInt right = FT_Get_Char_Index(face, second);
    if (left == 0 || right == 0)
        return 0;
    FT_Vector delta{};
    if (FT_Get_Kerning(face, left, right, FT_KERNING_DEFAULT, &delta) != 0)
        return 0;
    return Round26Dot6(delta.x);
}

std::string FreeTypeTextService::FamilyNameOf(size_t index)
{
    const Font& font = *mFonts[index];
    if (font.face == nullptr || font.face->family_name == nullptr)
        return font.request.face;
    return font.face->family_name;
}

void FreeTypeTextService::TrimCache()
{
    if (mCachedGlyphs <= kMaxCachedGlyphs)
        return;
    for (const auto& font : mFonts) {
        font->glyphs.clear();
        font->ascii.fill(nullptr);
        font->missing.clear();
    }
    mCachedGlyphs = 0;
}

} // namespace Platform
