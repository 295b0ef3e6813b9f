// The FreeType service on a font file whose own metrics point the wrong way:
// a face without an OS/2 table whose descender lies above the baseline (made
// from a DejaVu subset, its hhea ascent 0 and descent +2048).
#include "platform/fonts/TextService.h"
#include "tests/support/BuildPaths.h"

#include <gtest/gtest.h>

#include <string>

namespace Platform {
namespace {

TEST(FreeTypeTextServiceMetrics, ADescenderAboveTheBaselineMeasuresNoNegativeSize)
{
    ResetTextService();
    TextService& service = GetTextService();
    const std::string path = std::string(BuildPaths::TestData()) + "/fonts/descender-above-baseline.ttf";
    for (const int pixels : {9, 40}) {
        SCOPED_TRACE(pixels);
        const FontHandle font = service.Open(path, pixels, false, false, false);
        EXPECT_EQ(service.FamilyName(font), "DejaVu Sans");
        const FontMetrics metrics = service.Metrics(font);
        EXPECT_GE(metrics.ascent, 0);
        EXPECT_GE(metrics.height, metrics.ascent);
        const TextExtent extent = service.Measure(font, L"Ag\r\nx");
        EXPECT_GT(extent.width, 0);
        EXPECT_EQ(extent.height, 2 * metrics.height);
    }
    ResetTextService();
}

} // namespace
} // namespace Platform
