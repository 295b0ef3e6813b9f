/*
 * Draws the text data's wrapped string with the data's colour and font, in a box of the data's
 * size centred on the placement's translation. Hit tests use the data's picture. The placement's
 * rotation and scale are ignored, and so is any distortion.
 */
#include "game/quest/layers/QstTextLayer.h"

#include "game/controls/PictureHit.h"
#include "game/quest/layers/QstPictureDrawing.h"
#include "game/quest/layers/QstTextLayerData.h"
#include "graphics/context/Graphics.h"
#include "graphics/context/GraphicsTrunc.h"
#include "graphics/display/DDImage.h"
#include "graphics/types/Rect.h"

namespace Tandry {

QstTextLayer::QstTextLayer(QstTextLayerData* layerData) : QstLayer(layerData), textData(layerData)
{
}

void QstTextLayer::BuildProperties(PropertyBase* panel, std::wstring& caption)
{
    QstLayer::BuildProperties(panel, caption);
    caption = L"Text layer";
}

QstLayer* QstTextLayer::Clone()
{
    return new QstTextLayer(*this);
}

void QstTextLayer::DrawLayer(Graphics* g, const Transform& placement, QstDistortion*)
{
    float centreX = 0.0f;
    float centreY = 0.0f;
    PlacementCentre(placement, centreX, centreY);
    // The size is truncated before halving. A width of 101.7 becomes 101, and the left edge is the
    // centre minus 50.5, truncated.
    const int boxWidth = TruncToInt(textData->width);
    const int boxHeight = TruncToInt(textData->height);
    const Rect box(TruncToInt(centreX - static_cast<float>(boxWidth) * 0.5f),
                   TruncToInt(centreY - static_cast<float>(boxHeight) * 0.5f), boxWidth, boxHeight);
    g->PushState();
    g->SetColorizeImages(true);
    g->MultiplyColor(textData->color);
    g->SetFont(textData->font);
    g->DrawStringWrapped(textData->text, box, -1, textData->align);
    g->PopState();
}

bool QstTextLayer::HitTest(int px, int py)
{
    // Without a loaded picture the text is never hit.
    return textData->image != nullptr && PictureHitAt(textData->image, px, py);
}

} // namespace Tandry
