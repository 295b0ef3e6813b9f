/*
 * Plays an animation layer. Update runs the base fade, then picks the current frame from the
 * elapsed time divided by the data's frame time. DrawLayer draws that frame at its offset inside
 * the data's box, and HitTest reads the frame's own pixels. SyncAlpha puts the layer back on the
 * first frame with a zeroed clock and clears the finished flag. Until that happens or the first
 * Update runs, there is no frame, so nothing is drawn or hit.
 */
#include "game/quest/layers/QstAnimLayer.h"

#include "game/quest/layers/QstAnimLayerData.h"
#include "game/quest/layers/QstPictureDrawing.h"
#include "graphics/context/GraphicsTrunc.h"
#include "graphics/display/DDImage.h"

#include <cmath>
#include <cstdint>

namespace Tandry {

QstAnimLayer::QstAnimLayer(QstAnimLayerData* layerData) : QstLayer(layerData), animData(layerData)
{
}

QstAnimLayer::QstAnimLayer(const QstAnimLayer& other) : QstLayer(other), animData(other.animData)
{
}

QstLayer* QstAnimLayer::Clone()
{
    return new QstAnimLayer(*this);
}

void QstAnimLayer::Update(float dt)
{
    QstLayer::Update(dt);
    const auto& frames = animData->frames;
    if (finished || frames.empty())
        return;
    elapsed += dt;
    // Compared before any conversion: a tiny frame time makes the quotient
    // too large for an index.
    const float quotient = elapsed / animData->frameTime;
    const float count = static_cast<float>(frames.size());
    size_t index = 0;
    // The negated test also sends a NaN quotient here. Take a frame time of 0.05 s and three
    // frames: 0.12 s gives 2.4, which is frame 2. At 0.16 s the quotient is 3.2, so a looping
    // layer restarts its clock on frame 0 and any other layer stops for good on frame 2.
    if (!(quotient < count)) {
        if (animData->loop) {
            elapsed = 0.0f;
        } else {
            finished = true;
            index = frames.size() - 1;
        }
    } else {
        index = static_cast<size_t>(std::floor(quotient));
    }
    current = &frames[index];
}

void QstAnimLayer::DrawLayer(Graphics* g, const Transform& placement, QstDistortion* distortion)
{
    if (current == nullptr)
        return;
    LayerPictureBox box;
    box.width = animData->width;
    box.height = animData->height;
    box.offsetX = current->x;
    box.offsetY = current->y;
    DrawLayerPicture(g, current->image, box, animData->color, placement, distortion);
}

void QstAnimLayer::SyncAlpha()
{
    if (animData->frames.empty())
        return;
    current = &animData->frames.front();
    elapsed = 0.0f;
    finished = false;
}

bool QstAnimLayer::HitTest(int px, int py)
{
    if (!InRect(px, py) || current == nullptr || current->image == nullptr)
        return false;
    // Moves the point from the layer's corner into the frame's own picture. The 64-bit values keep
    // the subtraction from overflowing and let the bounds checks below see negative results.
    const int64_t frameX = int64_t(px) - TruncToInt(current->x);
    const int64_t frameY = int64_t(py) - TruncToInt(current->y);
    MemoryImage* frame = current->image;
    if (frameX < 0 || frameY < 0 || frameX >= frame->mWidth || frameY >= frame->mHeight)
        return false;
    return frame->GetPixel(static_cast<int>(frameX), static_cast<int>(frameY)) > 0x20FFFFFFu;
}

} // namespace Tandry
