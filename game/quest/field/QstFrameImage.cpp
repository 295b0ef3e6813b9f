/*
 * Draws the close-up field's frame. DrawFrameImage lets PlaceBoxCells lay out the cells of the
 * source rectangle over the destination, and each cell comes back through a callback to
 * DrawImagePartF. That function draws one source part through a transform centred on the piece;
 * under a context scale it also scales the clip rectangle, then restores the state.
 */
#include "game/quest/field/QstFrameImage.h"

#include "graphics/context/Graphics.h"
#include "graphics/context/GraphicsTrunc.h"
#include "graphics/image/Image.h"
#include "graphics/types/Transform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Tandry {

void DrawImagePartF(Graphics* g, Image* image, float x, float y, const Rect& src)
{
    if (g == nullptr || image == nullptr)
        return;
    g->PushState();
    Transform transform;
    // The transform is centred on the piece: x plus half its width, y plus half its height.
    transform.Translate(x + static_cast<float>(src.width) * 0.5f, y + static_cast<float>(src.height) * 0.5f);
    if (g->mScaleX != 1.0f || g->mScaleY != 1.0f) {
        const float originX = g->mScaleOrigX - g->mTransX;
        const float originY = g->mScaleOrigY - g->mTransY;
        transform.Translate(-originX, -originY);
        transform.Scale(g->mScaleX, g->mScaleY);
        transform.Translate(originX, originY);
        const Rect& clip = g->mClipRect;
        // The clip rectangle is scaled about the scale origin. With origin 0, clip x 10 and width
        // 100 at scale -1, left is -10 and width -100; min and fabs turn this into x -110, width
        // 100.
        const double left = g->mScaleOrigX + (clip.x - g->mScaleOrigX) * static_cast<double>(g->mScaleX);
        const double top = g->mScaleOrigY + (clip.y - g->mScaleOrigY) * static_cast<double>(g->mScaleY);
        const double width = clip.width * static_cast<double>(g->mScaleX);
        const double height = clip.height * static_cast<double>(g->mScaleY);
        const Rect scaled(TruncToInt(std::min(left, left + width)), TruncToInt(std::min(top, top + height)),
                          TruncToInt(std::fabs(width)), TruncToInt(std::fabs(height)));
        // The scaled clip is cut to the destination image's bounds, which are empty when there is
        // no destination image.
        const Rect whole(0, 0, g->mDestImage != nullptr ? g->mDestImage->mWidth : 0,
                         g->mDestImage != nullptr ? g->mDestImage->mHeight : 0);
        g->mClipRect = Rect::Intersection(scaled, whole);
    }
    // Unsmoothed: the plain path puts the piece at x exactly, where the
    // float blit would drop its edge columns and show seams between tiles.
    g->DrawImageTransformedPart(image, transform, src, 0.0f, 0.0f, false);
    // PopState also restores the clip rectangle changed above.
    g->PopState();
}

void DrawFrameImage(const Rect& src, const Rect& dst, Graphics* g, Image* image)
{
    if (g == nullptr || image == nullptr)
        return;
    PlaceBoxCells(*g, dst, src, false, [image](Graphics& target, int x, int y, const Rect& piece) {
        // PlaceBoxCells hands over integer positions, which are passed on as floats.
        DrawImagePartF(&target, image, static_cast<float>(x), static_cast<float>(y), piece);
    });
}

} // namespace Tandry
