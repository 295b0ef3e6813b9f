/*
 * Draws a still picture layer from its data's picture, sized to the data's box, through the shared
 * picture drawing, and passes the scene's distortion on.
 */
#include "game/quest/layers/QstImageLayer.h"

#include "game/controls/PictureHit.h"
#include "game/quest/layers/QstImageLayerData.h"
#include "game/quest/layers/QstPictureDrawing.h"
#include "graphics/display/DDImage.h"

namespace Tandry {

QstImageLayer::QstImageLayer(QstImageLayerData* layerData) : QstLayer(layerData), imageData(layerData)
{
}

void QstImageLayer::BuildProperties(PropertyBase* panel, std::wstring& caption)
{
    QstLayer::BuildProperties(panel, caption);
    // This is set after the base rows, so the kind's name replaces the caption for whoever builds
    // the panel.
    caption = L"Image layer";
}

QstLayer* QstImageLayer::Clone()
{
    return new QstImageLayer(*this);
}

void QstImageLayer::DrawLayer(Graphics* g, const Transform& placement, QstDistortion* distortion)
{
    LayerPictureBox box;
    box.width = imageData->width;
    box.height = imageData->height;
    box.meshScales = true;
    DrawLayerPicture(g, imageData->image, box, imageData->color, placement, distortion);
}

bool QstImageLayer::HitTest(int px, int py)
{
    // Without a loaded picture, nothing is hit.
    return imageData->image != nullptr && PictureHitAt(imageData->image, px, py);
}

} // namespace Tandry
