#include "game/quest/layers/QstPictureDrawing.h"

#include "game/quest/layers/QstDistortion.h"
#include "graphics/context/Graphics.h"
#include "graphics/context/GraphicsTrunc.h"
#include "graphics/image/Image.h"
#include "graphics/types/Rect.h"
#include "graphics/types/Transform.h"

#include <cmath>
#include <cstdint>

namespace Tandry {

namespace {

// Whole and well inside the range of an int.
bool IsWholePixel(float v)
{
    return std::floor(v) == v && std::fabs(v) < 1.0e9f;
}

// The triangle rasteriser takes the clip's last column and row as the
// polygon's inclusive bounds and fills up to them, not over them: a mesh that
// covers the clip (a distorted scene's back fills the window) leaves them
// unpainted. The mesh's outer edges are not displaced, so the picture's own
// pixels there fill them.
void FillClipEdges(Graphics* g, Image* picture, const Rect& rect)
{
    if (!IsWholePixel(g->mTransX) || !IsWholePixel(g->mTransY) || g->mScaleX != 1.0f || g->mScaleY != 1.0f)
        return;
    const Rect& clip = g->mClipRect;
    const int transX = static_cast<int>(g->mTransX);
    const int transY = static_cast<int>(g->mTransY);
    const int64_t left = int64_t{transX} + rect.x;
    const int64_t top = int64_t{transY} + rect.y;
    const int64_t lastColumn = int64_t{clip.x} + clip.width - 1;
    const int64_t lastRow = int64_t{clip.y} + clip.height - 1;
    if (lastColumn >= left && lastColumn < left + rect.width)
        g->DrawImagePart(picture, static_cast<int>(lastColumn - transX), rect.y,
                         Rect(static_cast<int>(lastColumn - left), 0, 1, rect.height));
    if (lastRow >= top && lastRow < top + rect.height)
        g->DrawImagePart(picture, rect.x, static_cast<int>(lastRow - transY),
                         Rect(0, static_cast<int>(lastRow - top), rect.width, 1));
}

void DrawMesh(Graphics* g, Image* picture, const LayerPictureBox& box, const Transform& placement,
              const QstDistortion& distortion)
{
    float centreX = 0.0f;
    float centreY = 0.0f;
    PlacementCentre(placement, centreX, centreY);
    const bool scales = box.meshScales && placement.scaled;
    const float scaleX = scales ? placement.scaleX : 1.0f;
    const float scaleY = scales ? placement.scaleY : 1.0f;
    const float pictureWidth = static_cast<float>(picture->mWidth);
    const float pictureHeight = static_cast<float>(picture->mHeight);
    const float left = centreX - box.width * 0.5f * scaleX + box.offsetX;
    const float top = centreY - box.height * 0.5f * scaleY + box.offsetY;
    const Rect rect(TruncToInt(left), TruncToInt(top), TruncToInt(pictureWidth * scaleX),
                    TruncToInt(pictureHeight * scaleY));
    const DistortedMesh mesh = BuildDistortedMesh(rect, distortion, g->mTransX, g->mTransY, g->mColor.Packed());
    g->DrawTrianglesTex(picture, mesh.data(), kDistortedMeshTriangles);
    if (!scales)
        FillClipEdges(g, picture, rect);
}

} // namespace

void DrawLayerPicture(Graphics* g, Image* picture, const LayerPictureBox& box, const Color& color,
                      const Transform& placement, QstDistortion* distortion)
{
    if (picture == nullptr)
        return;
    g->PushState();
    g->SetColorizeImages(true);
    g->MultiplyColor(color);
    if (distortion != nullptr) {
        DrawMesh(g, picture, box, placement, *distortion);
    } else if (placement.rotated || placement.scaled || placement.matrixMode) {
        Transform moved = placement;
        moved.Translate(box.offsetX - box.width * 0.5f + static_cast<float>(picture->mWidth) * 0.5f,
                        box.offsetY - box.height * 0.5f + static_cast<float>(picture->mHeight) * 0.5f);
        g->DrawImageTransformed(picture, moved);
    } else {
        float centreX = 0.0f;
        float centreY = 0.0f;
        PlacementCentre(placement, centreX, centreY);
        const float left = centreX - box.width * 0.5f + box.offsetX;
        const float top = centreY - box.height * 0.5f + box.offsetY;
        // The float blit resamples and leaves out the picture's first and
        // last columns and its last row even at a whole-pixel place: a
        // picture that reaches the clip's edge (a scene's back fills the
        // window) would leave that edge unpainted. There, at a whole-pixel
        // place, the plain blit draws every pixel; it knows only the normal
        // mode. Elsewhere the float blit stays, which the editor's outline
        // passes are drawn around.
        const Rect& clip = g->mClipRect;
        const float destLeft = g->mTransX + left;
        const float destTop = g->mTransY + top;
        const bool reachesClipEdge =
            destLeft <= static_cast<float>(clip.x) || destTop <= static_cast<float>(clip.y) ||
            destLeft + static_cast<float>(picture->mWidth) >= static_cast<float>(int64_t{clip.x} + clip.width) ||
            destTop + static_cast<float>(picture->mHeight) >= static_cast<float>(int64_t{clip.y} + clip.height);
        if (reachesClipEdge && g->mDrawMode == 0 && IsWholePixel(left) && IsWholePixel(top) &&
            IsWholePixel(destLeft) && IsWholePixel(destTop) && g->mScaleX == 1.0f && g->mScaleY == 1.0f)
            g->DrawImage(picture, static_cast<int>(left), static_cast<int>(top));
        else
            g->DrawImageF(picture, left, top);
    }
    g->PopState();
}

void PlacementCentre(const Transform& placement, float& x, float& y)
{
    Transform built = placement;
    built.RebuildMatrix();
    x = built.matrix.m[0][2];
    y = built.matrix.m[1][2];
}

} // namespace Tandry
