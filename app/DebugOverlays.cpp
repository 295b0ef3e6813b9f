/*
 * Keeps one process-wide DebugOverlays, made by GetDebugOverlays on first use and dropped by
 * DeleteDebugOverlays. Each overlay function gets its own lazily made font and an image sized from
 * that font. DrawText fetches both, clears the image to black, writes the text in white and bumps
 * the change count. The fps and mouse-position functions resolve to the same image, so whichever
 * draws last is what it shows.
 */
#include "app/DebugOverlays.h"

#include "app/FpsCounter.h"
#include "graphics/context/Graphics.h"
#include "graphics/display/DDImage.h"
#include "graphics/types/Color.h"
#include "util/StringUtils.h"
#include "widgets/SysFont.h"

namespace Tandry {

namespace {

// Width in pixels of both overlay images, whatever the length of their text.
constexpr int kImageWidth = 50;
// Room around the font's height.
constexpr int kImageExtraHeight = 4;
constexpr int kTextX = 2;

// Null until the first GetDebugOverlays; reset() here frees the images and fonts together.
std::unique_ptr<DebugOverlays> gDebugOverlays;

} // namespace

DebugOverlays::~DebugOverlays()
{
    // The images are raw pointers owned here; the fonts in mFonts go with their unique_ptrs after
    // this body.
    delete debugImage;
    delete demoTimeImage;
}

SysFont& DebugOverlays::FontOf(Function function)
{
    // A reference to the array slot, so the font made below stays stored for later calls.
    std::unique_ptr<SysFont>& font = mFonts[function];
    if (!font)
        font = std::make_unique<SysFont>("Tahoma", 8, 0);
    return *font;
}

DDImage& DebugOverlays::ImageOf(Function function)
{
    // A reference to the member pointer itself, so the new image is kept in it; every function but
    // demo time maps to debugImage.
    DDImage*& image = function == kDemoTimeFunction ? demoTimeImage : debugImage;
    if (image != nullptr)
        return *image;
    // The shared image takes the height of the font of whichever function, fps or mouse position,
    // asked for it first.
    const int height = FontOf(function).GetHeight() + kImageExtraHeight;
    image = new DDImage();
    image->Create(kImageWidth, height);
    image->ForceAlphaFlags(false, false);
    image->SetVolatile(true);
    image->mWantSurface = true;
    image->DiscardBits();
    // Discarding asks for every later change to be discarded too; the overlay
    // is redrawn every frame and keeps its pixels.
    image->mWantDiscard = false;
    return *image;
}

void DebugOverlays::DrawText(Function function, const std::string& text)
{
    SysFont& font = FontOf(function);
    DDImage& image = ImageOf(function);
    Graphics g(&image);
    g.SetFont(&font);
    g.SetColor(Color(0, 0, 0, 255));
    // Clearing the whole image first leaves nothing of a longer earlier text.
    g.FillRect(0, 0, image.mWidth, image.mHeight);
    g.SetColor(Color(255, 255, 255, 255));
    g.DrawString(WidenString(text), kTextX, font.GetAscent());
    ++image.mChangeCount;
    (function == kDemoTimeFunction ? demoTimeText : debugText) = text;
}

DebugOverlays& GetDebugOverlays()
{
    if (!gDebugOverlays)
        gDebugOverlays = std::make_unique<DebugOverlays>();
    return *gDebugOverlays;
}

DebugOverlays* FindDebugOverlays()
{
    return gDebugOverlays.get();
}

void DeleteDebugOverlays()
{
    gDebugOverlays.reset();
}

void ResetDebugOverlays()
{
    DeleteDebugOverlays();
    ResetFpsCounter();
}

} // namespace Tandry
