#include "game/quest/layers/QstPictureDrawing.h"

#include "game/quest/layers/QstDistortion.h"
#include "graphics/context/Graphics.h"
#include "graphics/context/GraphicsTrunc.h"
#include "graphics/image/Image.h"
#include "graphics/types/Rect.h"
#include "graphics/types/Transform.h"

namespace Tandry {

namespace {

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
        g->DrawImageF(picture, centreX - box.width * 0.5f + box.offsetX, centreY - box.height * 0.5f + box.offsetY);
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
