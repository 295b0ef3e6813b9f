// One frame of a hidden-object paint element: an image with its place,
// scale, mirror, pivot and rotation, and the transform that draws it. The
// same transform answers which image pixel lies under a screen point, so a
// click and a drawn pixel always agree.
#pragma once

#include "graphics/types/Rect.h"
#include "graphics/types/Transform.h"

#include <cstddef>
#include <optional>

namespace Tandry {

class Graphics;
class MemoryImage;

struct Point;

class Sprite {
public:
    Sprite() = default;
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;
    // Drops its pending image requests, so no later load writes into it; an
    // owned image is deleted.
    ~Sprite();

    // Deletes the current image when owned; the new one is not owned. The
    // source rectangle becomes the whole image.
    void SetImage(MemoryImage* newImage);
    void ResetSourceRect();
    // Pivot to the centre of the source rectangle, mirrored scale, rotation,
    // then the position.
    void UpdateTransform();
    // The whole image through the transform, on whole pixels.
    void Draw(Graphics* g);

    // The image pixel drawn at destination pixel (px, py) of the sprite's own
    // coordinates (those the draw's translation starts from), from the
    // transform the last UpdateTransform built; none outside the source
    // rectangle or where the transform cannot be inverted.
    std::optional<Point> MapToImage(int px, int py) const;
    // MapToImage lands on a pixel whose alpha is not 0.
    bool HitAt(int px, int py) const;
    // HitAt of any of the points, each moved back by shift; the inverse of
    // the placement is worked out once.
    bool HitsAny(const Point* points, size_t count, const Point& shift) const;

    MemoryImage* image = nullptr;
    bool ownsImage = false;
    Rect sourceRect;
    Transform transform;
    float x = 0.0f;
    float y = 0.0f;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    int mirrorX = 1;
    int mirrorY = 1;
    float pivotX = 0.0f;
    float pivotY = 0.0f;
    float rotation = 0.0f;

private:
    // The placement undone: destination pixel to image point.
    // u = a dx + b dy, v = c dx + d dy from the pixel centre's offset.
    struct Inverse {
        double a = 0.0;
        double b = 0.0;
        double c = 0.0;
        double d = 0.0;
        double tx = 0.0;
        double ty = 0.0;
    };
    std::optional<Inverse> BuildInverse() const;
    std::optional<Point> Map(const Inverse& inverse, int px, int py) const;
};

} // namespace Tandry
