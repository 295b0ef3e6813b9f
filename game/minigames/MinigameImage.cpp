/*
 * Answers where a layer picture lies and draws it. The field's coordinates and the scene picture's
 * coordinates differ by the field's origin, which these methods add or subtract. Hit tests read
 * pixels, so they work only on pictures held in memory.
 */
#include "game/minigames/MinigameImage.h"

#include "graphics/context/Graphics.h"
#include "graphics/context/GraphicsTrunc.h"
#include "graphics/image/MemoryImage.h"
#include "graphics/types/Color.h"

namespace Tandry {

bool MinigameImage::HitTest(float fieldX, float fieldY, float pointX, float pointY) const
{
    auto* pixels = dynamic_cast<MemoryImage*>(image);
    if (pixels == nullptr)
        return false;
    // The field origin is added to reach scene coordinates, and the picture's place is then
    // subtracted. Example: field at (100, 50), point (10, 5), picture at (105.5, 52) gives 4.5 and
    // 3, truncated to pixel (4, 3).
    const uint32_t pixel = pixels->GetPixel(TruncToInt(pointX + fieldX - x), TruncToInt(pointY + fieldY - y));
    return (pixel >> 24) > 10;
}

int MinigameImage::DrawX(float fieldX) const
{
    return TruncToInt(x - fieldX);
}

int MinigameImage::DrawY(float fieldY) const
{
    return TruncToInt(y - fieldY);
}

int MinigameImage::HalfWidth() const
{
    return image != nullptr ? image->mWidth / 2 : 0;
}

int MinigameImage::HalfHeight() const
{
    return image != nullptr ? image->mHeight / 2 : 0;
}

Rect MinigameImage::Bounds() const
{
    return Rect(TruncToInt(x), TruncToInt(y), image != nullptr ? image->mWidth : 0, image != nullptr ? image->mHeight : 0);
}

void MinigameImage::DrawInWhite(Graphics* g, int drawX, int drawY, float alpha) const
{
    if (image == nullptr)
        return;
    g->SetColor(Color::White.WithAlpha(alpha));
    g->DrawImage(image, drawX, drawY);
}

} // namespace Tandry
