// Draws the part of a picture inside a circular sector about the centre of
// the destination rectangle (ImageSectorFan), one textured triangle per
// octant piece. The hint compass draws its dial with it.
#pragma once

#include "graphics/types/Rect.h"

namespace Tandry {

class Graphics;
class Image;

void DrawImageSector(Graphics* g, Image* image, float fromAngle, float toAngle, float rotation,
                     const Rect& sourceRect, const Rect& destRect);

} // namespace Tandry
