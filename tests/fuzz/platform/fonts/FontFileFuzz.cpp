// Arbitrary bytes as a font file that a manifest names by its path, opened
// through FreeType as the game opens it: a damaged file measures and draws
// nothing (or what FreeType can make of it), and never crashes. The text
// touches ASCII, Latin-1, Greek, Cyrillic, a surrogate pair, an unpaired one
// and a combining mark, in two sizes, with the synthesised bold and italic.
#include "platform/fonts/TextService.h"

#include "tests/fuzz/FuzzBytes.h"
#include "tests/fuzz/FuzzScratchFolder.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzScratchFolder scratch;
    // A fresh service each time: FreeType keeps a face open per file name.
    Platform::ResetTextService();
    const std::string path = (FuzzScratchFolder::Path() / "font.ttf").string();
    FuzzScratchFolder::Write(path, data, size);
    Platform::TextService& service = Platform::GetTextService();
    const std::wstring text = L"Ag\u00e9\u03a9\u0416 \u0301x\r\nq\xD83D\xDE00\xD800y";
    for (int pixels : {9, 40}) {
        const Platform::FontHandle font = service.Open(path, pixels, pixels == 40, pixels == 40, pixels == 9);
        const Platform::FontMetrics metrics = service.Metrics(font);
        (void)metrics;
        const Platform::TextExtent extent = service.Measure(font, text);
        FuzzCheck(extent.width >= 0 && extent.height >= 0);
        const Platform::CoverageMask mask = service.Render(font, text, 1.0f, 1.0f);
        FuzzCheck(mask.pixels.size() == static_cast<size_t>(mask.width) * static_cast<size_t>(mask.height));
        Platform::GlyphBitmap glyph;
        if (service.Glyph(font, 'g', glyph))
            FuzzCheck(glyph.pixels.size() == static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height));
        service.Kerning(font, {'A', 'V', 'g', 0x416});
        service.FamilyName(font);
    }
    Platform::ResetTextService();
    std::remove(path.c_str());
    return 0;
}
