/*
 * Holds a sprite's image, its ownership and its source rectangle. It rebuilds the transform from
 * the placement fields and inverts that same stored transform for hit tests. Because Draw is where
 * UpdateTransform runs, hit tests see the placement of the last draw.
 */
#include "game/hog/Sprite.h"

#include "game/controls/PictureHit.h"
#include "game/hog/DeferredImageQueue.h"
#include "graphics/context/Graphics.h"
#include "graphics/image/MemoryImage.h"
#include "graphics/types/Point.h"
#include "util/SaturateInt32.h"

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
    // Setting the image that is already held does not delete it.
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
    // For a 100×40 source with pivot (0, 0), this shift is (50, 20).
    transform.Translate(static_cast<float>(sourceRect.width) / 2.0f - pivotX,
                        static_cast<float>(sourceRect.height) / 2.0f - pivotY);
    // Mirrors are ±1 factors, so mirrorX −1 with scaleX 2 scales by −2.
    transform.Scale(static_cast<float>(mirrorX) * scaleX, static_cast<float>(mirrorY) * scaleY);
    transform.Rotate(rotation);
    transform.Translate(x, y);
}

void Sprite::Draw(Graphics* g)
{
    UpdateTransform();
    g->DrawImageMatrix(image, transform, 0.0f, 0.0f);
}

std::optional<Sprite::Inverse> Sprite::BuildInverse() const
{
    if (image == nullptr || sourceRect.width <= 0 || sourceRect.height <= 0)
        return std::nullopt;
    // The work is done on a copy, so the stored transform stays unchanged by this const method.
    Transform built = transform;
    built.MakeMatrixMode();
    built.RebuildMatrix();
    // The drawing maps a point c of the centred source to M c, then the
    // rasteriser moves it by -0.5; the centre of pixel (px, py) is whole.
    const auto& m = built.matrix.m;
    const double det = static_cast<double>(m[0][0]) * m[1][1] - static_cast<double>(m[0][1]) * m[1][0];
    // A zero or non-finite scale makes the placement singular, so nothing maps and nothing hits.
    if (!std::isfinite(det) || det == 0.0)
        return std::nullopt;
    Inverse inverse;
    // This is the 2×2 inverse by adjugate over determinant: a plain scale of 2 gives a = d = 0.5
    // and b = c = 0.
    inverse.a = m[1][1] / det;
    inverse.b = -m[0][1] / det;
    inverse.c = -m[1][0] / det;
    inverse.d = m[0][0] / det;
    inverse.tx = m[0][2];
    inverse.ty = m[1][2];
    return inverse;
}

std::optional<Point> Sprite::Map(const Inverse& inverse, int px, int py) const
{
    const double dx = static_cast<double>(px) + 0.5 - inverse.tx;
    const double dy = static_cast<double>(py) + 0.5 - inverse.ty;
    // Take scale 1, tx 10 and a 100-wide source. Pixel 10 gives dx 0.5 and u 50.5, which floors to
    // column 50.
    const double u = inverse.a * dx + inverse.b * dy + sourceRect.width / 2.0;
    const double v = inverse.c * dx + inverse.d * dy + sourceRect.height / 2.0;
    // The negated test also rejects NaN. The source range is half-open, so u equal to the width
    // misses.
    if (!(u >= 0.0 && v >= 0.0 && u < sourceRect.width && v < sourceRect.height))
        return std::nullopt;
    return Point(sourceRect.x + static_cast<int>(std::floor(u)), sourceRect.y + static_cast<int>(std::floor(v)));
}

std::optional<Point> Sprite::MapToImage(int px, int py) const
{
    const std::optional<Inverse> inverse = BuildInverse();
    return inverse ? Map(*inverse, px, py) : std::nullopt;
}

bool Sprite::HitAt(int px, int py) const
{
    const Point point(px, py);
    return HitsAny(&point, 1, Point());
}

bool Sprite::HitsAny(const Point* points, size_t count, const Point& shift) const
{
    const std::optional<Inverse> inverse = BuildInverse();
    if (!inverse)
        return false;
    for (size_t i = 0; i < count; ++i) {
        // The difference is taken in 64 bits, so a far shift cannot overflow before it is brought
        // back to int.
        const std::optional<Point> at = Map(*inverse, SaturateInt32(int64_t{points[i].x} - shift.x),
                                            SaturateInt32(int64_t{points[i].y} - shift.y));
        if (at && PictureHitAt(image, at->x, at->y))
            return true;
    }
    return false;
}

} // namespace Tandry
