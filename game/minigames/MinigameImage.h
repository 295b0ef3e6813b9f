// One picture layer a mini-game has taken over from its scene picture: the
// game loads, moves, hit-tests and draws it itself instead of the field.
// Games keep pointers to these records, so the field stores them in a list.
#pragma once

#include "graphics/types/Rect.h"

#include <cstdint>
#include <string>

namespace Tandry {

class Graphics;
class Image;

struct MinigameImage {
    // The scene's picture folder followed by the layer's name.
    std::string path;
    std::string layerName;
    // Scene picture coordinates.
    float x = 0.0f;
    float y = 0.0f;
    // Owned; null until loaded, and when the file could not be read.
    Image* image = nullptr;
    int32_t depth = 0;

    // Whether the point of the field's coordinates lies on a pixel of alpha
    // above 10; a record without a picture is never hit.
    bool HitTest(float fieldX, float fieldY, float pointX, float pointY) const;
    // Where the picture is drawn in the field's coordinates (truncated).
    int DrawX(float fieldX) const;
    int DrawY(float fieldY) const;
    // Half the picture's size in whole pixels; 0 without a picture.
    int HalfWidth() const;
    int HalfHeight() const;
    // Where the picture lies in scene picture coordinates (truncated); no
    // size without a picture.
    Rect Bounds() const;
    // The picture at (drawX, drawY) in white at the alpha, which fades it
    // where the graphics colourise images; the colour stays set. Nothing
    // without a picture.
    void DrawInWhite(Graphics* g, int drawX, int drawY, float alpha) const;
};

} // namespace Tandry
