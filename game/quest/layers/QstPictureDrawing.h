// How image and animation layers put a picture on screen: as a distorted
// mesh when the scene has a distortion, through the transformed drawing when
// the placement rotates, scales or is a matrix, otherwise as a float blit.
// The placement puts the centre of the layer's box.
#pragma once

#include "graphics/types/Color.h"

namespace Tandry {

class Graphics;
class Image;
class QstDistortion;
class Transform;

struct LayerPictureBox {
    // The layer's size.
    float width = 0.0f;
    float height = 0.0f;
    // The picture's corner in the box.
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    // The mesh of a whole-box picture grows with a scaling placement.
    bool meshScales = false;
};

void DrawLayerPicture(Graphics* g, Image* picture, const LayerPictureBox& box, const Color& color,
                      const Transform& placement, QstDistortion* distortion);

// Where the placement puts the layer's centre (its translation).
void PlacementCentre(const Transform& placement, float& x, float& y);

} // namespace Tandry
