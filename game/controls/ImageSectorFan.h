// The textured triangles that cover a circular sector of a rectangle: a fan
// from the rectangle's centre to its edge, cut at the eight octants (the
// middles of the edges and the corners), with texture coordinates from the
// same points of a source rectangle. DrawImageSector draws it; the hint
// compass's dial is one.
#pragma once

#include "graphics/types/Rect.h"
#include "graphics/types/TriVertex.h"

namespace Tandry {

struct ImageSectorFan {
    // A sector shorter than 2π may start inside one octant and end inside the
    // ninth; a whole one takes eight.
    static constexpr int kMaxTriangles = 9;

    // Angles in radians from the ray to the middle of the top edge, growing
    // counter-clockwise on the screen. The rotation is taken off both angles,
    // and the fan's positions (not its texture coordinates) are then turned
    // by it about the centre, in the sense of DrawImageRotated. No triangle
    // for an empty sector (to ≤ from), a non-finite angle or rotation, or an
    // image or source without area; 2π or more is the whole rectangle.
    ImageSectorFan(int imageWidth, int imageHeight, double fromAngle, double toAngle, double rotation,
                   const Rect& sourceRect, const Rect& destRect);

    TriVertex triangles[kMaxTriangles][3];
    int count = 0;
};

} // namespace Tandry
