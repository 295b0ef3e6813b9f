/*
 * Builds the sector's triangle fan from the picture's size, the angles and the two rectangles,
 * then draws each of its fan.count triangles textured from the picture.
 */
#include "game/controls/DrawImageSector.h"

#include "game/controls/ImageSectorFan.h"
#include "graphics/context/Graphics.h"
#include "graphics/image/Image.h"

namespace Tandry {

void DrawImageSector(Graphics* g, Image* image, float fromAngle, float toAngle, float rotation,
                     const Rect& sourceRect, const Rect& destRect)
{
    // A missing context or picture draws nothing.
    if (g == nullptr || image == nullptr)
        return;
    const ImageSectorFan fan(image->mWidth, image->mHeight, fromAngle, toAngle, rotation, sourceRect, destRect);
    for (int i = 0; i < fan.count; ++i)
        g->DrawTriangleTex(image, fan.triangles[i][0], fan.triangles[i][1], fan.triangles[i][2]);
}

} // namespace Tandry
