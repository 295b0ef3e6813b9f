#include "game/hog/Sprite.h"

#include "game/controls/PictureHit.h"
#include "game/hog/DeferredImageQueue.h"
#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"
#include "graphics/types/Point.h"

#include <cmath>

namespace Tandry {

Sprite::~Sprite()
{
    GetDeferredImageQueue().DropRequestsOf(this);
    if (ownsImage)
        delete image;
}

void Sprite::SetImage(MemoryImage* newImage)
{
    if (ownsImage && newImage != image)
        delete image;
    image = newImage;
    ownsImage = false;
    ResetSourceRect();
}

void Sprite::ResetSourceRect()
{
    sourceRect = image != nullptr ? Rect(0, 0, image->mWidth, image->mHeight) : Rect();
}

void Sprite::UpdateTransform()
{
    transform = Transform();
    transform.Translate(static_cast<float>(sourceRect.width) / 2.0f - pivotX,
                        static_cast<float>(sourceRect.height) / 2.0f - pivotY);
    transform.Scale(static_cast<float>(mirrorX) * scaleX, static_cast<float>(mirrorY) * scaleY);
    transform.Rotate(rotation);
    transform.Translate(x, y);
}

void Sprite::Draw(Graphics* g)
{
    UpdateTransform();
    g->DrawImageMatrix(image, transform, 0.0f, 0.0f);
}

std::optional<Point> Sprite::MapToImage(int px, int py) const
{
    if (image == nullptr || sourceRect.width <= 0 || sourceRect.height <= 0)
        return std::nullopt;
    Transform built = transform;
    built.MakeMatrixMode();
    built.RebuildMatrix();
    // The drawing maps a point c of the centred source to M c, then the
    // rasteriser moves it by -0.5; the centre of pixel (px, py) is whole.
    const auto& m = built.matrix.m;
    const double a = m[0][0];
    const double b = m[0][1];
    const double c = m[1][0];
    const double d = m[1][1];
    const double det = a * d - b * c;
    if (!std::isfinite(det) || det == 0.0)
        return std::nullopt;
    const double dx = static_cast<double>(px) + 0.5 - m[0][2];
    const double dy = static_cast<double>(py) + 0.5 - m[1][2];
    const double u = (d * dx - b * dy) / det + sourceRect.width / 2.0;
    const double v = (a * dy - c * dx) / det + sourceRect.height / 2.0;
    if (!(u >= 0.0 && v >= 0.0 && u < sourceRect.width && v < sourceRect.height))
        return std::nullopt;
    return Point(sourceRect.x + static_cast<int>(std::floor(u)), sourceRect.y + static_cast<int>(std::floor(v)));
}

bool Sprite::HitAt(int px, int py) const
{
    const std::optional<Point> at = MapToImage(px, py);
    return at && PictureHitAt(image, at->x, at->y);
}

} // namespace Tandry
